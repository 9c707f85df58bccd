// The magnification dialog "DLG3" with any typed texts: the two edit texts go
// through the command handler, the dialog and its text-to-number reading.
//
// Input: one flag byte (bit 0: Cancel instead of OK), then the display edit's
// text up to the first zero byte, then the print edit's text. An edit holds no
// zero byte, so the split loses nothing a user can type.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "FuzzDesktop.h"
#include "shell/Commands.h"
#include "shell/WindowState.h"

using namespace morvant;

namespace {

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (a != a && b != b); }

// What atof makes of the 49 bytes the dialog's buffer takes: the C library's
// own conversion (the fuzzer never changes the C locale).
double referenceReading(const std::string& text) {
    const std::string buffer = text.substr(0, 49);
    return std::fabs(std::strtod(buffer.c_str(), nullptr));
}

// One field after OK: either the entry stored, or the old value kept with a message.
int checkField(const std::string& text, double before, double after) {
    const double read = parseMagnification(text);
    FUZZ_CHECK(sameBits(read, referenceReading(text)));
    FUZZ_CHECK(!(read < 0.0));
    FUZZ_CHECK(isStorableMagnification(after));
    if (isStorableMagnification(read)) {
        FUZZ_CHECK(sameBits(after, read));
        // Opening the dialog again and pressing OK keeps a usable value.
        FUZZ_CHECK(isStorableMagnification(parseMagnification(formatMagnification(after))));
        return 0;
    }
    FUZZ_CHECK(sameBits(after, before));
    return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool cancel = (data[0] & 1) != 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t split = rest.find('\0');
    const std::string displayText = rest.substr(0, split);
    const std::string printText = split == std::string::npos ? std::string() : rest.substr(split + 1);

    AppModel model;  // as the program starts
    WindowFace face(model);
    const double displayBefore = model.choices().displayMagnification;
    const double printBefore = model.choices().printMagnification;

    fuzz::FuzzDesktop desktop;
    desktop.dialogOk = !cancel;
    desktop.dialogEdits[kEditDisplayMagnification] = displayText;
    desktop.dialogEdits[kEditPrintMagnification] = printText;
    handleCommand(face, kCmdMagnification, desktop);

    FUZZ_CHECK(desktop.shownEdits[kEditDisplayMagnification] == "1.5");
    FUZZ_CHECK(desktop.shownEdits[kEditPrintMagnification] == "1.2");
    FUZZ_CHECK(desktop.invalidations >= 1);  // the erasing repaint after every dialog
    if (cancel) {
        FUZZ_CHECK(desktop.messages.empty());
        FUZZ_CHECK(sameBits(model.choices().displayMagnification, displayBefore));
        FUZZ_CHECK(sameBits(model.choices().printMagnification, printBefore));
        return 0;
    }
    int refused = checkField(displayText, displayBefore, model.choices().displayMagnification);
    refused += checkField(printText, printBefore, model.choices().printMagnification);
    FUZZ_CHECK(desktop.messages.size() == static_cast<std::size_t>(refused));
    return 0;
}
