// The explore panel, driven as a user types: accepted values announce the new
// circuit, refused ones say why beside their field and change nothing, and the
// design's values come back with one button.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "TestSupport.h"
#include "shell/ExplorePanel.h"

namespace morvant {
namespace {

class ExplorePanelTest : public ::testing::Test {
protected:
    ExplorePanel panel;
    std::vector<Circuit> announced;

    void SetUp() override {
        panel.showCircuit(designCircuit());
        QObject::connect(&panel, &ExplorePanel::circuitChanged, [this](const Circuit& c) { announced.push_back(c); });
    }
    // Replaces the field's text and presses Enter, as a user would.
    void type(const QString& key, const QString& text) {
        QLineEdit* edit = panel.editor(key);
        ASSERT_NE(edit, nullptr) << key.toStdString();
        edit->selectAll();
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

TEST_F(ExplorePanelTest, ShowsTheDesignValuesAsTheTickLabelsWriteThem) {
    EXPECT_EQ(panel.editor("couplingCapacitance")->text(), "10n");
    EXPECT_EQ(panel.editor("drainResistance")->text(), "40k");
    EXPECT_EQ(panel.editor("gateResistor")->text(), "1M");
    EXPECT_EQ(panel.editor("gateDrainCapacitance")->text(), "3p");
    EXPECT_EQ(panel.editor("feedback[1]")->text(), "1");
    EXPECT_EQ(panel.editor("feedback[5]")->text(), "100");
    EXPECT_EQ(panel.editor("sweep.pointCount")->text(), "250");
    EXPECT_EQ(panel.editor("axes.phaseMin")->text(), "-360");
    // R' = 40k || 10k = 8k; A_0 = -80; C_in = 81 x 3p + 20p = 263p.
    EXPECT_TRUE(panel.derivedText("R'").contains("8 kΩ")) << panel.derivedText("R'").toStdString();
    EXPECT_TRUE(panel.derivedText("A_0").contains("-80")) << panel.derivedText("A_0").toStdString();
    EXPECT_TRUE(panel.derivedText("C_in").contains("81")) << panel.derivedText("C_in").toStdString();
    // Shown to six digits, not as the double 2.6299999999999997e-10 the sum gives.
    EXPECT_TRUE(panel.derivedText("C_in").contains("263 pF") || panel.derivedText("C_in").contains("0.263 nF"))
        << panel.derivedText("C_in").toStdString();
}

TEST_F(ExplorePanelTest, AcceptedValuesAnnounceTheWholeCircuit) {
    struct Case {
        const char* key;
        const char* text;
        void (*check)(const Circuit&);
    };
    const Case cases[] = {
        {"couplingCapacitance", "100n", [](const Circuit& c) { EXPECT_EQ(c.amplifier.couplingCapacitance, 1e-7); }},
        {"transconductance", "5m", [](const Circuit& c) { EXPECT_EQ(c.amplifier.transconductance, 0.005); }},
        {"gateDrainCapacitance", "1e-11", [](const Circuit& c) { EXPECT_EQ(c.amplifier.gateDrainCapacitance, 1e-11); }},
        {"feedback[2]", "50", [](const Circuit& c) { EXPECT_EQ(c.curves[2].ratio, 0.5); }},
        {"feedback[3]", "-2", [](const Circuit& c) { EXPECT_EQ(c.curves[3].ratio, -0.02); }},
        {"sweep.freqMax", "1M", [](const Circuit& c) { EXPECT_EQ(c.sweep.freqMax, 1e6); }},
        {"sweep.pointCount", "500", [](const Circuit& c) { EXPECT_EQ(c.sweep.pointCount, 500); }},
        {"axes.gainMin", "-40", [](const Circuit& c) { EXPECT_EQ(c.axes.gainMin, -40.0); }},
        // As people write values: the field's unit, K for kilo, SPICE's meg.
        {"couplingCapacitance", "10 nF", [](const Circuit& c) { EXPECT_EQ(c.amplifier.couplingCapacitance, 1e-8); }},
        {"drainResistor", "10K", [](const Circuit& c) { EXPECT_EQ(c.amplifier.drainResistor, 1e4); }},
        {"drainResistance", "47k\xCE\xA9", [](const Circuit& c) { EXPECT_EQ(c.amplifier.drainResistance, 4.7e4); }},
        {"gateResistor", "2meg", [](const Circuit& c) { EXPECT_EQ(c.amplifier.gateResistor, 2e6); }},
        {"transconductance", "4.7mS", [](const Circuit& c) { EXPECT_EQ(c.amplifier.transconductance, 4.7e-3); }},
        {"gateSourceCapacitance", "4.7\xC2\xB5", [](const Circuit& c) { EXPECT_EQ(c.amplifier.gateSourceCapacitance, 4.7e-6); }},
        {"sweep.freqMin", "1 Hz", [](const Circuit& c) { EXPECT_EQ(c.sweep.freqMin, 1.0); }},
        {"squareWave.frequency", "1kHz", [](const Circuit& c) { EXPECT_EQ(c.squareWave.frequencyHz, 1e3); }},
        {"squareWave.amplitude", "500m", [](const Circuit& c) { EXPECT_EQ(c.squareWave.amplitudeV, 0.5); }},
        // The bounds themselves are allowed.
        {"squareWave.frequency", "1G", [](const Circuit& c) { EXPECT_EQ(c.squareWave.frequencyHz, 1e9); }},
        {"squareWave.amplitude", "1u", [](const Circuit& c) { EXPECT_EQ(c.squareWave.amplitudeV, 1e-6); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        panel.showCircuit(designCircuit());
        announced.clear();
        type(c.key, c.text);
        ASSERT_EQ(announced.size(), 1u);
        c.check(announced.back());
        EXPECT_EQ(panel.circuit(), announced.back());
        EXPECT_EQ(panel.messageFor(c.key), "");
    }
}

TEST_F(ExplorePanelTest, RefusedValuesSayWhyBesideTheFieldAndChangeNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"couplingCapacitance", "abc"},    {"couplingCapacitance", "0"},     {"drainResistor", "-10k"},
        {"transconductance", "1,5m"},      {"gateResistor", "1e400"},        {"feedback[1]", "5000"},
        {"sweep.freqMin", "20M"},          {"sweep.pointCount", "2.5"},      {"sweep.pointCount", "1000000"},
        {"axes.gainMax", "-20"},           {"axes.phaseMin", "nan"},         {"gateSourceCapacitance", ""},
        {"couplingCapacitance", "10nH"},   {"drainResistor", "10kF"},        {"feedback[1]", "5F"},
        // The square wave: not positive, past its bounds (1m to 1G Hz, 1u to 1k V), not a number of the field.
        {"squareWave.frequency", "0"},     {"squareWave.frequency", "-100"}, {"squareWave.frequency", "2G"},
        {"squareWave.frequency", "0.5m"},  {"squareWave.frequency", "1kV"},  {"squareWave.amplitude", "0"},
        {"squareWave.amplitude", "-1"},    {"squareWave.amplitude", "1.5k"}, {"squareWave.amplitude", "0.1u"},
    };
    for (const auto& [key, text] : cases) {
        SCOPED_TRACE(std::string(key) + " = " + text);
        panel.showCircuit(designCircuit());
        announced.clear();
        const QString before = panel.editor(key)->text();
        type(key, text);
        EXPECT_TRUE(announced.empty());
        EXPECT_EQ(panel.circuit(), designCircuit());
        EXPECT_FALSE(panel.messageFor(key).isEmpty());
        EXPECT_EQ(panel.editor(key)->text(), before);
    }
    // The refusal names what it did not understand.
    panel.showCircuit(designCircuit());
    type("couplingCapacitance", "10nH");
    EXPECT_TRUE(panel.messageFor("couplingCapacitance").contains("\"H\"")) << panel.messageFor("couplingCapacitance").toStdString();
    // A square wave out of bounds says which bounds.
    type("squareWave.amplitude", "2k");
    EXPECT_TRUE(panel.messageFor("squareWave.amplitude").contains("1u〜1k V"))
        << panel.messageFor("squareWave.amplitude").toStdString();
    type("squareWave.frequency", "0");
    EXPECT_TRUE(panel.messageFor("squareWave.frequency").contains("1m〜1G Hz"))
        << panel.messageFor("squareWave.frequency").toStdString();
}

TEST_F(ExplorePanelTest, CurvesSwitchOffAndTheDesignComesBack) {
    panel.curveSwitch(4)->click();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_FALSE(announced.back().curves[4].shown);
    type("couplingCapacitance", "1u");
    ASSERT_EQ(announced.size(), 2u);
    type("squareWave.frequency", "1k");
    ASSERT_EQ(announced.size(), 3u);
    panel.resetToDesign();
    ASSERT_EQ(announced.size(), 4u);
    EXPECT_EQ(announced.back(), designCircuit());
    EXPECT_TRUE(panel.curveSwitch(4)->isChecked());
    EXPECT_EQ(panel.editor("couplingCapacitance")->text(), "10n");
    EXPECT_EQ(panel.editor("squareWave.frequency")->text(), "100");
}

// Positive feedback strong enough to latch is named under the ratios while
// its curve is shown, and only then.
TEST_F(ExplorePanelTest, LatchingFeedbackIsWarnedOfWhileItsCurveIsShown) {
    EXPECT_EQ(panel.latchWarningShown(), "");
    type("feedback[5]", "-5");  // beta A_0 = 0.05 x 80
    EXPECT_EQ(panel.latchWarningShown(), QStringLiteral("正帰還 β = -5 %、βA₀ = 4.0：ラッチ（不安定）、この曲線は実在しない"));
    panel.curveSwitch(5)->click();
    EXPECT_EQ(panel.latchWarningShown(), "");
    panel.curveSwitch(5)->click();
    type("feedback[5]", "-1");  // beta A_0 = 0.8: positive feedback that still settles
    EXPECT_EQ(panel.latchWarningShown(), "");
}

// The tabs are filled from outside; a table given no rows is empty again, and
// the compared ratio is taken only as a percentage in 0..100.
TEST_F(ExplorePanelTest, TabsShowWhatTheyAreGivenAndTheComparedRatioIsChecked) {
    const std::vector<QStringList> rows = {{"0.00", "+38.06", "-180.0"}, {"1.00", "+20.00", "-170.5"}};
    panel.showReadout("1.000kHz", rows);
    ASSERT_EQ(panel.readoutTable()->rowCount(), 2);
    EXPECT_EQ(panel.readoutTable()->item(1, 1)->text(), "+20.00");
    EXPECT_TRUE(panel.readoutFrequencyShown().contains("1.000kHz"));
    panel.showReadout({}, {});
    EXPECT_EQ(panel.readoutTable()->rowCount(), 0);
    EXPECT_TRUE(panel.readoutFrequencyShown().isEmpty());

    EXPECT_FALSE(panel.explorationTabs()->isTabEnabled(3));
    panel.showComparison(true, 0.025, {{"1k", "30.00", "29.90", "0.10", "—", "-170.0", "—"}}, "最大 0.10 dB");
    EXPECT_TRUE(panel.explorationTabs()->isTabEnabled(3));
    EXPECT_EQ(panel.comparedRatioEditor()->text(), "2.5");
    EXPECT_EQ(panel.comparisonTable()->item(0, 6)->text(), "—");

    std::vector<double> asked;
    QObject::connect(&panel, &ExplorePanel::comparedRatioRequested, [&](double beta) { asked.push_back(beta); });
    QLineEdit* ratio = panel.comparedRatioEditor();
    // Read as every number field reads: a prefix letter too ("500m" is 0.5 %).
    for (const char* text : {"abc", "-1", "101", "nan", "inf", "5k", "5", "500m"}) {
        ratio->selectAll();
        ratio->setText(text);
        QTest::keyClick(ratio, Qt::Key_Return);
    }
    EXPECT_EQ(asked, (std::vector<double>{0.05, 0.005}));
    EXPECT_TRUE(announced.empty());  // the circuit is not touched

    panel.showComparison(false, 0.025, {{"x"}}, "y");
    EXPECT_FALSE(panel.explorationTabs()->isTabEnabled(3));
    EXPECT_EQ(panel.comparisonTable()->rowCount(), 0);
    EXPECT_TRUE(panel.comparisonSummaryShown().isEmpty());
}

TEST_F(ExplorePanelTest, ARefusedComparedRatioGivesWayAsInEveryFieldAndItsMessageToTheNextComparison) {
    const auto message = [this] { return panel.findChild<QLabel*>("comparedRatioMessage")->text(); };
    panel.showComparison(true, 0.025, {}, {});
    QLineEdit* ratio = panel.comparedRatioEditor();
    for (const char* text : {"abc", "-1", "101"}) {
        ratio->selectAll();
        ratio->setText(text);
        QTest::keyClick(ratio, Qt::Key_Return);
        EXPECT_EQ(ratio->text(), "2.5") << text;  // the ratio compared, as a field keeps its value
        EXPECT_FALSE(message().isEmpty()) << text;
    }
    // Another measurement file (or none): the old message goes.
    panel.showComparison(true, 0.01, {}, {});
    EXPECT_TRUE(message().isEmpty());
    EXPECT_EQ(ratio->text(), "1");
}

}  // namespace
}  // namespace morvant
