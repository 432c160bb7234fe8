// The console font reader on any bytes: a font whose every glyph and table
// entry lies inside what was read, or a FontError; never a crash, a hang or
// a read out of bounds.
#include <cstddef>
#include <cstdint>
#include <span>

#include "render/psf_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const zel::PsfFont font = zel::parsePsfFont(std::span<const std::uint8_t>(data, size));
        if (font.glyphCount <= 0 || font.width <= 0 || font.height <= 0) __builtin_trap();
        for (const auto& [cp, glyph] : font.unicode)
            if (glyph < 0 || glyph >= font.glyphCount) __builtin_trap();
        // Every pixel of the first and the last glyph, and of the one for 'A'.
        volatile int lit = 0;
        for (int glyph : {0, font.glyphCount - 1, font.glyphFor(U'A').value_or(0)})
            for (int y = 0; y < font.height; ++y)
                for (int x = 0; x < font.width; ++x) lit = lit + (font.pixel(glyph, x, y) ? 1 : 0);
    } catch (const zel::FontError&) {
    }
    return 0;
}
