/*
 * Declares the desktop services over one MainWindow: each override (client size, beep, caption
 * flash, message boxes, dialogs, repaints, file dialogs, printing, wait cursor, closing) is
 * answered on the window given at construction.
 */
#pragma once
// The desktop services of the real window, on Qt Widgets.

#include "shell/DesktopServices.h"

namespace morvant {

class MainWindow;

class QtDesktopServices final : public DesktopServices {
public:
    explicit QtDesktopServices(MainWindow& window) : window_(window) {}

    ClientSize clientSize() const override;
    void beep() override;
    void flashCaption() override;
    void messageBox(std::string_view textSjis, std::string_view captionSjis, MessageIcon icon) override;
    int runDialog(std::string_view name, std::map<int, std::string>& edits) override;
    void invalidate(bool erase) override;
    std::optional<QString> openFileName(const FileDialogRequest& request) override;
    std::optional<QString> saveFileName(const FileDialogRequest& request) override;
    std::unique_ptr<PrintJob> startPrintJob(std::string_view documentName) override;
    void setWaitCursor(bool on) override;
    void closeMainWindow() override;

private:
    // Held by reference: the window must outlive this object, which cannot be rebound to another
    // window.
    MainWindow& window_;
};

}  // namespace morvant
