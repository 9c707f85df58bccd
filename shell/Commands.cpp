#include "shell/Commands.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "text/CLocale.h"
#include "text/ShiftJis.h"
#include "shell/DataFile.h"
#include "shell/Printing.h"
#include "shell/WindowState.h"

namespace morvant {

namespace {

constexpr int kFlashesPerKey = 100;
constexpr std::size_t kEditBufferBytes = 50;  // 49 bytes of text and the terminator

// Print, exit, help and version leave the picture as it is: no repaint follows them.
bool commandRepaints(int id) {
    return id != kCmdPrint && id != kCmdExit && id != kCmdHelp && id != kCmdVersion;
}

// Redraw mode and "clear" erase before the repaint; overlay mode draws on top.
void repaintByRule(DesktopServices& desktop) {
    const WindowChoices& ds = mainWindowState.choices;
    desktop.invalidate(ds.redrawErases == 1 || ds.clearRequested == 1);
}

void setDrawMode(int redrawErases, int clearRequested) {
    mainWindowState.choices.redrawErases = redrawErases;
    mainWindowState.choices.clearRequested = clearRequested;
}

// Circuit and graph constants are fixed: their dialogs are shown and nothing is read.
void runInertDialog(std::string_view name, DesktopServices& desktop) {
    std::map<int, std::string> edits;
    desktop.runDialog(name, edits);
}

void runDialogCommand(int id, DesktopServices& desktop) {
    if (id == kCmdCircuitConstants) runInertDialog("DLG1", desktop);
    if (id == kCmdGraphConstants) runInertDialog("DLG2", desktop);
    if (id == kCmdMagnification) runMagnificationDialog(desktop);
    desktop.invalidate(true);
}

void showHelp(DesktopServices& desktop) {
    desktop.messageBox("", toSjis("回路と使い方の説明"), MessageIcon::None);
}

void showVersion(DesktopServices& desktop) {
    desktop.messageBox("Ver. 0.2,  1999.8", toSjis("電子回路シミュレーション"), MessageIcon::None);
}

// The effect of a command before the repaint rule runs.
void applyCommand(int id, DesktopServices& desktop) {
    switch (id) {
    case kCmdOpenData: openDataFile(desktop); break;
    case kCmdSaveData: saveDataFile(desktop); break;
    case kCmdPrint: printGraph(desktop); break;
    case kCmdExit: desktop.closeMainWindow(); break;
    case kCmdRedraw: setDrawMode(1, 0); break;
    case kCmdOverlay: setDrawMode(0, 0); break;
    case kCmdClear: mainWindowState.choices.clearRequested = 1; break;
    case kCmdDrawData: mainWindowState.choices.clearRequested = 0; break;
    case kCmdCircuitConstants:
    case kCmdGraphConstants:
    case kCmdMagnification: runDialogCommand(id, desktop); break;
    case kCmdHelp: showHelp(desktop); break;
    case kCmdVersion: showVersion(desktop); break;
    default:
        // The analysis commands choose; 301 and 501..503 are the repaint alone.
        if (std::optional<Analysis> analysis = analysisOfCommand(id)) mainWindowState.choices.analysis = *analysis;
        break;
    }
}

bool isKnownCommand(int id) {
    static constexpr int kIds[] = {101, 102, 103, 104, 201, 202, 203, 204, 301, 501, 502, 503, 601, 602, 603, 701, 702};
    for (int known : kIds) {
        if (known == id) return true;
    }
    return analysisOfCommand(id).has_value();
}

// Keys a/b/c set the display magnification; p/q/r set the print
// magnification and print at once.
void applyKey(char key, DesktopServices& desktop) {
    WindowChoices& ds = mainWindowState.choices;
    switch (key) {
    case 'a': case 'A': ds.displayMagnification = 1.0; break;
    case 'b': case 'B': ds.displayMagnification = 1.2; break;
    case 'c': case 'C': ds.displayMagnification = 1.5; break;
    case 'p': case 'P': ds.printMagnification = 1.2; printGraph(desktop); break;
    case 'q': case 'Q': ds.printMagnification = 1.0; printGraph(desktop); break;
    case 'r': case 'R': ds.printMagnification = 0.8; printGraph(desktop); break;
    default: break;
    }
}

// Stores one dialog entry into `target`, or explains why it is refused.
void storeMagnification(const std::string& text, double& target, const char* fieldName,
                        DesktopServices& desktop) {
    const double value = parseMagnification(text);
    if (isStorableMagnification(value)) {
        target = value;
        return;
    }
    const std::string message = std::string(fieldName) +
                                "の値が使えません。\n絶対値が 25.6 以下の数値を入力してください。\n" +
                                fieldName + "は元の値のままです。";
    desktop.messageBox(toSjis(message), toSjis("グラフ倍率の設定"), MessageIcon::Error);
}

}  // namespace

void handleCommand(int id, DesktopServices& desktop) {
    if (!isKnownCommand(id)) return;
    applyCommand(id, desktop);
    if (commandRepaints(id)) repaintByRule(desktop);
}

void handleChar(unsigned char byte, DesktopServices& desktop) {
    WindowChoices& ds = mainWindowState.choices;
    desktop.beep();
    for (int i = 0; i < kFlashesPerKey; ++i) desktop.flashCaption();
    ds.keyText[0] = static_cast<char>(byte);
    ds.keyText[1] = '\0';
    applyKey(ds.keyText[0], desktop);
    desktop.invalidate(true);
}

void runMagnificationDialog(DesktopServices& desktop) {
    WindowChoices& ds = mainWindowState.choices;
    std::map<int, std::string> edits{
        {kEditDisplayMagnification, formatMagnification(ds.displayMagnification)},
        {kEditPrintMagnification, formatMagnification(ds.printMagnification)},
    };
    if (desktop.runDialog("DLG3", edits) != 1) return;
    storeMagnification(edits[kEditDisplayMagnification], ds.displayMagnification, "表示倍率", desktop);
    storeMagnification(edits[kEditPrintMagnification], ds.printMagnification, "印刷倍率", desktop);
}

std::string formatMagnification(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

double parseMagnification(std::string_view text) {
    const std::string buffer(text.substr(0, kEditBufferBytes - 1));
    return std::fabs(strtodInCLocale(buffer.c_str(), nullptr));  // atof's reading, in the C locale
}

bool isStorableMagnification(double value) {
    return std::isfinite(value) && std::fabs(value) <= kMaxMagnification;
}

}  // namespace morvant
