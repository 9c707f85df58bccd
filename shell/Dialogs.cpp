/*
 * Builds modal dialogs from resource templates and moves Shift-JIS edit texts in and out of them.
 * runTemplateDialog loads a template, and buildDialog sizes a font to the owner's DPI and derives
 * base units from it. addControls then creates each control, tags it with its template id and
 * places it in pixels. placeDialog fixes the dialog's size and position. The "controlId" property
 * is the only link between template ids and widgets: setEditTexts, dialogControl and readEditTexts
 * all look controls up through it, so they work only on dialogs made by buildDialog.
 */
#include "shell/Dialogs.h"

#include <cstdint>
#include <cstdlib>

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "shell/WindowTexts.h"
#include "text/ShiftJis.h"

namespace morvant {

namespace {

// Set on every control by addControls; lookups compare it with toInt(), so a direct child lacking
// the property reads as id 0.
constexpr const char* kControlIdProperty = "controlId";

// Faces tried in order for the template's proportional Gothic.
const QStringList kDialogFaces = {"IPAPGothic", "IPA Pゴシック", "IPAGothic", "Noto Sans CJK JP"};

QPushButton* makeButton(const DialogControl& control, QDialog* dialog) {
    auto* button = new QPushButton(dialog);
    setWindowText(*button, kDialogTexts, control.text);
    const bool isDefault = control.kind == ControlKind::DefaultPushButton;
    button->setDefault(isDefault);
    // A button outside the tab order can still be clicked, and takes the focus then.
    button->setFocusPolicy(control.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    const int id = control.id;
    // Only id 1 accepts. Every other button rejects, whatever its id, so a template button that is
    // neither OK nor Cancel also closes the dialog as Cancel.
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, id] {
        if (id == 1) dialog->accept();
        else dialog->reject();
    });
    return button;
}

QLabel* makeLabel(const DialogControl& control, QDialog* dialog) {
    auto* label = new QLabel(dialog);
    label->setTextFormat(Qt::PlainText);
    setWindowText(*label, kDialogTexts, control.text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);  // left-aligned static text wraps within its rectangle
    return label;
}

QLineEdit* makeEdit(const DialogControl& control, QDialog* dialog) {
    auto* edit = new QLineEdit(control.text, dialog);
    edit->setFocusPolicy(Qt::StrongFocus);
    return edit;
}

// A group box is only a frame: clicks inside it reach whatever lies beneath,
// also a control listed after it (and so stacked below it).
QGroupBox* makeGroupBox(const DialogControl& control, QDialog* dialog) {
    auto* box = new QGroupBox(dialog);
    setWindowText(*box, kDialogTexts, control.text);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    return box;
}

// Label and any kind not named in the switch fall out of it and become a static text label.
QWidget* makeControl(const DialogControl& control, QDialog* dialog) {
    switch (control.kind) {
    case ControlKind::DefaultPushButton:
    case ControlKind::PushButton: return makeButton(control, dialog);
    case ControlKind::Edit: return makeEdit(control, dialog);
    case ControlKind::GroupBox: return makeGroupBox(control, dialog);
    case ControlKind::Label: break;
    }
    return makeLabel(control, dialog);
}

// Tab order follows the template among the controls that take the Tab key.
void chainTabOrder(const std::vector<QWidget*>& tabStops) {
    for (std::size_t i = 1; i < tabStops.size(); ++i) QWidget::setTabOrder(tabStops[i - 1], tabStops[i]);
}

void addControls(const DialogTemplate& dialogTemplate, DialogBaseUnits base, QDialog* dialog) {
    std::vector<QWidget*> tabStops;
    for (const DialogControl& control : dialogTemplate.controls) {
        QWidget* widget = makeControl(control, dialog);
        widget->setProperty(kControlIdProperty, control.id);
        // Each rectangle is converted on its own with the dialog's base units, so positions and
        // sizes round independently.
        widget->setGeometry(dialogUnitsToPixels(control.rect, base));
        // Each control goes below the ones before it, so the first one is on top.
        widget->lower();
        if (control.tabStop) tabStops.push_back(widget);
    }
    chainTabOrder(tabStops);
}

void placeDialog(QDialog* dialog, const QRect& pixels, QWidget* ownerClient) {
    dialog->setFixedSize(pixels.size());
    // Without an owner, the template rectangle is taken as screen coordinates from the origin.
    const QPoint origin = ownerClient ? ownerClient->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    dialog->move(origin + pixels.topLeft());
}

}  // namespace

// Worked example: mulDiv(7, 3, 2) has product 21 and half 1, giving (21 + 1) / 2 = 11. The exact
// result is 10.5, rounded away from zero; mulDiv(-7, 3, 2) gives -11 the same way.
int mulDiv(int a, int b, int c) {
    if (c == 0) return 0;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t half = std::llabs(c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t magnitude = (std::llabs(product) + half) / std::llabs(c);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

DialogBaseUnits dialogBaseUnits(const QFont& font) {
    static const QString kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const QFontMetrics metrics(font);
    const int letters = static_cast<int>(kLetters.size());
    // Average letter width rounded to nearest: a total advance of 390 over 52 letters gives (390 +
    // 26) / 52 = 8, where 7.5 is exact.
    return {(metrics.horizontalAdvance(kLetters) + letters / 2) / letters, metrics.height()};
}

QRect dialogUnitsToPixels(const QRect& dialogUnits, DialogBaseUnits base) {
    // Example with base units 8 by 16: a template x of 10 becomes mulDiv(10, 8, 4) = 20 pixels,
    // and a y of 5 becomes mulDiv(5, 16, 8) = 10.
    return QRect(mulDiv(dialogUnits.x(), base.x, 4), mulDiv(dialogUnits.y(), base.y, 8),
                 mulDiv(dialogUnits.width(), base.x, 4), mulDiv(dialogUnits.height(), base.y, 8));
}

QFont dialogFont(const DialogTemplate& dialogTemplate, int dpiY) {
    QFont font;
    font.setFamilies(kDialogFaces);
    // Example: a 10-point template at 96 DPI gives mulDiv(10, 96, 72) = 13 pixels (exactly 13.33).
    font.setPixelSize(mulDiv(dialogTemplate.fontPointSize, dpiY, 72));
    return font;
}

std::unique_ptr<QDialog> buildDialog(const DialogTemplate& dialogTemplate, QWidget* ownerClient) {
    // The dialog is parented to the client's top-level window, so it is modal over it and centred
    // nowhere by itself; placeDialog sets its position.
    QWidget* owner = ownerClient ? ownerClient->window() : nullptr;
    auto dialog = std::make_unique<QDialog>(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowText(*dialog, kDialogTexts, dialogTemplate.caption);
    // Uses the owner's DPI when there is one, so the font matches the window it belongs to.
    const int dpiY = owner ? owner->logicalDpiY() : dialog->logicalDpiY();
    const QFont font = dialogFont(dialogTemplate, dpiY);
    dialog->setFont(font);
    const DialogBaseUnits base = dialogBaseUnits(font);
    addControls(dialogTemplate, base, dialog.get());
    // Base units come from the same font set on the dialog, so control sizes follow the text they
    // hold.
    placeDialog(dialog.get(), dialogUnitsToPixels(dialogTemplate.rect, base), ownerClient);
    // No control has the focus at first: Tab reaches the first tab stop, Enter the default button.
    dialog->setFocusPolicy(Qt::ClickFocus);
    dialog->setFocus();
    return dialog;
}

QWidget* dialogControl(const QDialog& dialog, int id) {
    // Only direct children are searched; the first one whose id matches wins.
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->property(kControlIdProperty).toInt() == id) return child;
    }
    return nullptr;
}

void setEditTexts(QDialog& dialog, const std::map<int, std::string>& editsSjis) {
    for (const auto& [id, text] : editsSjis) {
        // An id that names no control, or names a non-edit control, is skipped without notice.
        if (auto* edit = qobject_cast<QLineEdit*>(dialogControl(dialog, id))) {
            edit->setText(QString::fromStdString(sjisToUtf8(text)));
        }
    }
}

void readEditTexts(const QDialog& dialog, std::map<int, std::string>& editsSjis) {
    // Every edit is written back, including ones the caller did not put in the map; entries for
    // them are added.
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        const int id = edit->property(kControlIdProperty).toInt();
        editsSjis[id] = toSjis(edit->text().toStdString());
    }
}

int runTemplateDialog(const QString& name, std::map<int, std::string>& editsSjis, QWidget* ownerClient) {
    const std::optional<DialogTemplate> dialogTemplate = loadDialogTemplate(name);
    // A missing template behaves like Cancel and leaves the map unchanged.
    if (!dialogTemplate) return 0;
    const std::unique_ptr<QDialog> dialog = buildDialog(*dialogTemplate, ownerClient);
    setEditTexts(*dialog, editsSjis);
    // On Cancel or close, the caller's map keeps the texts it passed in.
    if (dialog->exec() != QDialog::Accepted) return 0;
    readEditTexts(*dialog, editsSjis);
    return 1;
}

}  // namespace morvant
