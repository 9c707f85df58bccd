#include "pass/LatchWarning.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "teaching/Latch.h"
#include "draw/Primitives.h"
#include "text/Catalogue.h"
#include "text/ShiftJis.h"

namespace morvant {
namespace {

// Cells of 5 x 10 logical units, as the annotations' labels.
constexpr double kTextFactor = 0.625;
constexpr int kCharWidth = 5;
constexpr int kLineHeight = 10;

// Bytes of the Shift-JIS character at `at`: two after a lead byte.
std::size_t charBytes(const std::string& sjis, std::size_t at) {
    const auto lead = static_cast<unsigned char>(sjis[at]);
    const bool twoBytes = (lead >= 0x81 && lead <= 0x9f) || (lead >= 0xe0 && lead <= 0xfc);
    return twoBytes && at + 1 < sjis.size() ? 2 : 1;
}

// Breaks `sjis` into lines of at most `maxBytes`, after a comma of its
// language ("、", ",") where one is near enough, else at a character's end
// (in English, after the last blank: words stay whole); lines after the first
// are indented.
std::vector<std::string> breakLine(std::string sjis, std::size_t maxBytes, Language language) {
    const std::string comma = toSjis(translate("、", language));
    const bool words = language == Language::English;
    std::vector<std::string> lines;
    while (sjis.size() > maxBytes && maxBytes > 4) {
        std::size_t cut = 0, lastComma = 0, lastBlank = 0;
        for (std::size_t at = 0; at < sjis.size();) {
            const std::size_t n = charBytes(sjis, at);
            if (at + n > maxBytes) break;
            at += n;
            cut = at;
            if (sjis.compare(at - n, n, comma) == 0) lastComma = at;
            if (words && sjis[at - 1] == ' ' && at - 1 > 2) lastBlank = at;
        }
        if (lastBlank > 0) cut = lastBlank;
        if (lastComma > maxBytes / 2) cut = lastComma;
        lines.push_back(sjis.substr(0, cut));
        // The blank after an English comma would widen the indent.
        if (cut == lastComma && cut < sjis.size() && sjis[cut] == ' ') ++cut;
        sjis = "  " + sjis.substr(cut);
    }
    lines.push_back(sjis);
    return lines;
}

// The room left of the legend's tag at the plot's top right [Shift-JIS bytes].
std::size_t roomBeside(const PlotViewport& v, const GraphDescriptor& d) {
    const int tagWidth = int(strnlen(d.legendTag, sizeof d.legendTag)) * 8;
    const int room = v.width - tagWidth - 20 - 24;
    return room > 0 ? std::size_t(room / kCharWidth) : 0;
}

struct WarningLine {
    std::string sjis;
    ColourSlot colour;
};

std::vector<WarningLine> warningLines(const std::vector<LatchingCurve>& curves, std::size_t maxBytes,
                                      Language language) {
    std::vector<WarningLine> lines;
    for (const LatchingCurve& c : curves)
        for (std::string& line : breakLine(toSjis(latchPictureLine(c, language)), maxBytes, language))
            lines.push_back({std::move(line), curveColour(c.curveIndex)});
    return lines;
}

LatchWarningBox boxFor(const std::vector<WarningLine>& lines, const PlotViewport& v, bool gainPlot) {
    LatchWarningBox box;
    if (lines.empty() || v.width <= 0 || v.height <= 0) return box;
    std::size_t longest = 0;
    for (const WarningLine& line : lines) longest = std::max(longest, line.sjis.size());
    box.shown = true;
    box.left = v.left + 3;
    box.right = std::min(v.left + v.width - 1, box.left + int(longest) * kCharWidth + 4);
    const int height = int(lines.size()) * kLineHeight + 3;
    // On a gain plot the midband peaks lie at the top; its bottom left holds
    // only the skirts of the lowest frequencies.
    box.top = gainPlot ? v.bottom - 3 - height : v.bottom - v.height + 3;
    box.bottom = box.top + height;
    return box;
}

std::vector<WarningLine> linesFor(const Circuit& circuit, const GraphKind& kind, const CurveState& state,
                                  Language language) {
    return warningLines(latchingCurves(circuit), roomBeside(firstViewport(state.viewports, kind), state.descriptor),
                        language);
}

}  // namespace

LatchWarningBox latchWarningBox(const Circuit& circuit, const GraphKind& kind, const CurveState& state,
                                Language language) {
    return boxFor(linesFor(circuit, kind, state, language), firstViewport(state.viewports, kind),
                  kind.panels[0].shows == Quantity::Gain);
}

void drawLatchWarning(const Circuit& circuit, const GraphKind& kind, CurveContext& pass) {
    const std::vector<WarningLine> lines = linesFor(circuit, kind, pass.state, pass.draw.language);
    const LatchWarningBox box = latchWarningBox(circuit, kind, pass.state, pass.draw.language);
    if (!box.shown) return;
    const DrawContext& dc = pass.draw;
    filledBox(dc, box.left, box.top, box.right, box.bottom, ColourSlot::White);
    penSegment(dc, box.left, box.top, box.right, box.top, ColourSlot::Black, 0, PenStyle::Solid);
    penSegment(dc, box.right, box.top, box.right, box.bottom, ColourSlot::Black, 0, PenStyle::Solid);
    penSegment(dc, box.right, box.bottom, box.left, box.bottom, ColourSlot::Black, 0, PenStyle::Solid);
    penSegment(dc, box.left, box.bottom, box.left, box.top, ColourSlot::Black, 0, PenStyle::Solid);
    for (std::size_t i = 0; i < lines.size(); ++i)
        drawText(dc, box.left + 2, box.top + 2 + int(i) * kLineHeight, lines[i].sjis, kTextFactor, kTextFactor,
                 lines[i].colour, 0);
}

}  // namespace morvant
