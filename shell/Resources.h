#pragma once
// The program's declarative resources: the menu "MENUCONTROL" and the dialog
// templates "DLG1".."DLG3", stored as JSON in resources/ and compiled into the
// program with Qt's resource system. Texts are UTF-8 there and kept exactly,
// trailing ASCII and ideographic blanks included.

#include <optional>
#include <vector>

#include <QRect>
#include <QString>

namespace morvant {

struct MenuItemResource {
    QString caption;
    int commandId = 0;
};

struct MenuPopupResource {
    QString caption;
    std::vector<MenuItemResource> items;  // in menu order
};

// The drop-downs of the menu resource `name` (matched without regard to case),
// in menu-bar order; empty when there is no such menu.
std::vector<MenuPopupResource> loadMenuResource(const QString& name);

enum class ControlKind { DefaultPushButton, PushButton, Label, Edit, GroupBox };

struct DialogControl {
    int id = 0;
    ControlKind kind = ControlKind::Label;
    QString text;
    QRect rect;            // dialog units, relative to the dialog's client area
    bool tabStop = false;  // WS_TABSTOP: reachable with the Tab key
};

struct DialogTemplate {
    QString caption;
    QString fontFace;      // the face the template names
    int fontPointSize = 0;
    QRect rect;            // dialog units; the position is relative to the owner's client area
    std::vector<DialogControl> controls;  // template order = tab order = z-order, top first
};

// The dialog template `name` (matched without regard to case), or no value.
std::optional<DialogTemplate> loadDialogTemplate(const QString& name);

}  // namespace morvant
