#include "draw/DrawContext.h"

namespace morvant {

const Palette& classicPalette() {
    // Slot order picks entries of the default 20-entry palette; slots 6 and 10
    // both pick yellow.
    static constexpr Palette kClassic = {{
        0x000000, 0x0000ff, 0xff0000, 0xff00ff, 0x00ff00, 0x00ffff, 0xffff00, 0xffffff,
        0xc0c0c0, 0x000080, 0xffff00, 0x800080, 0x008000, 0x008080, 0x808000, 0x808080,
    }};
    return kClassic;
}

}  // namespace morvant
