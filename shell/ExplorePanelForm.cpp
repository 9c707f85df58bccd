// The explore panel's form: a row of label, editor and unit per field, each
// with its message line below, grouped as the circuit is: the amplifier's
// constants (with their decade steps and the derived values), the feedback
// ratios with their switches, the sweep, the square wave and the axis ranges.
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <string_view>

#include "scenario/CircuitFields.h"
#include "scenario/FieldEntry.h"
#include "shell/ExplorePanel.h"
#include "shell/WindowTexts.h"

namespace morvant {
namespace {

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

// A field's name, its whole Japanese text the catalogue's key.
QLabel* newFieldLabel(const QString& japanese, QWidget* parent) {
    auto* label = new QLabel(parent);
    setWindowText(*label, kPanelTexts, japanese);
    return label;
}

}  // namespace

QLineEdit* ExplorePanel::addEditor(QGridLayout& grid, int row, int column, const QString& key) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(key);
    edit->setAccessibleName(key);
    edit->setMaximumWidth(fontMetrics().horizontalAdvance(QString(12, QChar('0'))));
    connect(edit, &QLineEdit::editingFinished, this, [this, key] { commitField(key); });
    edit->installEventFilter(this);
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
        grid.addWidget(newFieldLabel(fromUtf8(f.meaningJa) + "  " + fromUtf8(f.symbol), this), row, 0);
        addEditor(grid, row, 1, key);
        grid.addWidget(new QLabel(fromUtf8(f.unit), this), row, 2);
        // One decade down or up, the step a student usually tries first.
        int column = 3;
        for (const DecadeStep& decade : kDecadeSteps) {
            auto* step = new QToolButton(this);
            step->setText(fromUtf8(decade.label));
            step->setAccessibleName(key + " " + fromUtf8(decade.label));
            connect(step, &QToolButton::clicked, this, [this, key, decades = decade.decades] {
                Circuit candidate = circuit_;
                stepAmplifierField(candidate, key.toStdString(), decades);
                accept(candidate, key);
            });
            grid.addWidget(step, row, column++);
        }
        row += 2;
    }
    const char* derivedNames[] = {"R'", "C_o", "R_in", "A_0", "C_in"};
    for (const char* name : derivedNames) {
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        // Wrapped to the panel's width (which has no sideways scroll bar), in a
        // fixed height so that nothing below moves as the values change: the
        // input capacitance's formula takes two lines on a narrow panel.
        label->setWordWrap(true);
        label->setFixedHeight((std::string_view(name) == "C_in" ? 2 : 1) * fontMetrics().lineSpacing());
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid.addWidget(label, row++, 0, 1, 5);
        derived_.insert(name, label);
    }
}

QString ExplorePanel::curveSwitchText(int curve) {
    return windowText(kPanelTexts, QStringLiteral("曲線 %1")).arg(curve + 1);
}

void ExplorePanel::buildFeedbackGroup(QGridLayout& grid) {
    for (int i = 0; i < kCurveCount; ++i) {
        const QString key = QString("feedback[%1]").arg(i);
        auto* shown = new QCheckBox(curveSwitchText(i), this);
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
        grid.addWidget(newFieldLabel(label, this), row, 0);
        addEditor(grid, row, 1, key);
        row += 2;
    }
}

// The signal generator of the square-wave response, beside the sweep (the
// frequency pictures' input as it is the square wave's); always shown.
void ExplorePanel::buildSquareWaveGroup(QGridLayout& grid) {
    const std::pair<const char*, QString> fields[] = {
        {"squareWave.frequency", QStringLiteral("周波数  Hz")},
        {"squareWave.amplitude", QStringLiteral("振幅  V")},
    };
    int row = 0;
    for (const auto& [key, label] : fields) {
        grid.addWidget(newFieldLabel(label, this), row, 0);
        addEditor(grid, row, 1, key);
        row += 2;
    }
}

void ExplorePanel::buildAxesGroup(QGridLayout& grid) {
    int row = 0;
    for (const AxisField& a : axisFields()) {
        const QString unit = a.unit.empty() ? QString() : "  " + fromUtf8(a.unit);
        grid.addWidget(newFieldLabel(fromUtf8(a.labelJa) + unit, this), row, 0);
        addEditor(grid, row, 1, "axes." + fromUtf8(a.name));
        row += 2;
    }
}

bool ExplorePanel::eventFilter(QObject* watched, QEvent* event) {
    const bool in = event->type() == QEvent::FocusIn;
    if (in || event->type() == QEvent::FocusOut) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        const QString key = edit != nullptr ? editors_.key(edit) : QString();
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving the window, or a context menu over the field, keeps the field.
        const bool stays = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
        if (!key.isEmpty() && (in || !stays)) tellFocusedField(in ? key : QString());
    }
    return QWidget::eventFilter(watched, event);
}

void ExplorePanel::tellFocusedField(const QString& key) {
    if (key == focusedField_) return;
    focusedField_ = key;
    emit fieldFocused(key);
}

bool ExplorePanel::focusField(const QString& key) {
    QLineEdit* edit = editors_.value(key);
    if (edit == nullptr) return false;
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    // The focus event comes only once the panel's window is active.
    tellFocusedField(key);
    return true;
}

}  // namespace morvant
