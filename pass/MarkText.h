#pragma once
// What the annotations and the readout drawn over a graph share: small text
// (5 x 10 logical units a character), numbers with prefix letters and signs,
// and whether a logical point lies over a plot area.

#include <string>
#include <vector>

#include "draw/PlotViewport.h"

namespace morvant {

// Small text: 5 x 10 logical units a character, so that six curves' labels
// fit the free column right of the plots.
inline constexpr double kSmallWidth = 0.625;
inline constexpr double kSmallHeight = 0.625;
inline constexpr int kSmallCharWidth = 5;
inline constexpr int kSmallLineHeight = 10;

// `utf8` in small text at (x, y), top left, drawn in Shift-JIS.
void smallText(const DrawContext& dc, int x, int y, const std::string& utf8, ColourSlot colour);

inline bool insideX(const PlotViewport& v, int x) { return x >= v.left && x <= v.left + v.width; }
inline bool insideY(const PlotViewport& v, int y) { return y <= v.bottom && y >= v.bottom - v.height; }

// Four significant digits with a prefix letter and the unit: "1.234kHz"; "--"
// for a non-finite value.
std::string prefixed(double value, const char* unit);

// At most `bytes` Shift-JIS bytes, never half a character; a longer text is
// cut shorter and ends in "..".
std::string cutSjis(const std::string& sjis, size_t bytes);

// The text over at most `rows` rows of at most `bytes` bytes each, never half a
// character in a row; what the rows cannot hold cuts the last one as cutSjis does.
std::vector<std::string> wrapSjis(const std::string& sjis, size_t bytes, size_t rows);

// `value` by a printf format of one double, in the C locale.
std::string signedFixed(double value, const char* format);

}  // namespace morvant
