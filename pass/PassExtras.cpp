#include "pass/PassExtras.h"

namespace morvant {

void drawPassExtras(const PassExtras&, const Circuit&, Analysis, PassContext&) {}

}  // namespace morvant
