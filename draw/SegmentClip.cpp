#include "draw/SegmentClip.h"

#include <algorithm>

namespace morvant {

// Liang and Barsky's clipping: each box edge moves one end of the parameter range.
bool clipSegmentToBox(double ax, double ay, double bx, double by, double left, double top, double right,
                      double bottom, double& t0, double& t1) {
    t0 = 0.0, t1 = 1.0;
    const double dx = bx - ax, dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - left, right - ax, ay - top, bottom - ay};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace morvant
