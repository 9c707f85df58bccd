#include "draw/RecordingSurface.h"

#include "text/ShiftJis.h"

namespace morvant {

const std::string& RecordingSurface::utf8Text(std::string_view sjis) {
    auto found = texts_.find(sjis);
    if (found != texts_.end()) return found->second;
    if (texts_.size() >= 4096) texts_.clear();  // a program's texts are few; anything else is not kept
    return texts_.emplace(std::string(sjis), sjisToUtf8(sjis)).first->second;
}

void RecordingSurface::textOut(Point at, std::string_view sjis) {
    ops_.emplace_back(TextOp{at, utf8Text(sjis), font_.height, font_.width, font_.angle / 10, textColour_, align_});
}

}  // namespace morvant
