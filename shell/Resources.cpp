/*
 * Reads the menu and the dialog templates from JSON files in Qt's resource system into plain
 * structs. Each reader turns one JSON object into its struct; a missing key or a wrong type falls
 * to Qt's defaults (empty string, zero, empty array) rather than an error. loadMenuResource reads
 * the one menu object and answers only when its name matches; loadDialogTemplate searches the
 * "dialogs" object for a key matching the name.
 */
#include "shell/Resources.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace morvant {

namespace {

QJsonObject readResourceObject(const QString& path) {
    QFile file(path);
    // An unreadable file gives an empty object, which the loaders then see as no menu or no
    // dialogs.
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Malformed JSON or a top-level array also gives an empty object, since
    // QJsonDocument::object() returns one for anything but an object.
    return QJsonDocument::fromJson(file.readAll()).object();
}

QRect readRect(const QJsonValue& value) {
    const QJsonArray r = value.toArray();
    // Order is x, y, width, height: [7, 14, 50, 12] gives a 50 by 12 rectangle at (7, 14). Absent
    // entries read as 0.
    return QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
}

bool hasStyle(const QJsonObject& object, const QString& style) {
    return object.value("style").toArray().contains(style);
}

ControlKind readKind(const QString& kind) {
    if (kind == "defpushbutton") return ControlKind::DefaultPushButton;
    if (kind == "pushbutton") return ControlKind::PushButton;
    if (kind == "edit") return ControlKind::Edit;
    if (kind == "groupbox") return ControlKind::GroupBox;
    // Any kind not listed, an empty one included, becomes a label.
    return ControlKind::Label;
}

DialogControl readControl(const QJsonObject& object) {
    DialogControl control;
    control.id = object.value("id").toInt();
    control.kind = readKind(object.value("kind").toString());
    control.text = object.value("text").toString();
    control.rect = readRect(object.value("rect"));
    control.tabStop = hasStyle(object, "WS_TABSTOP");
    return control;
}

DialogTemplate readDialog(const QJsonObject& object) {
    DialogTemplate dialog;
    dialog.caption = object.value("caption").toString();
    const QJsonObject font = object.value("font").toObject();
    dialog.fontFace = font.value("face").toString();
    dialog.fontPointSize = font.value("pointSize").toInt();
    dialog.rect = readRect(object.value("rect"));
    for (const QJsonValue& control : object.value("controls").toArray()) {
        dialog.controls.push_back(readControl(control.toObject()));
    }
    return dialog;
}

MenuPopupResource readPopup(const QJsonObject& object) {
    MenuPopupResource popup{object.value("caption").toString(), {}};
    for (const QJsonValue& item : object.value("items").toArray()) {
        const QJsonObject o = item.toObject();
        popup.items.push_back({o.value("caption").toString(), o.value("id").toInt()});
    }
    return popup;
}

}  // namespace

std::vector<MenuPopupResource> loadMenuResource(const QString& name) {
    const QJsonObject menu = readResourceObject(":/morvant/menu.json");
    // Only one menu is stored; a name other than its "name" (case aside) gives no popups.
    if (menu.value("name").toString().compare(name, Qt::CaseInsensitive) != 0) return {};
    std::vector<MenuPopupResource> popups;
    for (const QJsonValue& popup : menu.value("popups").toArray()) {
        popups.push_back(readPopup(popup.toObject()));
    }
    return popups;
}

std::optional<DialogTemplate> loadDialogTemplate(const QString& name) {
    const QJsonObject dialogs = readResourceObject(":/morvant/dialogs.json").value("dialogs").toObject();
    // The first key equal to `name` without regard to case wins, in the object's key order.
    for (auto it = dialogs.begin(); it != dialogs.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return readDialog(it.value().toObject());
    }
    return std::nullopt;
}

}  // namespace morvant
