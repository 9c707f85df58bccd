#include "shell/ExplorePanel.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <string_view>

#include "teaching/DerivedValues.h"
#include "teaching/Latch.h"
#include "scenario/CircuitFields.h"
#include "scenario/FieldEntry.h"
#include "shell/QtTranslations.h"
#include "shell/WindowTexts.h"

namespace morvant {
namespace {

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The text of a field as the form shows it.
QString shownText(const Circuit& c, const QString& key) { return fromUtf8(fieldText(c, key.toStdString())); }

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
    setWindowText(*this, kPanelTexts, QStringLiteral("探索パネル"));
    auto* column = new QVBoxLayout(this);
    // The constants scroll; the buttons, the status line and the tabs below
    // them stay in view, so that the panel fits a small screen whole.
    auto* constants = new QWidget(this);
    auto* constantsColumn = new QVBoxLayout(constants);
    const auto addGroup = [this, constants, constantsColumn](const QString& title,
                                                             void (ExplorePanel::*build)(QGridLayout&)) {
        auto* box = new QGroupBox(constants);
        setWindowText(*box, kPanelTexts, title);
        auto* grid = new QGridLayout(box);
        (this->*build)(*grid);
        constantsColumn->addWidget(box);
    };
    addGroup(QStringLiteral("回路定数"), &ExplorePanel::buildAmplifierGroup);
    addGroup(QStringLiteral("負帰還率"), &ExplorePanel::buildFeedbackGroup);
    latchWarning_ = newLatchWarning(this);
    column->addWidget(latchWarning_);
    addGroup(QStringLiteral("掃引"), &ExplorePanel::buildSweepGroup);
    addGroup(QStringLiteral("方形波"), &ExplorePanel::buildSquareWaveGroup);
    addGroup(QStringLiteral("グラフ定数（軸の範囲）"), &ExplorePanel::buildAxesGroup);
    constantsColumn->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("constants"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The rows wrap to the panel's width instead: a sideways scroll bar hid
    // the ×10 buttons at the right edge of a narrow panel.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(constants);
    // Room for the rows beside the upright scroll bar, which the scroll
    // area's own size leaves out.
    scroll->setMinimumWidth(constants->minimumSizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
    column->addWidget(scroll, 3);

    // Two rows of two, so that the panel fits beside the main window on a
    // laptop's screen.
    auto* buttons = new QGridLayout;
    const auto addButton = [this, buttons](const QString& text, const char* name, auto slot) {
        auto* button = new QPushButton(this);
        setWindowText(*button, kPanelTexts, text);
        button->setObjectName(QLatin1String(name));
        connect(button, &QPushButton::clicked, this, slot);
        const int index = buttons->count();
        buttons->addWidget(button, index / 2, index % 2);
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

// Installing another catalogue: every text again in the new language.
void ExplorePanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslateWindowTexts(*this);
        for (int i = 0; i < kCurveCount; ++i) switches_[size_t(i)]->setText(curveSwitchText(i));
        retitleTabs();
        refreshDerived();
    }
    QWidget::changeEvent(event);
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
    for (QLineEdit* edit : std::as_const(editors_)) {
        edit->disconnect(this);
        edit->removeEventFilter(this);
    }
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
    if (edit->text() == shownText(circuit_, key)) {
        showMessage(key, QString());
        return;
    }
    Circuit candidate = circuit_;
    if (const std::optional<Message> whyNot = setFieldFromText(candidate, key.toStdString(), edit->text().toStdString())) {
        showMessage(key, fromUtf8(windowText(*whyNot)));
        edit->setText(shownText(circuit_, key));
        return;
    }
    accept(candidate, key);
}

void ExplorePanel::commitSwitch(int curve, bool shown) {
    if (circuit_.curves[size_t(curve)].shown == shown) return;
    Circuit candidate = circuit_;
    candidate.curves[size_t(curve)].shown = shown;
    accept(candidate, QString("feedback[%1]").arg(curve));
}

bool ExplorePanel::accept(const Circuit& candidate, const QString& key) {
    const std::vector<FieldProblem> problems = checkCircuit(candidate);
    if (!problems.empty()) {
        showMessage(key, fromUtf8(windowText(problems.front().message)));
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
    for (auto it = editors_.begin(); it != editors_.end(); ++it) it.value()->setText(shownText(circuit_, it.key()));
    for (int i = 0; i < kCurveCount; ++i) {
        QSignalBlocker quiet(switches_[size_t(i)]);
        switches_[size_t(i)]->setChecked(circuit_.curves[size_t(i)].shown);
    }
    refreshDerived();
}

QString ExplorePanel::latchWarningShown() const { return latchWarning_->text(); }

void ExplorePanel::refreshDerived() {
    const QString latch = QString::fromStdString(latchWarningText(circuit_, installedLanguage()));
    latchWarning_->setText(latch);
    latchWarning_->setVisible(!latch.isEmpty());
    for (const DerivedValueLine& line : derivedValueLines(circuit_.amplifier, installedLanguage()))
        derived_[fromUtf8(line.name)]->setText(fromUtf8(line.text));
}

}  // namespace morvant
