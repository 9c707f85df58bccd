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

const Palette& accessiblePalette() {
    // Black stays; blue, red, magenta, green and cyan become Tol's indigo,
    // Okabe-Ito's vermillion and reddish purple, Tol's green and his vibrant
    // blue: of those two colour-blind-safe sets' members that reach 3:1 on
    // white, near each curve's classic hue, and with the closest pair of
    // curves still about 15 apart (CIE76) under simulated protanopia,
    // deuteranopia and tritanopia.
    static constexpr Palette kAccessible = {{
        0x000000, 0x332288, 0xd55e00, 0xcc79a7, 0x117733, 0x0077bb, 0xffff00, 0xffffff,
        0xc0c0c0, 0x000080, 0xffff00, 0x800080, 0x008000, 0x008080, 0x808000, 0x808080,
    }};
    return kAccessible;
}

}  // namespace morvant
