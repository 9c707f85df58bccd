#include "shell/ExplorePanel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <charconv>
#include <cmath>

#include "teaching/Latch.h"
#include "scenario/CircuitFields.h"
#include "text/SiNumber.h"
#include "text/DoubleChars.h"

namespace morvant {
namespace {

constexpr const char* kFeedbackPrefix = "feedback[";

// The shortest text that reads back as the same double ("0.3", "-360", "1e-06").
QString shortestText(double value) {
    char buffer[32];
    auto [end, status] = toChars(buffer, buffer + sizeof buffer, value);
    return status == std::errc() ? QString::fromLatin1(buffer, end - buffer) : QString("nan");
}

// A field's message on the line below it. The line keeps its room while it is
// empty, so that a message appearing never moves the fields under the mouse; a
// message longer than the line ends in "…" and shows whole in its tooltip.
class MessageLine final : public QLabel {
public:
    explicit MessageLine(QWidget* parent) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        QPalette red = palette();
        red.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x00));
        setPalette(red);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(fontMetrics().lineSpacing());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect room = contentsRect();
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
    }
};

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

int feedbackIndex(const QString& key) {
    if (!key.startsWith(kFeedbackPrefix)) return -1;
    bool ok = false;
    const int index = key.mid(int(std::string_view(kFeedbackPrefix).size())).chopped(1).toInt(&ok);
    return ok && index >= 0 && index < kCurveCount ? index : -1;
}

double* sweepEnd(Circuit& c, const QString& key) {
    if (key == "sweep.freqMin") return &c.sweep.freqMin;
    if (key == "sweep.freqMax") return &c.sweep.freqMax;
    return nullptr;
}

const AxisField* axisOf(const QString& key) {
    return key.startsWith("axes.") ? findAxisField(key.mid(5).toStdString()) : nullptr;
}

// A whole number of points: digits only, blanks around allowed.
bool readPointCount(const QString& text, int& count) {
    const std::string s = text.trimmed().toStdString();
    auto [end, status] = std::from_chars(s.data(), s.data() + s.size(), count);
    return !s.empty() && status == std::errc() && end == s.data() + s.size();
}

// A derived value to six significant digits, with its prefix letter against
// the unit: "8 kΩ", "263 pF" (0.26299999999999997n is the same capacitance).
QString siText(double value, const char* unit) {
    return fromUtf8(siQuantityText(value, unit, {.significantDigits = 6}));
}

}  // namespace

QString fieldText(const Circuit& c, const QString& key) {
    if (const AmplifierField* f = findAmplifierField(key.toStdString())) return fromUtf8(formatSiNumber(c.amplifier.*f->member));
    if (const int i = feedbackIndex(key); i >= 0) return shortestText(ratioToPercent(c.curves[size_t(i)].ratio));
    if (key == "sweep.pointCount") return QString::number(c.sweep.pointCount);
    if (double* end = sweepEnd(const_cast<Circuit&>(c), key)) return fromUtf8(formatSiNumber(*end));
    if (const AxisField* a = axisOf(key)) return shortestText(c.axes.*a->member);
    return QString();
}

bool setFieldFromText(Circuit& c, const QString& key, const QString& text, QString& whyNot) {
    if (key == "sweep.pointCount") {
        int count = 0;
        if (!readPointCount(text, count)) {
            whyNot = QStringLiteral("点数は 1〜%1 の整数で入力してください。").arg(kMaxSweepPoints);
            return false;
        }
        c.sweep.pointCount = count;
        return true;
    }
    const AmplifierField* field = findAmplifierField(key.toStdString());
    const EntryUnit unit = field != nullptr ? entryUnit(*field) : sweepEnd(c, key) ? EntryUnit::Hertz : EntryUnit::None;
    const NumberEntry entry = parseSiNumber(text.toStdString(), unit);
    if (!entry.ok()) {
        whyNot = fromUtf8(numberEntryMessageJa(entry, unit));
        return false;
    }
    if (field != nullptr) c.amplifier.*field->member = entry.value;
    else if (const int i = feedbackIndex(key); i >= 0) c.curves[size_t(i)].ratio = percentToRatio(entry.value);
    else if (double* end = sweepEnd(c, key)) *end = entry.value;
    else if (const AxisField* a = axisOf(key)) c.axes.*a->member = entry.value;
    else return false;
    return true;
}

namespace {

// Red, wrapped and hidden while empty: a curve the circuit cannot show.
QLabel* newLatchWarning(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("latchWarning"));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold"));
    label->hide();
    return label;
}

}  // namespace

ExplorePanel::ExplorePanel(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("探索パネル"));
    auto* column = new QVBoxLayout(this);
    // The constants scroll; the buttons, the status line and the tabs below
    // them stay in view, so that the panel fits a small screen whole.
    auto* constants = new QWidget(this);
    auto* constantsColumn = new QVBoxLayout(constants);
    const auto addGroup = [this, constants, constantsColumn](const QString& title,
                                                             void (ExplorePanel::*build)(QGridLayout&)) {
        auto* box = new QGroupBox(title, constants);
        auto* grid = new QGridLayout(box);
        (this->*build)(*grid);
        constantsColumn->addWidget(box);
    };
    addGroup(QStringLiteral("回路定数"), &ExplorePanel::buildAmplifierGroup);
    addGroup(QStringLiteral("負帰還率"), &ExplorePanel::buildFeedbackGroup);
    latchWarning_ = newLatchWarning(this);
    column->addWidget(latchWarning_);
    addGroup(QStringLiteral("掃引"), &ExplorePanel::buildSweepGroup);
    addGroup(QStringLiteral("グラフ定数（軸の範囲）"), &ExplorePanel::buildAxesGroup);
    constantsColumn->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("constants"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(constants);
    column->addWidget(scroll, 3);

    auto* buttons = new QHBoxLayout;
    const auto addButton = [this, buttons](const QString& text, const char* name, auto slot) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
    };
    addButton(QStringLiteral("設計値に戻す"), "resetToDesign", [this] { resetToDesign(); });
    addButton(QStringLiteral("シナリオを開く..."), "openScenario", [this] { emit openScenarioRequested(); });
    addButton(QStringLiteral("シナリオを保存..."), "saveScenario", [this] { emit saveScenarioRequested(); });
    addButton(QStringLiteral("前回の値"), "lastSession", [this] { emit lastSessionRequested(); });
    column->addLayout(buttons);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);
    status_->setTextFormat(Qt::PlainText);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for a message kept whether or not one shows: nothing below moves.
    status_->setFixedHeight(3 * fontMetrics().lineSpacing());
    column->addWidget(status_);
    buildTabs();
    column->addWidget(tabs_, 2);
    refreshTexts();
}

QLineEdit* ExplorePanel::addEditor(QGridLayout& grid, int row, int column, const QString& key) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(key);
    edit->setAccessibleName(key);
    edit->setMaximumWidth(fontMetrics().horizontalAdvance(QString(12, QChar('0'))));
    connect(edit, &QLineEdit::editingFinished, this, [this, key] { commitField(key); });
    grid.addWidget(edit, row, column);
    editors_.insert(key, edit);
    auto* message = new MessageLine(this);
    grid.addWidget(message, row + 1, 0, 1, grid.columnCount() > 0 ? grid.columnCount() : 6);
    messages_.insert(key, message);
    return edit;
}

void ExplorePanel::buildAmplifierGroup(QGridLayout& grid) {
    int row = 0;
    for (const AmplifierField& f : amplifierFields()) {
        const QString key = fromUtf8(f.name);
        grid.addWidget(new QLabel(fromUtf8(f.meaningJa) + "  " + fromUtf8(f.symbol), this), row, 0);
        addEditor(grid, row, 1, key);
        grid.addWidget(new QLabel(fromUtf8(f.unit), this), row, 2);
        // One decade down or up, the step a student usually tries first.
        for (const auto& [text, factor] : {std::pair{"÷10", 0.1}, std::pair{"×10", 10.0}}) {
            auto* step = new QToolButton(this);
            step->setText(QString::fromUtf8(text));
            step->setAccessibleName(key + (factor > 1 ? " ×10" : " ÷10"));
            connect(step, &QToolButton::clicked, this, [this, key, factor = factor] {
                Circuit candidate = circuit_;
                const AmplifierField* field = findAmplifierField(key.toStdString());
                candidate.amplifier.*field->member = candidate.amplifier.*field->member * factor;
                accept(candidate, key);
            });
            grid.addWidget(step, row, factor > 1 ? 4 : 3);
        }
        row += 2;
    }
    const char* derivedNames[] = {"R'", "C_o", "R_in", "A_0", "C_in"};
    for (const char* name : derivedNames) {
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid.addWidget(label, row++, 0, 1, 5);
        derived_.insert(name, label);
    }
}

void ExplorePanel::buildFeedbackGroup(QGridLayout& grid) {
    for (int i = 0; i < kCurveCount; ++i) {
        const QString key = QString("%1%2]").arg(kFeedbackPrefix).arg(i);
        auto* shown = new QCheckBox(QStringLiteral("曲線 %1").arg(i + 1), this);
        shown->setAccessibleName(QStringLiteral("curve %1 shown").arg(i));
        connect(shown, &QCheckBox::toggled, this, [this, i](bool on) { commitSwitch(i, on); });
        switches_[size_t(i)] = shown;
        grid.addWidget(shown, 2 * i, 0);
        addEditor(grid, 2 * i, 1, key);
        grid.addWidget(new QLabel("%", this), 2 * i, 2);
    }
}

void ExplorePanel::buildSweepGroup(QGridLayout& grid) {
    const std::pair<const char*, QString> fields[] = {
        {"sweep.freqMin", QStringLiteral("開始周波数  Hz")},
        {"sweep.freqMax", QStringLiteral("終了周波数  Hz")},
        {"sweep.pointCount", QStringLiteral("点数")},
    };
    int row = 0;
    for (const auto& [key, label] : fields) {
        grid.addWidget(new QLabel(label, this), row, 0);
        addEditor(grid, row, 1, key);
        row += 2;
    }
}

void ExplorePanel::buildAxesGroup(QGridLayout& grid) {
    int row = 0;
    for (const AxisField& a : axisFields()) {
        const QString unit = a.unit.empty() ? QString() : "  " + fromUtf8(a.unit);
        grid.addWidget(new QLabel(fromUtf8(a.labelJa) + unit, this), row, 0);
        addEditor(grid, row, 1, "axes." + fromUtf8(a.name));
        row += 2;
    }
}

void ExplorePanel::setCurveColours(const std::array<QColor, kCurveCount>& colours) {
    for (int i = 0; i < kCurveCount; ++i) {
        // Set with every change of the circuit: a style sheet costs a repolish.
        if (curveColours_[size_t(i)] == colours[size_t(i)]) continue;
        curveColours_[size_t(i)] = colours[size_t(i)];
        QPalette palette = switches_[size_t(i)]->palette();
        palette.setColor(QPalette::WindowText, colours[size_t(i)]);
        switches_[size_t(i)]->setPalette(palette);
        // On a white swatch: the classic green and cyan are pale on the panel's grey.
        switches_[size_t(i)]->setStyleSheet(
            QString("QCheckBox { color: %1; font-weight: bold; background-color: white; padding: 1px 6px; }")
                .arg(colours[size_t(i)].name()));
    }
}

// A field that has the focus when the panel goes away finishes its editing
// while the base class is being destroyed: it must no longer reach the panel.
ExplorePanel::~ExplorePanel() {
    for (QLineEdit* edit : std::as_const(editors_)) edit->disconnect(this);
    comparedRatio_->disconnect(this);
}

void ExplorePanel::showCircuit(const Circuit& circuit) {
    circuit_ = circuit;
    for (auto it = messages_.begin(); it != messages_.end(); ++it) showMessage(it.key(), QString());
    refreshTexts();
}

void ExplorePanel::adoptCircuit(const Circuit& circuit) {
    showCircuit(circuit);
    emit circuitChanged(circuit_);
}

void ExplorePanel::resetToDesign() {
    showStatus(QString());
    adoptCircuit(designCircuit());
}

void ExplorePanel::showStatus(const QString& text) { status_->setText(text); }
QString ExplorePanel::statusText() const { return status_->text(); }

void ExplorePanel::commitField(const QString& key) {
    QLineEdit* edit = editors_.value(key);
    if (edit->text() == fieldText(circuit_, key)) {
        showMessage(key, QString());
        return;
    }
    Circuit candidate = circuit_;
    QString whyNot;
    if (!setFieldFromText(candidate, key, edit->text(), whyNot)) {
        showMessage(key, whyNot);
        edit->setText(fieldText(circuit_, key));
        return;
    }
    accept(candidate, key);
}

void ExplorePanel::commitSwitch(int curve, bool shown) {
    if (circuit_.curves[size_t(curve)].shown == shown) return;
    Circuit candidate = circuit_;
    candidate.curves[size_t(curve)].shown = shown;
    accept(candidate, QString("%1%2]").arg(kFeedbackPrefix).arg(curve));
}

bool ExplorePanel::accept(const Circuit& candidate, const QString& key) {
    const std::vector<FieldProblem> problems = checkCircuit(candidate);
    if (!problems.empty()) {
        showMessage(key, fromUtf8(problems.front().messageJa));
        refreshTexts();  // the old value stays in the field
        return false;
    }
    showMessage(key, QString());
    circuit_ = candidate;
    refreshTexts();
    emit circuitChanged(circuit_);
    return true;
}

void ExplorePanel::showMessage(const QString& key, const QString& text) {
    QLabel* label = messages_.value(key);
    if (label == nullptr) return;
    label->setText(text);
    label->setToolTip(text);
    label->setAccessibleDescription(text);
}

QString ExplorePanel::messageFor(const QString& key) const {
    const QLabel* label = messages_.value(key);
    return label ? label->text() : QString();
}

QString ExplorePanel::derivedText(const QString& name) const {
    const QLabel* label = derived_.value(name);
    return label ? label->text() : QString();
}

void ExplorePanel::refreshTexts() {
    for (auto it = editors_.begin(); it != editors_.end(); ++it) it.value()->setText(fieldText(circuit_, it.key()));
    for (int i = 0; i < kCurveCount; ++i) {
        QSignalBlocker quiet(switches_[size_t(i)]);
        switches_[size_t(i)]->setChecked(circuit_.curves[size_t(i)].shown);
    }
    refreshDerived();
}

QString ExplorePanel::latchWarningShown() const { return latchWarning_->text(); }

void ExplorePanel::refreshDerived() {
    const QString latch = QString::fromStdString(latchWarningText(circuit_));
    latchWarning_->setText(latch);
    latchWarning_->setVisible(!latch.isEmpty());
    const AmplifierConstants& k = circuit_.amplifier;
    const AmplifierDerived d = deriveAmplifier(k);
    const double millerFactor = std::fabs(d.midbandGain) + 1.0;
    derived_["R'"]->setText(QStringLiteral("R' = r_d ∥ R_D = %1").arg(siText(d.loadResistance, "Ω")));
    derived_["C_o"]->setText(QStringLiteral("C_o = C_ds + C_gd = %1").arg(siText(d.outputCapacitance, "F")));
    derived_["R_in"]->setText(QStringLiteral("R_in = R_G = %1").arg(siText(d.nextGateResistance, "Ω")));
    derived_["A_0"]->setText(QStringLiteral("A_0 = −gm·R' = %1（%2 dB）")
                                 .arg(siText(d.midbandGain, "").trimmed())
                                 .arg(QString::number(20.0 * std::log10(std::fabs(d.midbandGain)), 'f', 2)));
    derived_["C_in"]->setText(QStringLiteral("C_in = (1 + |A_0|)·C_gd + C_gs = %1 × %2 + %3 = %4（ミラー係数 %1）")
                                  .arg(siText(millerFactor, "").trimmed())
                                  .arg(siText(k.gateDrainCapacitance, "F"))
                                  .arg(siText(k.gateSourceCapacitance, "F"))
                                  .arg(siText(d.inputCapacitance, "F")));
}

}  // namespace morvant
