#pragma once
// What the shell needs of the window manager and the common dialogs. The Qt
// implementation lives in QtDesktopServices; tests use a scripted fake, so the
// command, key, dialog, data-file and print logic runs headless.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QString>

#include "draw/DrawContext.h"

namespace morvant {

enum class MessageIcon { None, Error, Information };

// A file dialog request: title, filter ("Data (*.dat);;*.* (*.*)") and default suffix.
struct FileDialogRequest {
    QString title;
    QString filter;
    QString defaultSuffix;
    bool forSaving = false;  // saving asks before overwriting
};

// One print job, open on one page; ending it (destruction) ends the page and the document.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    virtual Surface& surface() = 0;  // no mapping set: one unit per printer dot
    virtual int dpiX() const = 0;    // printer dots per logical inch
    virtual int dpiY() const = 0;
};

class DesktopServices : public WindowLink {
public:
    // Modal message box owned by the main window; texts are Shift-JIS bytes.
    virtual void messageBox(std::string_view textSjis, std::string_view captionSjis, MessageIcon icon) = 0;
    // Modal dialog from the template `name` ("DLG1".."DLG3"). `edits` maps edit
    // control ids to their texts (Shift-JIS): filled in before, read back on OK.
    // Returns 1 for OK, 0 for Cancel.
    virtual int runDialog(std::string_view name, std::map<int, std::string>& edits) = 0;
    // Asks the window to repaint all of its client area, erasing first or not.
    virtual void invalidate(bool erase) = 0;
    // File dialogs; no value when the user cancels or the dialog fails.
    virtual std::optional<QString> openFileName(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFileName(const FileDialogRequest& request) = 0;
    // The print dialog; on OK a job named `documentName` with its first page
    // started, null when cancelled.
    virtual std::unique_ptr<PrintJob> startPrintJob(std::string_view documentName) = 0;
    virtual void setWaitCursor(bool on) = 0;
    // Closes the main window, ending the program.
    virtual void closeMainWindow() = 0;
};

}  // namespace morvant
