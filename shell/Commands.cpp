/*
 * Routes menu command numbers and key presses to model changes, dialogs and printing, then asks
 * DesktopServices to repaint. handleCommand ignores unknown numbers, applies the command, and
 * repaints by the model's erase rule unless the command leaves the picture alone. handleChar
 * beeps, flashes the caption, echoes the key, applies it, and always repaints with erasing. The
 * magnification dialog is seeded from the model's current values; each entry is then parsed and
 * either stored or refused on its own.
 */
#include "shell/Commands.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "text/CLocale.h"
#include "text/ShiftJis.h"
#include "shell/DataFile.h"
#include "shell/Printing.h"
#include "shell/WindowTexts.h"
#include "text/DoubleChars.h"

namespace morvant {

namespace {

constexpr int kFlashesPerKey = 100;
// parseMagnification reads at most the 49 text bytes such a buffer could hold.
constexpr std::size_t kEditBufferBytes = 50;  // 49 bytes of text and the terminator

// Print, exit, help and version leave the picture as it is: no repaint follows them.
bool commandRepaints(int id) {
    return id != kCmdPrint && id != kCmdExit && id != kCmdHelp && id != kCmdVersion;
}

// Redraw mode and "clear" erase before the repaint; overlay mode draws on top.
void repaintByRule(const AppModel& model, DesktopServices& desktop) { desktop.invalidate(model.repaintErases()); }

// Circuit and graph constants are fixed: their dialogs are shown and nothing is read.
void runInertDialog(std::string_view name, DesktopServices& desktop) {
    // Shown with no entries, and nothing is read back from it.
    std::map<int, std::string> edits;
    desktop.runDialog(name, edits);
}

void runDialogCommand(AppModel& model, int id, DesktopServices& desktop) {
    if (id == kCmdCircuitConstants) runInertDialog("DLG1", desktop);
    if (id == kCmdGraphConstants) runInertDialog("DLG2", desktop);
    if (id == kCmdMagnification) runMagnificationDialog(model, desktop);
    // Every dialog command ends with an erasing repaint; handleCommand then still applies its own
    // repaint rule.
    desktop.invalidate(true);
}

void showHelp(DesktopServices& desktop) {
    desktop.messageBox("", toSjis(windowText(kDialogTexts, QStringLiteral("回路と使い方の説明")).toStdString()),
                       MessageIcon::None);
}

void showVersion(DesktopServices& desktop) {
    desktop.messageBox("Ver. 0.2,  1999.8",
                       toSjis(windowText(kDialogTexts, QStringLiteral("電子回路シミュレーション")).toStdString()),
                       MessageIcon::None);
}

// The effect of a command before the repaint rule runs.
void applyCommand(WindowFace& face, int id, DesktopServices& desktop) {
    AppModel& model = face.model;
    switch (id) {
    case kCmdOpenData: openDataFile(desktop); break;
    case kCmdSaveData: saveDataFile(desktop); break;
    case kCmdPrint: printGraph(face, desktop); break;
    case kCmdExit: desktop.closeMainWindow(); break;
    case kCmdRedraw: model.setRedrawMode(); break;
    case kCmdOverlay: model.setOverlayMode(); break;
    case kCmdClear: model.requestClear(); break;
    case kCmdDrawData: model.drawData(); break;
    case kCmdCircuitConstants:
    case kCmdGraphConstants:
    case kCmdMagnification: runDialogCommand(model, id, desktop); break;
    case kCmdHelp: showHelp(desktop); break;
    case kCmdVersion: showVersion(desktop); break;
    default:
        // The analysis commands choose; 301 and 501..503 are the repaint alone.
        if (std::optional<Analysis> analysis = analysisOfCommand(id)) model.setAnalysis(*analysis);
        break;
    }
}

bool isKnownCommand(int id) {
    // A number outside this list that is also not an analysis command makes handleCommand return
    // with no effect and no repaint.
    static constexpr int kIds[] = {101, 102, 103, 104, 201, 202, 203, 204, 301, 501, 502, 503, 601, 602, 603, 701, 702};
    for (int known : kIds) {
        if (known == id) return true;
    }
    return analysisOfCommand(id).has_value();
}

// Keys a/b/c set the display magnification; p/q/r set the print
// magnification and print at once.
void applyKey(WindowFace& face, char key, DesktopServices& desktop) {
    AppModel& model = face.model;
    switch (key) {
    case 'a': case 'A': model.setDisplayMagnification(1.0); break;
    case 'b': case 'B': model.setDisplayMagnification(1.2); break;
    case 'c': case 'C': model.setDisplayMagnification(1.5); break;
    case 'p': case 'P': model.setPrintMagnification(1.2); printGraph(face, desktop); break;
    case 'q': case 'Q': model.setPrintMagnification(1.0); printGraph(face, desktop); break;
    case 'r': case 'R': model.setPrintMagnification(0.8); printGraph(face, desktop); break;
    default: break;
    }
}

// Stores one dialog entry with `store`, or explains why it is refused.
template <typename Store>
void storeMagnification(const std::string& text, Store store, const char* fieldName, DesktopServices& desktop) {
    // A refused entry leaves the model's field as it was; the message names the field through
    // windowText.
    const double value = parseMagnification(text);
    if (isStorableMagnification(value)) {
        store(value);
        return;
    }
    const QString message =
        windowText(kDialogTexts, QStringLiteral("%1の値が使えません。\n絶対値が 25.6 以下の数値を入力してください。\n"
                                                "%1は元の値のままです。"))
            .arg(windowText(kDialogTexts, QString::fromUtf8(fieldName)));
    desktop.messageBox(toSjis(message.toStdString()),
                       toSjis(windowText(kDialogTexts, QStringLiteral("グラフ倍率の設定")).toStdString()),
                       MessageIcon::Error);
}

}  // namespace

void handleCommand(WindowFace& face, int id, DesktopServices& desktop) {
    if (!isKnownCommand(id)) return;
    applyCommand(face, id, desktop);
    if (commandRepaints(id)) repaintByRule(face.model, desktop);
}

void handleChar(WindowFace& face, unsigned char byte, DesktopServices& desktop) {
    // Every byte beeps and flashes, including bytes applyKey ignores.
    desktop.beep();
    for (int i = 0; i < kFlashesPerKey; ++i) desktop.flashCaption();
    // The echo is stored before applyKey runs, so a print started by p, q or r already sees it.
    face.model.setKeyEcho(static_cast<char>(byte));
    applyKey(face, static_cast<char>(byte), desktop);
    desktop.invalidate(true);
}

void runMagnificationDialog(AppModel& model, DesktopServices& desktop) {
    const PassChoices& ds = model.choices();
    std::map<int, std::string> edits{
        {kEditDisplayMagnification, formatMagnification(ds.displayMagnification)},
        {kEditPrintMagnification, formatMagnification(ds.printMagnification)},
    };
    // Any result other than 1 changes nothing. After that, each field stands alone: a valid
    // display value is stored even when the print value is refused, and two refusals give two
    // message boxes.
    if (desktop.runDialog("DLG3", edits) != 1) return;
    storeMagnification(
        edits[kEditDisplayMagnification], [&model](double m) { model.setDisplayMagnification(m); }, "表示倍率", desktop);
    storeMagnification(
        edits[kEditPrintMagnification], [&model](double m) { model.setPrintMagnification(m); }, "印刷倍率", desktop);
}

std::string formatMagnification(double value) {
    char buffer[32];
    // General format with six significant digits: 1.23456789 becomes "1.23457".
    const auto result = toChars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

double parseMagnification(std::string_view text) {
    // fabs stores a sign-less value, so "-1.5" becomes 1.5. Text with no number reads as 0, which
    // isStorableMagnification accepts.
    const std::string buffer(text.substr(0, kEditBufferBytes - 1));
    return std::fabs(strtodInCLocale(buffer.c_str(), nullptr));  // atof's reading, in the C locale
}

bool isStorableMagnification(double value) {
    // Inf and NaN are refused; the bound is inclusive, so kMaxMagnification itself is stored.
    return std::isfinite(value) && std::fabs(value) <= kMaxMagnification;
}

}  // namespace morvant
