#pragma once
// A desktop for the shell's fuzz targets: dialogs answer from the fuzz input,
// message boxes are counted, and nothing else is ever shown.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shell/DesktopServices.h"

namespace morvant::fuzz {

class FuzzDesktop final : public DesktopServices {
public:
    // The dialog answer: OK with these edit texts, or Cancel.
    bool dialogOk = true;
    std::map<int, std::string> dialogEdits;
    // What the dialog showed when it opened.
    std::map<int, std::string> shownEdits;
    // The file either file dialog answers with; none cancels.
    std::optional<QString> fileAnswer;

    std::vector<std::string> messages;  // Shift-JIS texts of the message boxes
    int invalidations = 0;

    ClientSize clientSize() const override { return {960, 720}; }
    void beep() override {}
    void flashCaption() override {}
    void messageBox(std::string_view text, std::string_view, MessageIcon) override { messages.emplace_back(text); }
    int runDialog(std::string_view, std::map<int, std::string>& edits) override {
        shownEdits = edits;
        if (!dialogOk) return 0;
        for (const auto& [id, text] : dialogEdits) edits[id] = text;
        return 1;
    }
    void invalidate(bool) override { ++invalidations; }
    std::optional<QString> openFileName(const FileDialogRequest&) override { return fileAnswer; }
    std::optional<QString> saveFileName(const FileDialogRequest&) override { return fileAnswer; }
    std::unique_ptr<PrintJob> startPrintJob(std::string_view) override { return nullptr; }
    void setWaitCursor(bool) override {}
    void closeMainWindow() override {}
};

}  // namespace morvant::fuzz
