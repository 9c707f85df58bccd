// The browser page's face, natively: the same draw lists as the renderer, and
// the same answers to the menu, the keys and the magnification dialog as the
// window's shell (whose rules the page repeats for its HTML dialog).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeDesktopServices.h"
#include "TestSupport.h"
#include "app/Render.h"
#include "graph/GraphFrame.h"
#include "scenario/CircuitFields.h"
#include "scenario/FieldEntry.h"
#include "shell/Commands.h"
#include "shell/ExplorePanel.h"
#include "shell/MeasurementCommands.h"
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
    EXPECT_EQ(fields[8].label, "Feedback 1");
    EXPECT_EQ(fields.back().label, "Sweep points");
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
