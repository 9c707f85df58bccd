#pragma once
// Modal dialogs built from the templates of the resources: dialog units turned
// into pixels with the dialog font's base units, controls in template order
// (which is also the tab order and the stacking order, first on top).

#include <map>
#include <memory>
#include <string>

#include <QDialog>
#include <QFont>
#include <QRect>

#include "shell/Resources.h"

namespace morvant {

// The dialog font's base units: the average width of "A".."Z" "a".."z" rounded
// to whole pixels, and the character cell height.
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};

// a * b / c rounded to the nearest integer, halves away from zero, computed
// without overflow (the platform's MulDiv). 0 when c is 0.
int mulDiv(int a, int b, int c);

DialogBaseUnits dialogBaseUnits(const QFont& font);

// x and width scale by base.x / 4, y and height by base.y / 8, each rounded on its own.
QRect dialogUnitsToPixels(const QRect& dialogUnits, DialogBaseUnits base);

// The template's font at `dpiY`: IPA P Gothic standing in for "ＭＳ Ｐゴシック",
// with the em height the platform gives a point size (pt * dpi / 72, rounded).
QFont dialogFont(const DialogTemplate& dialogTemplate, int dpiY);

// The dialog with its controls, not yet shown. OK (id 1) accepts, Cancel (id 2),
// the close box and Escape reject; Enter presses the default button. Its
// position is relative to `ownerClient`'s top-left corner, as the platform
// places a dialog relative to its owner's client area.
std::unique_ptr<QDialog> buildDialog(const DialogTemplate& dialogTemplate, QWidget* ownerClient);

// The control with the template id `id`, or null.
QWidget* dialogControl(const QDialog& dialog, int id);

// Edit texts in and out of a built dialog, Shift-JIS on our side.
void setEditTexts(QDialog& dialog, const std::map<int, std::string>& editsSjis);
void readEditTexts(const QDialog& dialog, std::map<int, std::string>& editsSjis);

// Runs the dialog template `name` modally: the edits named in `editsSjis` are
// filled in first and every edit is read back on OK. Returns 1 for OK, 0 for
// Cancel, and 0 when the template does not exist.
int runTemplateDialog(const QString& name, std::map<int, std::string>& editsSjis, QWidget* ownerClient);

}  // namespace morvant
