// The browser page's face, natively: the same draw lists as the renderer, and
// the same answers to the menu, the keys and the magnification dialog as the
// window's shell (whose rules the page repeats for its HTML dialog).

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "FakeDesktopServices.h"
#include "TestSupport.h"
#include "app/Render.h"
#include "draw/DrawListJson.h"
#include "draw/RecordingSurface.h"
#include "graph/GraphFrame.h"
#include "scenario/CircuitFields.h"
#include "scenario/FieldEntry.h"
#include "shell/Commands.h"
#include "shell/DataFile.h"
#include "shell/Printing.h"
#include "shell/ExplorePanel.h"
#include "shell/MeasurementCommands.h"
#include "shell/QtTranslations.h"
#include "teaching/DerivedValues.h"
#include "measurement/MeasurementFile.h"
#include "text/ShiftJis.h"
#include "web/PageFace.h"
#include "web/PagePanel.h"

namespace morvant::testing {
namespace {

TEST(WebFace, DrawListIsTheRenderers) {
    for (const AnalysisInfo& info : allAnalyses()) {
        for (double magnification : {0.5, 1.0, 1.5, 4.0}) {
            SCOPED_TRACE(std::string(info.name) + " at " + std::to_string(magnification));
            RenderOptions options;
            options.analysis = info.analysis;
            options.magnification = magnification;
            EXPECT_EQ(pageDrawList(info.analysis, magnification, ""), renderDrawList(options));
        }
    }
}

TEST(WebFace, DrawListTakesTheDateItIsGiven) {
    const std::string list = pageDrawList(Analysis::Gain, 1.5, "Feb  3 2030");
    EXPECT_NE(list.find("\"text\":\"2030-02-03\""), std::string::npos);
    // The build's own date is back for everything drawn after it.
    EXPECT_EQ(pageDrawList(Analysis::Gain, 1.5, ""), pageDrawList(Analysis::Gain, 1.5, buildDateText));
}

class WebFaceAsShell : public ProgramStateTest {
protected:
    FakeDesktopServices desktop;
    PageFace page;
};

// Every command the page carries out itself, in sequences that switch the
// drawing modes: the page repaints when the window invalidates, erasing when
// it erases, and both models end in the same choices.
TEST_F(WebFaceAsShell, CommandsRepaintAsTheWindows) {
    const std::vector<std::vector<int>> sequences = {
        {401, 402, 403, 404}, {202, 402, 402}, {202, 203, 404, 301}, {202, 203, 202, 401},
        {202, 203, 204, 402}, {202, 203, 201, 402}, {203, 204, 401}, {202, 301, 501, 502, 503}, {999, 0, 404},
    };
    for (const std::vector<int>& ids : sequences) {
        resetProgramState();
        PageFace fresh;
        desktop.invalidations.clear();
        std::vector<bool> pageErases;
        for (int id : ids) {
            handleCommand(face(), id, desktop);
            const PageReply reply = fresh.command(id);
            if (reply.repaint) pageErases.push_back(reply.erase);
        }
        EXPECT_EQ(pageErases, desktop.invalidations);
        EXPECT_EQ(fresh.model().choices().analysis, model().choices().analysis);
        EXPECT_EQ(fresh.model().repaintErases(), model().repaintErases());
    }
}

TEST_F(WebFaceAsShell, KeysAsTheWindows) {
    for (const char* typed : {"a", "B", "c", "x", "p", "Q", "r", "あ"}) {
        SCOPED_TRACE(typed);
        resetProgramState();
        PageFace fresh;
        desktop.printJobNames.clear();
        desktop.beeps = 0;
        for (char byte : toSjis(typed)) handleChar(face(), static_cast<unsigned char>(byte), desktop);
        const PageReply reply = fresh.typed(typed);
        EXPECT_TRUE(reply.repaint && reply.erase);
        EXPECT_EQ(reply.print, !desktop.printJobNames.empty());
        EXPECT_EQ(fresh.model().choices().displayMagnification, model().choices().displayMagnification);
        EXPECT_EQ(fresh.model().choices().printMagnification, model().choices().printMagnification);
        EXPECT_STREQ(fresh.model().choices().keyText, model().choices().keyText);
        EXPECT_EQ(fresh.link().beeps(), desktop.beeps);
    }
}

TEST_F(WebFaceAsShell, MagnificationDialogAsTheWindows) {
    struct Entries {
        const char* display;
        const char* print;
    };
    const Entries cases[] = {{"2", "0.8"},  {"-3", "1e1"},  {"30", "0.8"}, {"1.1", "nan"},
                             {"inf", "26"}, {"  1.5x", ""}, {"25.6", "25.7"}};
    for (const Entries& entries : cases) {
        SCOPED_TRACE(std::string(entries.display) + " / " + entries.print);
        resetProgramState();
        PageFace fresh;
        desktop.messages.clear();
        desktop.dialogAnswers.push_back([&entries](std::map<int, std::string>& edits) {
            edits[kEditDisplayMagnification] = entries.display;
            edits[kEditPrintMagnification] = entries.print;
            return 1;
        });
        runMagnificationDialog(model(), desktop);
        EXPECT_EQ(fresh.magnificationTexts(), (std::vector<std::string>{"1.5", "1.2"}));
        const PageReply reply = fresh.setMagnifications(entries.display, entries.print);
        EXPECT_EQ(fresh.model().choices().displayMagnification, model().choices().displayMagnification);
        EXPECT_EQ(fresh.model().choices().printMagnification, model().choices().printMagnification);
        ASSERT_EQ(reply.messagesUtf8.size(), desktop.messages.size());
        for (std::size_t i = 0; i < reply.messagesUtf8.size(); ++i) {
            EXPECT_EQ(toSjis(reply.messagesUtf8[i]), desktop.messages[i].text);
            EXPECT_EQ(toSjis(reply.captionUtf8), desktop.messages[i].caption);
        }
    }
}

// "" for two equal texts, else their first differing lines (long draw lists
// compared whole make a diff too slow to read).
std::string firstDifference(const std::string& page, const std::string& window) {
    std::size_t line = 1, at = 0;
    while (at < page.size() || at < window.size()) {
        const std::size_t pageEnd = std::min(page.find('\n', at), page.size());
        const std::size_t windowEnd = std::min(window.find('\n', at), window.size());
        const std::string pageLine = at < page.size() ? page.substr(at, pageEnd - at) : "(end)";
        const std::string windowLine = at < window.size() ? window.substr(at, windowEnd - at) : "(end)";
        if (pageLine != windowLine) return "line " + std::to_string(line) + "\n page: " + pageLine + "\n window: " + windowLine;
        if (pageEnd != windowEnd) break;
        at = pageEnd + 1;
        ++line;
    }
    return {};
}

// Printing on the page is the window's print pass: for each analysis and the
// print magnifications of p, q and r, the page's print draws what the window
// prints on a printer of the page's resolution.
TEST_F(WebFaceAsShell, PrintIsTheWindowsPrintPass) {
    for (int analysis : {401, 402, 403, 404}) {
        // 640 x 480 units at m x 300 / 96 dots: m = 1.2, 1 and 0.8.
        for (const auto& [key, width, height] : {std::tuple{"p", 2400, 1800}, {"q", 2000, 1500}, {"r", 1600, 1200}}) {
            SCOPED_TRACE(std::to_string(analysis) + " " + key);
            resetProgramState();
            PageFace page;
            handleCommand(face(), analysis, desktop);
            page.command(analysis);
            // The print clips to the window's client area: the page's is its picture.
            PageLink window;
            window.setClientSize(page.link().clientSize());
            face().window = &window;
            RecordingSurface paper;
            desktop.printAnswers.push_back([&paper] { return std::make_unique<RecordingPrintJob>(kPagePrintDpi, &paper); });
            handleChar(face(), static_cast<unsigned char>(key[0]), desktop);
            EXPECT_TRUE(page.typed(key).print);
            RecordingSurface printed;
            page.print(printed, kPagePrintDpi);
            EXPECT_EQ(firstDifference(drawListText(printed.ops()), drawListText(paper.ops())), "");
            const ClientSize size = page.printSize(kPagePrintDpi);
            EXPECT_EQ(size.width, width);
            EXPECT_EQ(size.height, height);
        }
    }
    // The page's own print surface holds the same pass.
    PageFace page;
    EXPECT_FALSE(page.printForPage().commands().empty());
    EXPECT_EQ(page.printForPage().commands(), page.printForPage().commands());
}

// Bytes 0, 1, 2, ... (mod 251, so that no two neighbouring values share bytes).
std::string countingBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

std::string fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// 読出し then 保存 on the page and in the window, from the same file: the same
// arrays, the same saved bytes (the file's first 8016, zeros past a short
// one's end), the same messages for a refused name, a file that cannot be
// read and a dialog cancelled, and the same repaints.
TEST_F(WebFaceAsShell, DataFileAsTheWindows) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (std::size_t size : {std::size_t{0}, std::size_t{13}, kDataFileBytes, kDataFileBytes + 100}) {
        SCOPED_TRACE(size);
        const std::string bytes = countingBytes(size);
        const QString input = dir.filePath("in.dat");
        {
            QFile file(input);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes.data(), qint64(bytes.size()));
        }
        resetProgramState();
        PageFace page;
        dataArrays = DataArrays{};
        desktop.invalidations.clear();
        desktop.fileAnswers = {input, dir.filePath("out.dat")};
        handleCommand(face(), kPageCmdOpenData, desktop);
        handleCommand(face(), kPageCmdSaveData, desktop);
        std::vector<bool> pageRepaints;
        EXPECT_EQ(page.command(kPageCmdOpenData).fileRequest, "open-data");
        pageRepaints.push_back(page.openDataFile(bytes).erase);
        EXPECT_EQ(page.command(kPageCmdSaveData).fileRequest, "save-data");
        const PageReply saved = page.saveDataFile("out.dat");
        pageRepaints.push_back(saved.erase);
        EXPECT_EQ(pageRepaints, desktop.invalidations);
        EXPECT_EQ(std::memcmp(&page.dataArrays(), &dataArrays, sizeof dataArrays), 0);

        std::string expected = bytes.substr(0, kDataFileBytes);
        expected.resize(kDataFileBytes, '\0');
        EXPECT_EQ(saved.downloadName, "out.dat");
        EXPECT_EQ(std::string(saved.downloadBytes.begin(), saved.downloadBytes.end()), expected);
        EXPECT_EQ(fileBytes(dir.filePath("out.dat")), expected);
    }

    struct Refusal {
        const char* what;
        std::optional<QString> answer;  // the window's dialog answer
        PageReply (*page)(PageFace&);
        int command;
    };
    const Refusal refusals[] = {
        {"open cancelled", std::nullopt, [](PageFace& p) { return p.dataFileNotChosen(false); }, kPageCmdOpenData},
        {"save cancelled", std::nullopt, [](PageFace& p) { return p.dataFileNotChosen(true); }, kPageCmdSaveData},
        {"unreadable", dir.path(), [](PageFace& p) { return p.dataFileUnreadable(); }, kPageCmdOpenData},
        {"a.DAT", dir.filePath("a.DAT"), [](PageFace& p) { return p.saveDataFile("a.DAT"); }, kPageCmdSaveData},
        {"data", dir.filePath("data"), [](PageFace& p) { return p.saveDataFile("data"); }, kPageCmdSaveData},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        resetProgramState();
        PageFace page;
        desktop.messages.clear();
        desktop.fileAnswers = {refusal.answer};
        handleCommand(face(), refusal.command, desktop);
        const PageReply reply = refusal.page(page);
        ASSERT_EQ(desktop.messages.size(), 1u);
        ASSERT_EQ(reply.messagesUtf8.size(), 1u);
        EXPECT_EQ(toSjis(reply.messagesUtf8[0]), desktop.messages[0].text);
        EXPECT_EQ(toSjis(reply.captionUtf8), desktop.messages[0].caption);
        EXPECT_EQ(reply.error, desktop.messages[0].icon == MessageIcon::Error);
        EXPECT_TRUE(reply.downloadName.empty() && reply.downloadBytes.empty());
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("a.DAT")) || QFile::exists(dir.filePath("data")));
    // "a.dat.txt" holds ".dat": taken, as the window takes it.
    PageFace page;
    EXPECT_EQ(page.saveDataFile("a.dat.txt").downloadName, "a.dat.txt");
}

// The page's panel reads, refuses and shows every field as the window's panel:
// the same texts, the same circuits, the same first message.
TEST(WebFace, PanelFieldsAsTheWindows) {
    Circuit changed = designCircuit();
    changed.amplifier.*amplifierFields()[0].member = 4.7e-9;
    changed.curves[2].ratio = 0.07;
    for (const Circuit& circuit : {designCircuit(), changed}) {
        for (const PanelField& field : panelFields(circuit))
            EXPECT_EQ(field.text, fieldText(circuit, field.key)) << field.key;
    }
    const std::vector<std::string> entries = {"10n", "10nF", "4.7k", "1e-20", "2P", "abc", "", "  3 ", "-5", "1001",
                                              "50", "1µ", "1u", "10MHz", "0", "2001", "7.5", "1,5", "nan", "inf"};
    for (const PanelField& field : panelFields(designCircuit())) {
        for (const std::string& text : entries) {
            SCOPED_TRACE(field.key + " <- '" + text + "'");
            Circuit page = designCircuit();
            std::string pageWhy;
            const bool pageTook = setPanelField(page, field.key, text, pageWhy);
            Circuit window = designCircuit();
            std::string windowWhy;
            const std::optional<Message> refusal = setFieldFromText(window, field.key, text);
            bool windowTook = !refusal;
            if (refusal) windowWhy = refusal->japanese;
            if (windowTook) {
                const std::vector<FieldProblem> problems = checkCircuit(window);
                if (!problems.empty()) {
                    windowTook = false;
                    windowWhy = problems.front().message.japanese;
                }
            }
            ASSERT_EQ(pageTook, windowTook);
            if (pageTook) {
                EXPECT_EQ(fieldText(page, field.key), fieldText(window, field.key));
            } else {
                EXPECT_EQ(pageWhy, windowWhy);
            }
        }
    }
}

// Every field the window's panel edits, in its order, is on the page's panel
// (the compared ratio is the comparison tab's, on both).
TEST(WebFace, PanelHasTheWindowsFields) {
    ExplorePanel window;
    std::vector<std::string> windowKeys;
    for (const QLineEdit* edit : window.findChildren<QLineEdit*>())
        if (edit != window.comparedRatioEditor()) windowKeys.push_back(edit->objectName().toStdString());
    std::vector<std::string> pageKeys;
    for (const PanelField& field : panelFields(designCircuit())) pageKeys.push_back(field.key);
    EXPECT_EQ(pageKeys, windowKeys);
    EXPECT_NE(std::find(pageKeys.begin(), pageKeys.end(), "axes.phaseMin"), pageKeys.end());
}

// The compared ratio typed on the page is taken, or refused with the message,
// as the window's field takes or refuses it; a new ratio redraws the marks and
// shows as the window shows it.
TEST(WebFace, ComparedRatioAsTheWindows) {
    ExplorePanel window;
    std::vector<double> windowAsked;
    QObject::connect(&window, &ExplorePanel::comparedRatioRequested, [&](double beta) { windowAsked.push_back(beta); });
    QLineEdit* field = window.comparedRatioEditor();
    const QLabel* windowMessage = window.findChild<QLabel*>("comparedRatioMessage");
    struct Entry {
        const char* text;
        double ratio;  // negative: refused
        const char* shown;
    };
    const Entry entries[] = {{"2.5", 0.025, "2.5"},  {"500m", 0.005, "0.5"}, {"1%", 0.01, "1"},  {"100", 1.0, "100"},
                             {"0", 0.0, "0"},        {"101", -1, nullptr},   {"-1", -1, nullptr}, {"abc", -1, nullptr},
                             {"nan", -1, nullptr},   {"", -1, nullptr},
                             {"12.3456789", 12.3456789 / 100.0, "12.3457"}};
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.text);
        PageFace page;
        EXPECT_FALSE(page.setComparedRatio(entry.text).repaint);  // no measurement: nothing to compare
        page.model().setMeasurement({{.line = 1, .frequencyHz = 1000.0, .gainDb = 20.0, .phaseDeg = std::nullopt}},
                                    "m.csv");
        page.model().setComparedRatio(0.5);
        window.showComparison(true, 0.5, {}, {});
        windowAsked.clear();
        field->selectAll();
        field->setText(entry.text);
        QTest::keyClick(field, Qt::Key_Return);

        const PageReply reply = page.setComparedRatio(entry.text);
        if (entry.ratio >= 0) {
            EXPECT_EQ(windowAsked, std::vector<double>{entry.ratio});
            EXPECT_TRUE(reply.repaint && reply.erase && reply.messagesUtf8.empty());
            EXPECT_EQ(page.model().extras().measured.comparedRatio, entry.ratio);
            EXPECT_EQ(comparedPercentText(entry.ratio), entry.shown);
            EXPECT_EQ(comparedPercentText(entry.ratio), QString::number(entry.ratio * 100.0, 'g', 6).toStdString());
        } else {
            EXPECT_TRUE(windowAsked.empty());
            ASSERT_EQ(reply.messagesUtf8.size(), 1u);
            EXPECT_TRUE(reply.error && !reply.repaint);
            EXPECT_EQ(QString::fromStdString(reply.messagesUtf8[0]), windowMessage->text());
            EXPECT_EQ(page.model().extras().measured.comparedRatio, 0.5);
        }
    }
    // The ratio already compared: nothing to redraw.
    PageFace page;
    page.model().setMeasurement({{.line = 1, .frequencyHz = 1000.0, .gainDb = 20.0, .phaseDeg = std::nullopt}}, "m.csv");
    EXPECT_FALSE(page.setComparedRatio("1").repaint);
}

TEST(WebFace, PanelChangeRedrawsAsARedrawWould) {
    PageFace page;
    EXPECT_FALSE(page.setPanelField("feedback[1]", "abc").repaint);
    EXPECT_EQ(page.model().circuit().curves[1].ratio, designCircuit().curves[1].ratio);
    const PageReply taken = page.setPanelField("feedback[1]", "2");
    EXPECT_TRUE(taken.repaint && taken.erase);
    EXPECT_EQ(page.model().circuit().curves[1].ratio, 0.02);
    page.command(202);  // overlay: the change piles on the picture
    EXPECT_FALSE(page.setPanelField("feedback[1]", "3").erase);
    EXPECT_FALSE(page.resetCircuit().erase);
    EXPECT_EQ(page.model().circuit().curves[1].ratio, designCircuit().curves[1].ratio);
}

// The decade steps beside each amplifier constant: the page takes or refuses
// them as the window's ÷10 and ×10 buttons do, with the window's message
// beside the field; a constant already at an end of its range is refused.
TEST(WebFace, DecadeStepsAsTheWindows) {
    ExplorePanel window;
    std::vector<std::pair<std::string, Circuit>> starts = {{"design", designCircuit()}};
    Circuit atTop = designCircuit();
    atTop.amplifier.couplingCapacitance = 1e15;  // the largest value a field takes
    starts.emplace_back("Cc at 1P", atTop);
    Circuit atBottom = designCircuit();
    atBottom.amplifier.transconductance = 1e-15;
    atBottom.amplifier.drainSourceCapacitance = 1e-15;
    starts.emplace_back("gm and Cds at 1f", atBottom);
    int refused = 0;
    for (const auto& [name, start] : starts) {
        for (const AmplifierField& field : amplifierFields()) {
            for (const DecadeStep& step : kDecadeSteps) {
                const std::string key(field.name);
                SCOPED_TRACE(name + ": " + key + " " + std::string(step.label));
                window.showCircuit(start);
                QToolButton* button = nullptr;
                for (QToolButton* b : window.findChildren<QToolButton*>())
                    if (b->accessibleName() == QString::fromStdString(key) + " " + QString::fromUtf8(step.label)) button = b;
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(button->text(), QString::fromUtf8(step.label));
                button->click();

                Circuit page = start;
                std::string why;
                const bool took = stepPanelField(page, key, step.decades, why);
                EXPECT_EQ(page, window.circuit());
                EXPECT_EQ(why, window.messageFor(QString::fromStdString(key)).toStdString());
                // Within 1f to 1P the step is taken: the constant times ten, or a tenth of it.
                const double before = start.amplifier.*field.member;
                const double after = before * std::pow(10.0, step.decades);
                EXPECT_EQ(took, after >= kMinComponentValue * (1 - 1e-12) && after <= kMaxComponentValue * (1 + 1e-12));
                if (took) {
                    EXPECT_DOUBLE_EQ(page.amplifier.*field.member, after);
                }
                refused += !took;
            }
        }
    }
    EXPECT_EQ(refused, 3);  // Cc x10 at 1P, gm and Cds /10 at 1f
    // The words of a refusal in English too, from the checks' message.
    Circuit english = atTop;
    std::string why;
    EXPECT_FALSE(stepPanelField(english, "couplingCapacitance", 1, why, Language::English));
    EXPECT_EQ(why, checkCircuit([&] {
                       Circuit c = atTop;
                       c.amplifier.couplingCapacitance *= 10.0;
                       return c;
                   }()).front().message.english);
    EXPECT_EQ(english, atTop);
    EXPECT_FALSE(stepPanelField(english, "feedback[1]", 1, why));
    EXPECT_EQ(english, atTop);
}

// A decade up then down gives every field its text back.
TEST(WebFace, DecadeUpAndDownGivesTheFieldsTextBack) {
    struct Case {
        const char* key;
        double value;
        const char* up;  // the field's text after x10
    };
    const Case cases[] = {{"couplingCapacitance", 1e-8, "0.1u"}, {"drainResistor", 1e4, "100k"},
                          {"transconductance", 0.01, "0.1"},     {"gateResistor", 1e6, "10M"},
                          {"gateDrainCapacitance", 3e-12, "30p"}, {"gateSourceCapacitance", 4.7e-12, "47p"},
                          {"drainResistance", 3.3e3, "33k"},     {"drainSourceCapacitance", 1.234e-13, "1.234p"},
                          // Fifteen digits; and times 10 then 0.1 in doubles would give
                          // 4.7000000000000006p from 4.7p and 10.000000000000002m from 10m.
                          {"couplingCapacitance", 1.23456789012345e-9, "12.3456789012345n"},
                          {"transconductance", 1e-3, "10m"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        PageFace page;
        Circuit start = designCircuit();
        start.amplifier.*findAmplifierField(c.key)->member = c.value;
        page.model().setCircuit(start);
        const std::string text = fieldText(start, c.key);
        EXPECT_TRUE(page.stepPanelField(c.key, 1).repaint);
        EXPECT_EQ(fieldText(page.model().circuit(), c.key), c.up);
        EXPECT_TRUE(page.stepPanelField(c.key, -1).repaint);
        EXPECT_EQ(fieldText(page.model().circuit(), c.key), text);
    }
}

// The curve switches: a curve hidden or shown again as the window's switch
// does it, and the picture drawn as the renderer draws that circuit.
TEST(WebFace, CurveSwitchesAsTheWindows) {
    ExplorePanel window;
    window.showCircuit(designCircuit());
    PageFace page;
    for (const auto& [curve, shown] : std::vector<std::pair<int, bool>>{{2, false}, {5, false}, {2, true}, {0, false}}) {
        SCOPED_TRACE(std::to_string(curve) + (shown ? " shown" : " hidden"));
        window.curveSwitch(curve)->setChecked(shown);
        const PageReply reply = page.showPanelCurve(curve, shown);
        EXPECT_TRUE(reply.repaint && reply.messagesUtf8.empty());
        EXPECT_EQ(page.model().circuit(), window.circuit());
        const std::vector<PanelField> fields = panelFields(page.model().circuit());
        EXPECT_EQ(fields[8 + size_t(curve)].curve, curve);
        EXPECT_EQ(fields[8 + size_t(curve)].shown, shown);
    }
    std::string why;
    Circuit circuit = designCircuit();
    EXPECT_FALSE(showPanelCurve(circuit, 6, false, why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(circuit, designCircuit());
    // Curves 1 and 6 hidden, 3 % shown at 2 %: the renderer's picture of that circuit.
    Circuit hidden = designCircuit();
    hidden.curves[0].shown = false;
    hidden.curves[5].shown = false;
    hidden.curves[2].ratio = 0.02;
    for (const Language language : {Language::Japanese, Language::English}) {
        RenderOptions options;
        options.analysis = Analysis::GainPhase;
        options.magnification = 1.5;
        options.circuit = hidden;
        options.language = language;
        const std::string drawn = pageDrawList(Analysis::GainPhase, 1.5, "", hidden, language);
        EXPECT_EQ(drawn, renderDrawList(options));
        EXPECT_NE(drawn, pageDrawList(Analysis::GainPhase, 1.5, "", designCircuit(), language));
    }
}

// The derived values: the window's lines in both languages, and the numbers
// worked out by hand for the design and for half its transconductance.
TEST(WebFace, DerivedValuesAsTheWindows) {
    struct Case {
        double transconductance;
        std::vector<std::string> japanese;
        std::string a0English, cinEnglish;
    };
    // R' = 40k || 10k = 8k, C_o = 3p + 3p, R_in = 1M; A_0 = -gm 8k: -80 (38.06 dB)
    // or -40 (32.04 dB); C_in = 81 x 3p + 20p = 263p or 41 x 3p + 20p = 143p.
    const Case cases[] = {
        {0.01,
         {"R' = r_d ∥ R_D = 8 kΩ", "C_o = C_ds + C_gd = 6 pF", "R_in = R_G = 1 MΩ", "A_0 = −gm·R' = -80（38.06 dB）",
          "C_in = (1 + |A_0|)·C_gd + C_gs = 81 × 3 pF + 20 pF = 0.263 nF（ミラー係数 81）"},
         "A_0 = −gm·R' = -80 (38.06 dB)",
         "C_in = (1 + |A_0|)·C_gd + C_gs = 81 × 3 pF + 20 pF = 0.263 nF (Miller factor 81)"},
        {0.005,
         {"R' = r_d ∥ R_D = 8 kΩ", "C_o = C_ds + C_gd = 6 pF", "R_in = R_G = 1 MΩ", "A_0 = −gm·R' = -40（32.04 dB）",
          "C_in = (1 + |A_0|)·C_gd + C_gs = 41 × 3 pF + 20 pF = 0.143 nF（ミラー係数 41）"},
         "A_0 = −gm·R' = -40 (32.04 dB)",
         "C_in = (1 + |A_0|)·C_gd + C_gs = 41 × 3 pF + 20 pF = 0.143 nF (Miller factor 41)"},
    };
    const char* names[] = {"R'", "C_o", "R_in", "A_0", "C_in"};
    ExplorePanel window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transconductance);
        Circuit circuit = designCircuit();
        circuit.amplifier.transconductance = c.transconductance;
        window.showCircuit(circuit);
        const std::vector<DerivedValueLine> lines = derivedValueLines(circuit.amplifier);
        ASSERT_EQ(lines.size(), 5u);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].name, names[i]);
            EXPECT_EQ(lines[i].text, c.japanese[i]);
            EXPECT_EQ(lines[i].text, window.derivedText(names[i]).toStdString());
        }
        installLanguage(*QCoreApplication::instance(), Language::English);
        QCoreApplication::processEvents();
        window.showCircuit(circuit);
        const std::vector<DerivedValueLine> english = derivedValueLines(circuit.amplifier, Language::English);
        for (std::size_t i = 0; i < english.size(); ++i)
            EXPECT_EQ(english[i].text, window.derivedText(names[i]).toStdString());
        EXPECT_EQ(english[3].text, c.a0English);
        EXPECT_EQ(english[4].text, c.cinEnglish);
        EXPECT_EQ(english[0].text, c.japanese[0]);
        installLanguage(*QCoreApplication::instance(), Language::Japanese);
    }
}

TEST(WebFace, HelpAndVersionAsTheWindows) {
    FakeDesktopServices desktop;
    AppModel model;
    WindowFace face(model);
    PageFace page;
    for (int id : {701, 702}) {
        desktop.messages.clear();
        handleCommand(face, id, desktop);
        const PageReply reply = page.command(id);
        ASSERT_EQ(desktop.messages.size(), 1u);
        ASSERT_EQ(reply.messagesUtf8.size(), 1u);
        EXPECT_EQ(toSjis(reply.messagesUtf8[0]), desktop.messages[0].text);
        EXPECT_EQ(toSjis(reply.captionUtf8), desktop.messages[0].caption);
        EXPECT_FALSE(reply.repaint);
    }
}

// In English the page's face words its labels, refusals, captions and status
// lines in English (the texts the window's face writes in Japanese).
TEST(WebFace, SpeaksEnglishWhenTheModelDoes) {
    PageFace page;
    page.model().setLanguage(Language::English);
    const std::vector<PanelField> fields = panelFields(page.model().circuit(), Language::English);
    EXPECT_EQ(fields.front().label, "Coupling capacitor Cc");
    EXPECT_EQ(fields[8].label, "Curve 1");  // the window's switch: 曲線 %1, Curve %1
    const auto points = std::find_if(fields.begin(), fields.end(), [](const PanelField& f) { return f.key == "sweep.pointCount"; });
    ASSERT_NE(points, fields.end());
    EXPECT_EQ(points->label, "Points");
    EXPECT_EQ(fields.back().label, "Locus imaginary axis maximum");
    const PageReply refused = page.setPanelField("feedback[1]", "abc");
    ASSERT_EQ(refused.messagesUtf8.size(), 1u);
    const PageReply magnification = page.setMagnifications("30", "1");
    ASSERT_EQ(magnification.messagesUtf8.size(), 1u);
    EXPECT_EQ(magnification.messagesUtf8[0],
              "The display magnification cannot be used.\nEnter a number whose absolute value is at most 25.6.\n"
              "The display magnification stays as it was.");
    EXPECT_EQ(magnification.captionUtf8, "Graph magnification settings");
    const PageReply opened = page.openScenario("{", "bad.json");
    const PageReply help = page.command(701);
    EXPECT_EQ(help.captionUtf8, "About the circuit and its use");
    const PageReply spice = page.explore(904, true);
    ASSERT_EQ(spice.messagesUtf8.size(), 1u);
    for (const std::string& text : {refused.messagesUtf8[0], opened.statusUtf8, spice.messagesUtf8[0],
                                    spice.captionUtf8, page.restoreLastSession("").statusUtf8}) {
        EXPECT_FALSE(text.empty());
        for (unsigned char c : text) EXPECT_LT(c, 0xE3) << text;  // no kana, kanji or full-width forms
    }
    // Back in Japanese, the labels and messages as the window's.
    page.model().setLanguage(Language::Japanese);
    EXPECT_EQ(panelFields(page.model().circuit()).front().label, "結合コンデンサ Cc");
    EXPECT_EQ(page.setMagnifications("30", "1").captionUtf8, "グラフ倍率の設定");
}

}  // namespace
}  // namespace morvant::testing
