#pragma once
// Scale faults reported by the axis frame: three alerts and a console message.

#include <cstdio>

#include "draw/DrawContext.h"

namespace morvant {

// Where scale messages go; standard output unless a renderer needs that stream.
extern std::FILE* scaleErrorStream;

// Alerts three times, writes the message of `code` (1..5) in UTF-8 followed by
// "Push any key !", and returns -1 at once: a windowed program has no console
// key to wait for, and waiting would freeze the window.
int showScaleError(const DrawContext& dc, int code);

}  // namespace morvant
