#pragma once
// A scripted stand-in for the desktop: it records what the shell asks of it and
// answers dialogs from queues that a test fills beforehand.

#include <deque>
#include <functional>
#include <vector>

#include "draw/RecordingSurface.h"
#include "shell/DesktopServices.h"

namespace morvant::testing {

struct ShownMessage {
    std::string text;     // Shift-JIS
    std::string caption;  // Shift-JIS
    MessageIcon icon;
};

// A print job that records onto a RecordingSurface at a fixed resolution.
class RecordingPrintJob final : public PrintJob {
public:
    RecordingPrintJob(int dpi, RecordingSurface* target) : RecordingPrintJob(dpi, dpi, target) {}
    RecordingPrintJob(int dpiX, int dpiY, RecordingSurface* target) : dpiX_(dpiX), dpiY_(dpiY), target_(target) {}
    Surface& surface() override { return *target_; }
    int dpiX() const override { return dpiX_; }
    int dpiY() const override { return dpiY_; }

private:
    int dpiX_;
    int dpiY_;
    RecordingSurface* target_;
};

class FakeDesktopServices final : public DesktopServices {
public:
    // What the desktop was asked to do.
    std::vector<ShownMessage> messages;
    std::vector<bool> invalidations;  // erase flag of each invalidation
    std::vector<std::string> dialogsRun;
    std::vector<FileDialogRequest> fileRequests;
    std::vector<std::string> printJobNames;
    int beeps = 0;
    int flashes = 0;
    int waitCursorOn = 0;
    int waitCursorOff = 0;
    bool closed = false;
    ClientSize size{944, 678};

    // Scripted answers, taken front first. An empty queue cancels.
    std::deque<std::optional<QString>> fileAnswers;
    // Each dialog answer edits the texts and returns 1 (OK) or 0 (Cancel).
    std::deque<std::function<int(std::map<int, std::string>&)>> dialogAnswers;
    // Print dialog: a factory for the job, or null to cancel.
    std::deque<std::function<std::unique_ptr<PrintJob>()>> printAnswers;

    ClientSize clientSize() const override { return size; }
    void beep() override { ++beeps; }
    void flashCaption() override { ++flashes; }
    void messageBox(std::string_view text, std::string_view caption, MessageIcon icon) override {
        messages.push_back({std::string(text), std::string(caption), icon});
    }
    int runDialog(std::string_view name, std::map<int, std::string>& edits) override {
        dialogsRun.emplace_back(name);
        if (dialogAnswers.empty()) return 0;
        auto answer = std::move(dialogAnswers.front());
        dialogAnswers.pop_front();
        return answer(edits);
    }
    void invalidate(bool erase) override { invalidations.push_back(erase); }
    std::optional<QString> openFileName(const FileDialogRequest& request) override { return nextFile(request); }
    std::optional<QString> saveFileName(const FileDialogRequest& request) override { return nextFile(request); }
    std::unique_ptr<PrintJob> startPrintJob(std::string_view documentName) override {
        printJobNames.emplace_back(documentName);
        if (printAnswers.empty()) return nullptr;
        auto answer = std::move(printAnswers.front());
        printAnswers.pop_front();
        return answer ? answer() : nullptr;
    }
    void setWaitCursor(bool on) override { ++(on ? waitCursorOn : waitCursorOff); }
    void closeMainWindow() override { closed = true; }

private:
    std::optional<QString> nextFile(const FileDialogRequest& request) {
        fileRequests.push_back(request);
        // The QString is copied out, not the optional: GCC 12 warns falsely
        // (maybe-uninitialized) about copying an optional<QString> here.
        if (fileAnswers.empty() || !fileAnswers.front()) {
            if (!fileAnswers.empty()) fileAnswers.pop_front();
            return std::nullopt;
        }
        QString answer = *fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
};

}  // namespace morvant::testing
