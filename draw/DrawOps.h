#pragma once
// The draw list as data: one plain value per device operation, in the units the
// surface received (device units of the current mapping). Tests compare these;
// writeDrawList (draw/DrawListJson.h) turns them into the JSON-lines format.

#include <string>
#include <variant>

#include "draw/Surface.h"

namespace morvant {

// The isotropic mapping: logical window extent onto device viewport extent.
struct MappingOp {
    Point window, viewport;
    bool operator==(const MappingOp&) const = default;
};

// A line with the selected pen; `to` itself is not part of it.
struct LineOp {
    Point from, to;
    Colour colour = 0;
    int width = 0;  // 0: one device pixel
    PenStyle style = PenStyle::Solid;
    bool operator==(const LineOp&) const = default;
};

struct PixelOp {
    Point at;
    Colour colour = 0;
    bool operator==(const PixelOp&) const = default;
};

// Outlined with the selected pen, filled with the brush colour; `to` exclusive.
struct RectOp {
    Point from, to;
    Colour colour = 0;  // the brush's
    bool operator==(const RectOp&) const = default;
};

struct TextOp {
    Point at;
    std::string text;  // UTF-8, converted from the Shift-JIS bytes drawn
    int height = 16;   // font cell [device units]
    int width = 8;
    int angle = 0;  // degrees: 0 or 90
    Colour colour = 0;
    TextAlign align = TextAlign::TopLeft;
    bool operator==(const TextOp&) const = default;
};

// Clip rectangle in device units, `to` exclusive.
struct ClipOp {
    Point from, to;
    bool operator==(const ClipOp&) const = default;
};

// The completion signal, where a window would beep and flash its caption.
struct BeepOp {
    bool operator==(const BeepOp&) const = default;
};
struct FlashOp {
    bool operator==(const FlashOp&) const = default;
};

using DrawOp = std::variant<MappingOp, LineOp, PixelOp, RectOp, TextOp, ClipOp, BeepOp, FlashOp>;

}  // namespace morvant
