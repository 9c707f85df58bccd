#include "pass/PassExtras.h"

#include "pass/ChangedValuesNote.h"

namespace morvant {

void drawPassExtras(const PassExtras& extras, const Circuit& circuit, Analysis, PassContext& pass) {
    drawChangedValuesNote(extras.changedValuesNote, circuit, pass);
}

}  // namespace morvant
