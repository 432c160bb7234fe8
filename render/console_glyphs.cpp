/*
 * Builds the window's glyph set out of PSF console fonts. The loader reads the candidate files in
 * their order and keeps those that parse; for each code the kept fonts are then searched in that
 * same order, and the glyph found is sampled to 8 x 16. A file that fails leaves its reason, which
 * is reported when no font at all could be read.
 */
#include "render/console_glyphs.h"

#include "console/cp437.h"

namespace zel {
namespace {

// Nearest-pixel sampling, rounding down, so fy and fx stay inside the font's glyph. With a height
// of 14, row 15 reads 15 * 14 / 16 = 13, the last one; with 32, every second row is read.
std::array<std::uint8_t, kGlyphHeight> sampled(const PsfFont& font, int glyph) {
    std::array<std::uint8_t, kGlyphHeight> rows{};
    for (int y = 0; y < kGlyphHeight; ++y) {
        const int fy = y * font.height / kGlyphHeight;
        std::uint8_t bits = 0;
        for (int x = 0; x < kGlyphWidth; ++x) {
            const int fx = x * font.width / kGlyphWidth;
            if (font.pixel(glyph, fx, fy)) bits = static_cast<std::uint8_t>(bits | (0x80 >> x));
        }
        rows[static_cast<std::size_t>(y)] = bits;
    }
    return rows;
}

}  // namespace

CodePageGlyphs codePageGlyphs(const std::vector<PsfFont>& fonts) {
    CodePageGlyphs out;
    // The '?' fallback below takes fonts.front(), which needs at least one font.
    if (fonts.empty()) return out;
    for (int code = 1; code < 256; ++code) {
        const char32_t cp = cp437ToUnicode(static_cast<std::uint8_t>(code));
        const PsfFont* from = nullptr;
        std::optional<int> glyph;
        for (const PsfFont& font : fonts) {
            glyph = font.glyphFor(cp);
            // A no-break space looks like a space, so this font's space serves before the next
            // font is tried.
            if (!glyph && cp == U'\u00A0') glyph = font.glyphFor(U' ');
            if (glyph) {
                from = &font;
                break;
            }
        }
        if (!glyph) {
            ++out.missing;
            from = &fonts.front();
            glyph = from->glyphFor(U'?');
        }
        // The glyph is still empty when the first font has no '?' either; the code's rows then
        // keep their zeros.
        if (glyph && *glyph < from->glyphCount) out.rows[static_cast<std::size_t>(code)] = sampled(*from, *glyph);
    }
    return out;
}

std::vector<std::string> consoleFontCandidates() {
    return {
        // Its own glyph for every character but six, the double lines apart
        // from the single ones.
        "/usr/share/consolefonts/FullGreek-VGA16.psf.gz",
        // å, ì, Å and ò. (Its table, like Lat15's, shows the double lines
        // with the single lines' glyphs: it never comes first.)
        "/usr/share/consolefonts/Uni2-VGA16.psf.gz",
        "/usr/share/consolefonts/Lat15-VGA16.psf.gz",
    };
}

Expected<CodePageGlyphs> loadConsoleGlyphs() {
    std::vector<PsfFont> fonts;
    std::string reasons;
    for (const std::string& path : consoleFontCandidates()) {
        try {
            fonts.push_back(readPsfFontFile(path));
        } catch (const FontError& e) {
            if (!reasons.empty()) reasons += "; ";
            reasons += e.what();
        }
    }
    if (fonts.empty()) return Failure{"no console font (" + reasons + ")"};
    return codePageGlyphs(fonts);
}

}  // namespace zel
