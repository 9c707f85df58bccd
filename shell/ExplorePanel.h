#pragma once
// The explore panel: a non-modal window beside the main window that edits
// everything a drawing is made from (the amplifier's eight constants, the six
// feedback ratios, the sweep, the square wave and the axis ranges) and shows the derived values
// live. Every accepted change is announced at once; a value that cannot be
// drawn is refused beside its field, and the circuit stays as it was.

#include <QColor>
#include <QMap>
#include <QWidget>
#include <QStringList>
#include <array>
#include <vector>

#include "model/Circuit.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;

namespace morvant {

class ExplorePanel final : public QWidget {
    Q_OBJECT

public:
    explicit ExplorePanel(QWidget* parent = nullptr);
    ~ExplorePanel() override;

    const Circuit& circuit() const { return circuit_; }

    // Shows `circuit` in every field without announcing it; clears messages.
    void showCircuit(const Circuit& circuit);

    // The curve colours (slots 0..5) for the feedback rows.
    void setCurveColours(const std::array<QColor, kCurveCount>& colours);

    // The editor of a field, by its scenario key ("couplingCapacitance",
    // "feedback[2]", "sweep.freqMin", "sweep.pointCount", "axes.gainMax"), and
    // the message shown beside it ("" when none). For tests and accessibility.
    QLineEdit* editor(const QString& key) const { return editors_.value(key); }
    QCheckBox* curveSwitch(int curve) const { return switches_[size_t(curve)]; }
    QString messageFor(const QString& key) const;
    // The derived values as shown: "R'", "C_o", "R_in", "A_0", "C_in".
    QString derivedText(const QString& name) const;

    // Puts the keyboard into the field `key` with its text selected (a click
    // on the field's part of 回路図 asks for it) and tells fieldFocused;
    // false, and nothing done, for a key of no field.
    bool focusField(const QString& key);
    // The key of the field the keyboard is in, or was in when the panel's
    // window lost the focus; "" when none.
    QString focusedField() const { return focusedField_; }

    // Back to the design's values (the "設計値に戻す" button).
    void resetToDesign();

    // Takes `circuit` as if typed: shown and announced. For scenario files and
    // the last session's values, which were checked when they were read.
    void adoptCircuit(const Circuit& circuit);

    // A message below the buttons (a scenario file that could not be read).
    void showStatus(const QString& text);
    QString statusText() const;

    // The tabs below the buttons (読み取り, 解説, SPICE照合, 測定との比較), filled
    // by the window; each shows nothing until it is given something.
    QTabWidget* explorationTabs() const { return tabs_; }
    // The readout under the mouse as a table: the frequency's text and one row
    // per shown curve (ratio, gain, phase); an empty frequency and no rows
    // clear it (the readout off, or the mouse off the plots).
    void showReadout(const QString& frequency, const std::vector<QStringList>& rows);
    QString readoutFrequencyShown() const;
    // Below the readout's table: the measured point nearest the readout's
    // frequency ("" when there is none to show).
    void showNearestMeasured(const QString& text);
    QString nearestMeasuredShown() const;
    QTableWidget* readoutTable() const { return readoutTable_; }
    // The 解説 text (plain text, several paragraphs).
    void showExplanation(const QString& text);
    QString explanationShown() const;
    // SPICE照合's one-line verdict; empty while the check is off.
    void showSpiceVerdict(const QString& verdict);
    QString spiceVerdictShown() const;
    // The measurement against the model: one row a point (seven columns) and
    // the summary line. `loaded` false empties the tab and disables it.
    void showComparison(bool loaded, double comparedRatio, const std::vector<QStringList>& rows, const QString& summary);
    QTableWidget* comparisonTable() const { return comparisonTable_; }
    QString comparisonSummaryShown() const;
    // The warning under the feedback ratios while a shown curve latches
    // (latchWarningText, teaching/Latch.h); empty otherwise.
    QString latchWarningShown() const;
    // The field where the compared ratio is typed, in percent ("1" is 1 %).
    QLineEdit* comparedRatioEditor() const { return comparedRatio_; }

signals:
    // The field being edited changed: the key of the editor that took the
    // focus, "" when the focus left the fields within the panel. The panel's
    // window losing the focus keeps the field (it gets the focus back there).
    void fieldFocused(const QString& key);
    // A feedback ratio typed for the comparison (0.01 is 1 %), in 0..1.
    void comparedRatioRequested(double beta);
    // After every accepted change, with the whole new circuit.
    void circuitChanged(const morvant::Circuit& circuit);
    // The scenario buttons; the window answers them with its file dialogs.
    void openScenarioRequested();
    void saveScenarioRequested();
    void lastSessionRequested();

protected:
    void changeEvent(QEvent* event) override;
    // The editors' focus, for fieldFocused.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QString curveSwitchText(int curve);
    void retitleTabs();
    void buildAmplifierGroup(QGridLayout& grid);
    void buildFeedbackGroup(QGridLayout& grid);
    void buildSweepGroup(QGridLayout& grid);
    void buildSquareWaveGroup(QGridLayout& grid);
    void buildAxesGroup(QGridLayout& grid);
    QLineEdit* addEditor(QGridLayout& grid, int row, int column, const QString& key);
    void commitField(const QString& key);
    void commitSwitch(int curve, bool shown);
    bool accept(const Circuit& candidate, const QString& key);
    void showMessage(const QString& key, const QString& text);
    void refreshTexts();
    void refreshDerived();

    void tellFocusedField(const QString& key);

    Circuit circuit_;
    QString focusedField_;
    QMap<QString, QLineEdit*> editors_;
    QMap<QString, QLabel*> messages_;
    QMap<QString, QLabel*> derived_;
    std::array<QCheckBox*, kCurveCount> switches_{};
    std::array<QColor, kCurveCount> curveColours_{};  // as the switches show them; none at first
    QLabel* status_ = nullptr;
    QLabel* latchWarning_ = nullptr;
    void buildTabs();
    void commitComparedRatio();
    QTabWidget* tabs_ = nullptr;
    QLabel* readoutFrequency_ = nullptr;
    QTableWidget* readoutTable_ = nullptr;
    QLabel* nearestMeasured_ = nullptr;
    QLabel* explanation_ = nullptr;
    QLabel* spiceVerdict_ = nullptr;
    QLineEdit* comparedRatio_ = nullptr;
    QLabel* comparedRatioMessage_ = nullptr;
    QString comparedRatioShown_;  // the compared ratio's text, for a refused one
    QTableWidget* comparisonTable_ = nullptr;
    QLabel* comparisonSummary_ = nullptr;
};

}  // namespace morvant
