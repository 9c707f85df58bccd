#pragma once
// The user's side of the main window: menu commands, typed keys and the
// magnification dialog, as plain code forwarding to the model and the desktop
// services, so that all of it runs headless under a fake desktop.

#include <string>
#include <string_view>

#include "shell/DesktopServices.h"
#include "shell/WindowState.h"

namespace morvant {

// Menu command ids, as the menu resource "MENUCONTROL" carries them.
enum CommandId : int {
    kCmdOpenData = 101,
    kCmdSaveData = 102,
    kCmdPrint = 103,
    kCmdExit = 104,
    kCmdRedraw = 201,
    kCmdOverlay = 202,
    kCmdClear = 203,
    kCmdDrawData = 204,
    kCmdSeriesFeedback = 301,
    kCmdGainPhase = 401,
    kCmdGain = 402,
    kCmdPhase = 403,
    kCmdLocus = 404,
    kCmdStepUp = 501,
    kCmdStepDown = 502,
    kCmdStepReset = 503,
    kCmdCircuitConstants = 601,
    kCmdGraphConstants = 602,
    kCmdMagnification = 603,
    kCmdHelp = 701,
    kCmdVersion = 702,
};

// Edit control ids of the magnification dialog "DLG3".
inline constexpr int kEditDisplayMagnification = 3000;
inline constexpr int kEditPrintMagnification = 3001;

// Largest magnification the dialog accepts. At 25.6 the 640-unit logical width
// maps to 16384 device pixels (and a 1200 dpi printer page to about 200000
// dots), which keeps every device coordinate and pen width far inside int and
// the painter's fixed-point range; anything larger only shows a clipped corner
// of the graph anyway.
inline constexpr double kMaxMagnification = 25.6;

// Runs menu command `id`. Unknown ids are ignored. Every command except print,
// exit, help and version ends with a repaint of the whole client area, erasing
// first in redraw mode or after "clear".
void handleCommand(WindowFace& face, int id, DesktopServices& desktop);

// Runs one typed character byte: beep, 100 caption flashes, key echo, the
// magnification and print keys, then an erasing repaint. A double-byte
// character arrives as two calls.
void handleChar(WindowFace& face, unsigned char byte, DesktopServices& desktop);

// The magnification dialog "DLG3": shows both magnifications with "%g" and on
// OK stores the absolute value of each entry. An entry that is not finite or
// exceeds kMaxMagnification is refused with a message; that magnification keeps
// its old value.
void runMagnificationDialog(AppModel& model, DesktopServices& desktop);

// A magnification as "%g" writes it in the C locale ("1.5", "1e+20").
std::string formatMagnification(double value);

// The dialog's reading of an edit text: at most 49 bytes, converted like atof
// in the C locale (leading blanks skipped, longest numeric prefix, 0 when there
// is none), then the absolute value.
double parseMagnification(std::string_view text);

// True for what the dialog stores: finite and at most kMaxMagnification.
bool isStorableMagnification(double value);

}  // namespace morvant
