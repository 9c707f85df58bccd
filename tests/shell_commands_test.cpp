// Menu commands, typed keys and the magnification dialog through the scripted
// desktop: what each changes, and whether the repaint that follows erases.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "FakeDesktopServices.h"
#include "TestSupport.h"
#include "shell/Commands.h"

namespace morvant::testing {
namespace {

class ShellCommandsTest : public ProgramStateTest {
protected:
    // Sends each id to handleCommand in turn with the same face and desktop, so the invalidations
    // of a whole command sequence gather in one vector in the order they happened.
    void run(const std::vector<int>& ids) {
        for (int id : ids) handleCommand(face(), id, desktop);
    }

    // The dialog answers OK after typing `display` and `print` into DLG3.
    void answerMagnification(std::string display, std::string print) {
        // Appends one scripted answer for the next dialog that runs; the strings are captured by
        // value so they are still there when the dialog is answered later, and returning 1 means
        // the user pressed OK.
        desktop.dialogAnswers.push_back([display, print](std::map<int, std::string>& edits) {
            edits[kEditDisplayMagnification] = display;
            edits[kEditPrintMagnification] = print;
            return 1;
        });
    }

    // One recorder per test; looping tests either clear its lists and call resetProgramState for
    // each row, or use a fresh FakeDesktopServices, so a row never sees an earlier row's records.
    FakeDesktopServices desktop;
};

// The erase flag of each repaint follows the mode and any pending clear. For example, in {202,
// 203, 404, 301}, 202 switches to overlay and repaints without erasing, 203 requests a clear and
// erases, and 404 and 301 keep erasing because the clear is still pending. In the row after it, a
// second 202 drops the pending clear, and 204 ends it without leaving overlay.
TEST_F(ShellCommandsTest, RepaintErasesInRedrawModeOrAfterClearOnly) {
    struct Case {
        const char* name;
        std::vector<int> commands;
        std::vector<bool> erases;  // one invalidation per command
    };
    const Case cases[] = {
        {"redraw mode from the start", {401, 402, 403, 404}, {true, true, true, true}},
        {"overlay piles up", {202, 402, 402}, {false, false, false}},
        {"clear erases even in overlay", {202, 203, 404, 301}, {false, true, true, true}},
        {"overlay after clear stops erasing at once", {202, 203, 202, 401}, {false, true, false, false}},
        {"data drawing ends clear, overlay stays", {202, 203, 204, 402}, {false, true, false, false}},
        {"redraw after clear keeps erasing", {202, 203, 201, 402}, {false, true, true, true}},
        {"clear in redraw mode", {203, 204, 401}, {true, true, true}},
        {"repaint-only commands follow the mode", {202, 301, 501, 502, 503}, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting state is redraw mode, as the first row shows: every command there erases.
        resetProgramState();
        desktop.invalidations.clear();
        run(c.commands);
        EXPECT_EQ(desktop.invalidations, c.erases);
    }
}

// Read against the table, 201 sets redrawErases, 203 sets clearRequested, and 202 and 204 both
// leave the clear request dropped.
TEST_F(ShellCommandsTest, ModeCommandsSetTheirFlags) {
    struct Case {
        int id;
        int redrawErases, clearRequested;
    };
    // Each starts from overlay with clear requested, so every change shows.
    const Case cases[] = {{201, 1, 0}, {202, 0, 0}, {203, 0, 1}, {204, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Overlay with a pending clear is the one start from which each of the four commands
        // visibly changes at least one flag.
        model().setOverlayMode();
        model().requestClear();
        handleCommand(face(), c.id, desktop);
        EXPECT_EQ(model().choices().redrawErases, c.redrawErases);
        EXPECT_EQ(model().choices().clearRequested, c.clearRequested);
    }
}

TEST_F(ShellCommandsTest, AnalysisCommandsSelectTheAnalysis) {
    // Backwards, so that every command changes the choice.
    const std::span<const AnalysisInfo> all = allAnalyses();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        SCOPED_TRACE(it->commandId);
        handleCommand(face(), it->commandId, desktop);
        EXPECT_EQ(model().choices().analysis, it->analysis);
    }
    // The menu resource's ids, as the table knows them.
    EXPECT_EQ(analysisOfCommand(401), Analysis::GainPhase);
    EXPECT_EQ(analysisOfCommand(404), Analysis::Locus);
}

// Ids 103 and 104 are print and exit, 701 and 702 are help and version. A pending clear means any
// repaint would record an erasing invalidation, so an empty list shows that none of them repainted
// at all.
TEST_F(ShellCommandsTest, PrintExitHelpAndVersionNeverInvalidate) {
    model().requestClear();  // would erase if they repainted
    run({103, 104, 701, 702});
    EXPECT_TRUE(desktop.invalidations.empty());
    EXPECT_EQ(desktop.printJobNames, std::vector<std::string>{"PRT"});
    EXPECT_TRUE(desktop.closed);
    ASSERT_EQ(desktop.messages.size(), 2u);
    EXPECT_EQ(desktop.messages[0].text, "");  // the help box shows no text at all
    EXPECT_EQ(desktop.messages[0].caption, sjis("回路と使い方の説明"));
    EXPECT_EQ(desktop.messages[0].icon, MessageIcon::None);
    EXPECT_EQ(desktop.messages[1].text, "Ver. 0.2,  1999.8");
    EXPECT_EQ(desktop.messages[1].caption, sjis("電子回路シミュレーション"));
    EXPECT_EQ(desktop.messages[1].icon, MessageIcon::None);
}

// No dialog answer is queued, so both file requests come back cancelled; the repaints still
// happen, and in overlay with no clear pending neither one erases.
TEST_F(ShellCommandsTest, DataFileCommandsAskForAFileThenRepaintByTheRule) {
    model().setOverlayMode();
    run({101, 102});  // both dialogs cancelled
    EXPECT_EQ(desktop.fileRequests.size(), 2u);
    EXPECT_EQ(desktop.invalidations, (std::vector<bool>{false, false}));
}

// These ids sit just outside the used ranges, and 0x10000 + 401 carries 401 in its low 16 bits;
// all of them are ignored, so nothing repaints and the analysis keeps its starting value.
TEST_F(ShellCommandsTest, UnknownCommandIdsDoNothing) {
    run({0, 100, 105, 205, 405, 604, 703, 0x10000 + 401});
    EXPECT_TRUE(desktop.invalidations.empty());
    EXPECT_EQ(model().choices().analysis, Analysis::GainPhase);
}

// Commands 601 and 602 run DLG1 and DLG2. Even when OK is pressed with text in every field,
// nothing is stored: both magnifications keep their starting values of 1.5 and 1.2.
TEST_F(ShellCommandsTest, ConstantDialogsStoreNothingAndInvalidateTwice) {
    struct Case {
        int id;
        const char* dialog;
    };
    const Case cases[] = {{601, "DLG1"}, {602, "DLG2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        resetProgramState();
        desktop.invalidations.clear();
        desktop.dialogsRun.clear();
        model().setOverlayMode();
        // OK with text in every field.
        desktop.dialogAnswers.push_back([](std::map<int, std::string>& edits) {
            EXPECT_TRUE(edits.empty());  // the fields open empty
            // Fills all five edit ids of these dialogs, from 3000 to 3004.
            for (int id = 3000; id <= 3004; ++id) edits[id] = "123";
            return 1;
        });
        handleCommand(face(), c.id, desktop);
        EXPECT_EQ(desktop.dialogsRun, std::vector<std::string>{c.dialog});
        // Once with erasing when the dialog closes, then by the rule (overlay: no erase).
        EXPECT_EQ(desktop.invalidations, (std::vector<bool>{true, false}));
        EXPECT_EQ(model().choices().displayMagnification, 1.5);
        EXPECT_EQ(model().choices().printMagnification, 1.2);
        EXPECT_EQ(model().choices().analysis, Analysis::GainPhase);
    }
}

// Keys a, b and c set the display magnification to 1.0, 1.2 and 1.5. Keys p, q and r set the print
// magnification to 1.2, 1.0 and 0.8 and print. Upper and lower case act alike. Every other byte
// only beeps, flashes, echoes itself into keyText and repaints.
TEST_F(ShellCommandsTest, EveryKeyBeepsFlashesEchoesAndRepaintsWithErasing) {
    struct Case {
        const char* name;
        unsigned char key;
        double display, print;  // magnifications afterwards
        bool prints;
    };
    // Every row starts from display 0.7 and print 0.7.
    const Case cases[] = {
        {"a", 'a', 1.0, 0.7, false}, {"A", 'A', 1.0, 0.7, false},
        {"b", 'b', 1.2, 0.7, false}, {"B", 'B', 1.2, 0.7, false},
        {"c", 'c', 1.5, 0.7, false}, {"C", 'C', 1.5, 0.7, false},
        {"p", 'p', 0.7, 1.2, true},  {"P", 'P', 0.7, 1.2, true},
        {"q", 'q', 0.7, 1.0, true},  {"Q", 'Q', 0.7, 1.0, true},
        {"r", 'r', 0.7, 0.8, true},  {"R", 'R', 0.7, 0.8, true},
        {"digit", '1', 0.7, 0.7, false},
        {"d is not a key", 'd', 0.7, 0.7, false},
        {"blank", ' ', 0.7, 0.7, false},
        {"escape", 0x1b, 0.7, 0.7, false},
        {"half-width katakana", 0xb7, 0.7, 0.7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetProgramState();
        // A fresh recorder per row keeps the beep and flash counters starting from zero.
        FakeDesktopServices fresh;
        model().setDisplayMagnification(0.7);
        model().setPrintMagnification(0.7);
        model().setOverlayMode();  // keys erase regardless of the mode
        handleChar(face(), c.key, fresh);
        EXPECT_EQ(fresh.beeps, 1);
        EXPECT_EQ(fresh.flashes, 100);
        EXPECT_EQ(model().choices().keyText[0], static_cast<char>(c.key));
        EXPECT_EQ(model().choices().keyText[1], '\0');
        EXPECT_EQ(model().choices().displayMagnification, c.display);
        EXPECT_EQ(model().choices().printMagnification, c.print);
        EXPECT_EQ(fresh.printJobNames.size(), c.prints ? 1u : 0u);
        EXPECT_EQ(fresh.invalidations, std::vector<bool>{true});
    }
}

// The print answer records the state at the moment of printing. The magnification is already
// changed and all 100 flashes are done, but nothing has been invalidated yet. So the order is: set
// the magnification, flash, print, then repaint.
TEST_F(ShellCommandsTest, PrintKeyPrintsAtItsMagnificationBeforeTheRepaint) {
    double magnificationAtPrint = -1;
    std::size_t invalidationsAtPrint = 99;
    int flashesAtPrint = -1;
    desktop.printAnswers.push_back([&]() -> std::unique_ptr<PrintJob> {
        magnificationAtPrint = model().choices().printMagnification;
        invalidationsAtPrint = desktop.invalidations.size();
        flashesAtPrint = desktop.flashes;
        return nullptr;  // the user cancels the print dialog
    });
    handleChar(face(), 'r', desktop);
    EXPECT_EQ(magnificationAtPrint, 0.8);
    EXPECT_EQ(flashesAtPrint, 100);
    EXPECT_EQ(invalidationsAtPrint, 0u);
    EXPECT_EQ(desktop.invalidations, std::vector<bool>{true});  // cancelling still repaints
    // After the cancelled print, the face's printing flag is back to 0.
    EXPECT_EQ(face().printing, 0);
}

// The Shift JIS character arrives as two separate bytes. Each byte runs the whole key path once,
// so only the second byte stays in keyText. Neither byte is a magnification key, so the display
// magnification keeps its starting value.
TEST_F(ShellCommandsTest, DoubleByteCharacterRunsEveryStepPerByte) {
    const std::string bytes = sjis("あ");
    ASSERT_EQ(bytes, "\x82\xa0");
    for (char byte : bytes) handleChar(face(), static_cast<unsigned char>(byte), desktop);
    EXPECT_EQ(desktop.beeps, 2);
    EXPECT_EQ(desktop.flashes, 200);
    EXPECT_EQ(desktop.invalidations, (std::vector<bool>{true, true}));
    EXPECT_EQ(std::string(model().choices().keyText), "\xa0");  // the second byte alone
    EXPECT_EQ(model().choices().displayMagnification, 1.5);
}

// Every recorded answer returns 0 (cancel), so the dialog stores nothing and the values it opens
// with stay as set: first the starting values, then 1 and 1 after 'a' and 'q', then two extremes.
// In %g with six significant digits, 1e20 shows as "1e+20" and 0.000012345678 as "1.23457e-05".
TEST_F(ShellCommandsTest, MagnificationDialogOpensWithCurrentValuesInPercentG) {
    std::vector<std::map<int, std::string>> shown;
    auto record = [&shown](std::map<int, std::string>& edits) {
        shown.push_back(edits);
        return 0;
    };
    desktop.dialogAnswers.push_back(record);
    handleCommand(face(), 603, desktop);
    handleChar(face(), 'a', desktop);
    handleChar(face(), 'q', desktop);
    desktop.dialogAnswers.push_back(record);
    handleCommand(face(), 603, desktop);
    model().setDisplayMagnification(1e20);
    model().setPrintMagnification(0.000012345678);
    desktop.dialogAnswers.push_back(record);
    handleCommand(face(), 603, desktop);

    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].at(3000), "1.5");
    EXPECT_EQ(shown[0].at(3001), "1.2");
    EXPECT_EQ(shown[1].at(3000), "1");
    EXPECT_EQ(shown[1].at(3001), "1");
    EXPECT_EQ(shown[2].at(3000), "1e+20");
    EXPECT_EQ(shown[2].at(3001), "1.23457e-05");
    EXPECT_EQ(desktop.dialogsRun, (std::vector<std::string>(3, "DLG3")));
}

// Each entry is read as atof would read it, and its absolute value is stored. For example, "1,75"
// stops at the comma and gives 1. In the last row, "0." plus 46 zeros fills 48 bytes, so the '1'
// is byte 49 and is kept, while the '9' is byte 50 and is dropped; that leaves a 1 in the 47th
// decimal place, which is 1e-47.
TEST_F(ShellCommandsTest, MagnificationDialogStoresWhatAtofReadsAsAbsoluteValue) {
    struct Case {
        const char* name;
        std::string entry;
        double stored;
    };
    const Case cases[] = {
        {"minus two", "-2", 2.0},
        {"letters only", "abc", 0.0},
        {"empty", "", 0.0},
        {"number then letters", "1.25x", 1.25},
        {"leading blanks", " \t 3", 3.0},
        {"zero", "0", 0.0},
        {"negative zero", "-0", 0.0},
        {"exponent", "2e1", 20.0},
        {"sign and no leading digit", "+.5", 0.5},
        {"comma is not a decimal point", "1,75", 1.0},
        {"largest accepted", "25.6", 25.6},
        {"tiny", "1e-300", 1e-300},
        // Only the first 49 bytes are read: the 7 in byte 49 counts, in byte 50 it does not.
        {"digit in the 49th byte", std::string(48, ' ') + "7", 7.0},
        {"digit in the 50th byte", std::string(49, ' ') + "7", 0.0},
        {"number cut at 49 bytes", "0." + std::string(46, '0') + "19", 1e-47},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetProgramState();
        FakeDesktopServices fresh;
        fresh.dialogAnswers.push_back([&c](std::map<int, std::string>& edits) {
            edits[3000] = c.entry;
            edits[3001] = c.entry;
            return 1;
        });
        handleCommand(face(), 603, fresh);
        EXPECT_EQ(model().choices().displayMagnification, c.stored);
        EXPECT_EQ(model().choices().printMagnification, c.stored);
        // Shows that "-0" is stored as positive zero.
        EXPECT_FALSE(std::signbit(model().choices().displayMagnification));
        EXPECT_TRUE(fresh.messages.empty());
        EXPECT_EQ(fresh.invalidations, (std::vector<bool>{true, true}));
    }
}

// The display entries are refused: either they are above the largest accepted value of 25.6 (after
// the absolute value, so "-30" is refused too), or they are infinite or not a number. A refused
// field keeps its old value while the good field is still stored, one error message names the
// refused field, and the repaints happen as they do after an accepted entry.
TEST_F(ShellCommandsTest, MagnificationDialogRefusesEntriesThatCannotBeDrawn) {
    const char* refused[] = {"25.600001", "-30", "1e308", "1e309", "inf", "-INFINITY", "nan", "0x1p60"};
    for (const char* entry : refused) {
        SCOPED_TRACE(entry);
        resetProgramState();
        FakeDesktopServices fresh;
        fresh.dialogAnswers.push_back([entry](std::map<int, std::string>& edits) {
            edits[3000] = entry;
            edits[3001] = "0.9";
            return 1;
        });
        handleCommand(face(), 603, fresh);
        EXPECT_EQ(model().choices().displayMagnification, 1.5);  // kept
        EXPECT_EQ(model().choices().printMagnification, 0.9);    // the good field is stored
        ASSERT_EQ(fresh.messages.size(), 1u);
        EXPECT_EQ(fresh.messages[0].caption, sjis("グラフ倍率の設定"));
        EXPECT_EQ(fresh.messages[0].icon, MessageIcon::Error);
        EXPECT_NE(fresh.messages[0].text.find(sjis("表示倍率")), std::string::npos);
        EXPECT_EQ(fresh.invalidations, (std::vector<bool>{true, true}));
    }
}

// When both fields are refused there is one message per field, display first, then print.
TEST_F(ShellCommandsTest, MagnificationDialogRefusingBothKeepsBothAndSaysSoTwice) {
    answerMagnification("1e999", "nan");
    handleCommand(face(), 603, desktop);
    EXPECT_EQ(model().choices().displayMagnification, 1.5);
    EXPECT_EQ(model().choices().printMagnification, 1.2);
    ASSERT_EQ(desktop.messages.size(), 2u);
    EXPECT_NE(desktop.messages[0].text.find(sjis("表示倍率")), std::string::npos);
    EXPECT_NE(desktop.messages[1].text.find(sjis("印刷倍率")), std::string::npos);
}

// Cancel stores nothing and shows no message. The dialog still erases when it closes, then
// repaints by the rule, which in overlay means no erase.
TEST_F(ShellCommandsTest, MagnificationDialogCancelStoresNothingButRepaints) {
    model().setOverlayMode();
    desktop.dialogAnswers.push_back([](std::map<int, std::string>& edits) {
        edits[3000] = "3";
        edits[3001] = "4";
        return 0;
    });
    handleCommand(face(), 603, desktop);
    EXPECT_EQ(model().choices().displayMagnification, 1.5);
    EXPECT_EQ(model().choices().printMagnification, 1.2);
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_EQ(desktop.invalidations, (std::vector<bool>{true, false}));
}

// The print entry is stored as its absolute value, 0.75.
TEST_F(ShellCommandsTest, MagnificationDialogOkStoresBothFields) {
    answerMagnification("2.5", "-0.75");
    handleCommand(face(), 603, desktop);
    EXPECT_EQ(model().choices().displayMagnification, 2.5);
    EXPECT_EQ(model().choices().printMagnification, 0.75);
}

// At the bound, the 640-pixel-wide picture is exactly 16384 pixels wide. The bound itself and zero
// are storable, while the next double above the bound and NaN are not.
TEST(MagnificationLimits, BoundKeepsTheWidestPictureAt16384Pixels) {
    EXPECT_EQ(static_cast<int>(640 * kMaxMagnification), 16384);
    EXPECT_TRUE(isStorableMagnification(kMaxMagnification));
    EXPECT_TRUE(isStorableMagnification(0.0));
    EXPECT_FALSE(isStorableMagnification(std::nextafter(kMaxMagnification, 100.0)));
    EXPECT_FALSE(isStorableMagnification(std::numeric_limits<double>::quiet_NaN()));
}

}  // namespace
}  // namespace morvant::testing
