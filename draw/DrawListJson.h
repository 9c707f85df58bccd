#pragma once
// The draw list's text form, written by `morvant-render --format drawlist` and
// kept in the golden files: one JSON object a line, in drawing order, e.g.
//   {"op":"line","from":[64,180],"to":[64,24],"colour":"#000000","width":1,"style":"solid"}

#include <span>
#include <string>

#include "draw/DrawOps.h"

namespace morvant {

// Appends the lines of `ops` to `out`, each ending in a newline.
void writeDrawList(std::string& out, std::span<const DrawOp> ops);

// The lines of `ops`, as writeDrawList writes them.
std::string drawListText(std::span<const DrawOp> ops);

// One operation's line without its newline.
std::string drawOpLine(const DrawOp& op);

}  // namespace morvant
