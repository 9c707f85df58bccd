#pragma once
// Clipping a straight segment to an axis-aligned box, in logical units.

namespace morvant {

// Clips the segment from (ax, ay) to (bx, by) to the box [left, right] x
// [top, bottom]: t0 and t1 (within [0, 1]) bound the part of the segment inside
// it. False when no part of it is inside; a segment that only touches the box
// gives t0 == t1 and true.
bool clipSegmentToBox(double ax, double ay, double bx, double by, double left, double top, double right,
                      double bottom, double& t0, double& t1);

}  // namespace morvant
