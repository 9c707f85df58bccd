#include "pass/ChangedValuesNote.h"

#include <string>
#include <vector>

#include "draw/Primitives.h"
#include "text/ShiftJis.h"

namespace morvant {
namespace {

// The band under the print hint and the date is empty in every analysis.
constexpr int kLeft = 8;
constexpr int kTop = 432;
constexpr int kLineHeight = 14;
constexpr int kMaxLines = 3;
constexpr double kTextFactor = 0.75;                             // cells of 6 x 12 logical units
constexpr std::size_t kMaxLineBytes = (640 - 2 * kLeft) / 6;    // Shift-JIS bytes in one line

// Splits after ", " so that no line is longer than the band; a single item
// longer than a line is cut. The last line ends in "..." when items are left.
std::vector<std::string> wrapNote(const std::string& sjis) {
    std::vector<std::string> lines(1);
    std::size_t at = 0;
    while (at < sjis.size()) {
        std::size_t comma = sjis.find(", ", at);
        std::size_t end = comma == std::string::npos ? sjis.size() : comma + 2;
        std::string item = sjis.substr(at, end - at);
        if (!lines.back().empty() && lines.back().size() + item.size() > kMaxLineBytes) {
            if (int(lines.size()) == kMaxLines) {
                lines.back() += "...";
                break;
            }
            lines.emplace_back();
        }
        lines.back() += item.substr(0, kMaxLineBytes);
        at = end;
    }
    return lines;
}

}  // namespace

void drawChangedValuesNote(std::string_view noteUtf8, const Circuit& circuit, PassContext& pass) {
    if (noteUtf8.empty() || circuit == designCircuit()) return;
    const std::vector<std::string> lines = wrapNote(toSjis(noteUtf8));
    for (std::size_t i = 0; i < lines.size(); ++i)
        drawText(pass.draw, kLeft, kTop + int(i) * kLineHeight, lines[i], kTextFactor, kTextFactor, ColourSlot::Black, 0);
}

}  // namespace morvant
