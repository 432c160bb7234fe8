// The glyphs of the 256 character codes as 8 x 16 bitmaps, the set the
// picture is drawn with. The window reads them from the console fonts at
// start (render/console_glyphs.h).
#pragma once

#include <array>
#include <cstdint>

namespace zel {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

struct CodePageGlyphs {
    // rows[code][y]: bit 7 is the leftmost pixel.
    std::array<std::array<std::uint8_t, kGlyphHeight>, 256> rows{};
    int missing = 0;  // codes the font has no glyph for (shown as '?')

    bool pixel(std::uint8_t code, int x, int y) const { return (rows[code][y] & (0x80 >> x)) != 0; }
};

}  // namespace zel
