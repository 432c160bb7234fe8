// Console fonts in the PSF format (as the Linux console uses them), for
// the window display: the glyph bitmaps and the table that says which
// glyph shows which Unicode character.
//
// - PSF1: 0x36 0x04, mode, height; 256 glyphs (512 with mode bit 0), each
//   8 pixels wide and `height` bytes; with mode bit 1 (or 2) a Unicode
//   table follows: for each glyph its 16-bit code points, little-endian,
//   ended by 0xFFFF (0xFFFE starts sequences, which are skipped).
// - PSF2: a 32-byte header (magic 72 B5 4A 86, version, header size,
//   flags, glyph count, bytes per glyph, height, width); with flag bit 0 a
//   Unicode table of UTF-8 texts follows, each glyph's ended by 0xFF (0xFE
//   starts sequences).
//
// Reading is bounded: a file that is corrupt, cut short or too large gives
// a clear error, never a crash or a hang.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace zel {

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Limits beyond which a font is refused rather than read.
inline constexpr std::size_t kMaxFontBytes = 4u << 20;  // the file, unpacked
inline constexpr int kMaxGlyphs = 65536;
inline constexpr int kMaxGlyphSide = 64;  // pixels, width and height

struct PsfFont {
    int width = 8;
    int height = 16;
    int glyphCount = 0;
    int bytesPerRow = 1;
    std::vector<std::uint8_t> bitmaps;          // glyphCount glyphs of height rows of bytesPerRow bytes
    std::unordered_map<char32_t, int> unicode;  // code point -> glyph index
    bool hasUnicodeTable = false;

    // The glyph for a code point: from the Unicode table, or without one,
    // the glyph of that index. None when the font does not have it.
    std::optional<int> glyphFor(char32_t codePoint) const;
    // The bits of one row of a glyph: bit 7 of the first byte is the
    // leftmost pixel.
    std::span<const std::uint8_t> row(int glyph, int y) const;
    bool pixel(int glyph, int x, int y) const;
};

// Reads a font from its bytes (already unpacked). Throws FontError.
PsfFont parsePsfFont(std::span<const std::uint8_t> bytes);

// Reads a font file, gzip-packed (.psf.gz) or not. Throws FontError.
PsfFont readPsfFontFile(const std::string& path);

}  // namespace zel
