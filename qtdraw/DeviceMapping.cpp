#include "qtdraw/DeviceMapping.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace morvant::qtdraw {
namespace {

// floor(v + 0.5), held inside the int range.
int roundToInt(double v) {
    double r = std::floor(v + 0.5);
    if (!(r > -2147483648.0)) return r != r ? 0 : -2147483647 - 1;
    if (r >= 2147483647.0) return 2147483647;
    return static_cast<int>(r);
}

}  // namespace

int DeviceMapping::toDeviceRounded(int v) const { return roundToInt(v * scale_); }

// The table for the mapping's scale: the last few scales are kept, so that the
// window's repaints and the renderer's passes fill it once.
void DeviceMapping::useTable() {
    struct Table {
        double scale = 0.0;
        int device[kTableSize];
    };
    static Table tables[4];
    static unsigned next = 0;
    for (const Table& t : tables) {
        if (t.scale == scale_) {
            std::copy(std::begin(t.device), std::end(t.device), table_);
            return;
        }
    }
    Table& t = tables[next];
    next = (next + 1) % std::size(tables);
    t.scale = 0.0;  // not valid while being filled
    for (unsigned i = 0; i < kTableSize; ++i) t.device[i] = computeDevice(kTableFirst + static_cast<int>(i));
    t.scale = scale_;
    std::copy(std::begin(t.device), std::end(t.device), table_);
}

}  // namespace morvant::qtdraw
