// Console fonts: PSF1 and PSF2 read from their bytes and from packed files,
// corrupt ones refused with a clear error, and the code page's glyphs
// gathered from several fonts.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "console/cp437.h"
#include "render/console_glyphs.h"
#include "render/psf_font.h"
#include "tests/temp_dir.h"

namespace zel {
namespace {

using menu_test::TempDir;
using Bytes = std::vector<std::uint8_t>;

// The low byte goes first, as PSF1 stores its 16-bit table entries: 0x2554 is appended as 0x54,
// 0x25.
void u16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low byte first as well, so a field's lowest byte sits at the field's own offset; the
// corrupt-font cases rely on this when they overwrite a single byte. 32 becomes 0x20, 0, 0, 0.
void u32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A PSF1 font of 256 glyphs, 16 rows: glyph g has row 0 = g and row 15 =
// 0x81, the rest blank. Its table names glyph 65 'A' and U+2554 (╔), glyph
// 66 'B' and then a sequence for U+00C5 that must not be taken, glyph 63 '?'.
Bytes psf1Font(bool withTable = true) {
    // The PSF1 header is four bytes: two of magic, a mode byte whose bit 0x02 announces a Unicode
    // table, and the bytes per glyph, which is also the height since rows are one byte wide. The
    // glyphs therefore take 256 * 16 = 4096 bytes after it.
    Bytes b = {0x36, 0x04, static_cast<std::uint8_t>(withTable ? 0x02 : 0x00), 16};
    for (int g = 0; g < 256; ++g) {
        b.push_back(static_cast<std::uint8_t>(g));
        for (int y = 1; y < 15; ++y) b.push_back(0);
        b.push_back(0x81);
    }
    if (withTable) {
        // The table has no glyph numbers: entries follow glyph order and 0xFFFF closes each. A
        // glyph without a name still needs its 0xFFFF, or the names after it would shift to the
        // wrong glyphs.
        for (int g = 0; g < 256; ++g) {
            if (g == 65) {
                u16(b, 'A');
                u16(b, 0x2554);
            }
            if (g == 66) {
                u16(b, 'B');
                // 0xFFFE opens a sequence that runs to the closing 0xFFFF. Both code points after
                // it belong to one combined character, so neither may be looked up as glyph 66.
                u16(b, 0xFFFE);
                u16(b, 0x00C5);
                u16(b, 0x0041);
            }
            if (g == 63) u16(b, '?');
            u16(b, 0xFFFF);
        }
    }
    return b;
}

// A PSF2 font of 3 glyphs 10 pixels wide (2 bytes a row), 4 rows, with a
// UTF-8 table: glyph 0 'x', glyph 1 '═' (U+2550), glyph 2 nothing.
Bytes psf2Font(std::uint32_t count = 3, std::uint32_t width = 10, std::uint32_t height = 4) {
    // The header is 32 bytes, little-endian: magic at 0, version at 4, header size at 8, flags at
    // 12 (1 means a Unicode table), glyph count at 16, bytes per glyph at 20, height at 24, width
    // at 28.
    Bytes b = {0x72, 0xB5, 0x4A, 0x86};
    // Rows are padded to whole bytes: 10 pixels give (10 + 7) / 8 = 2 bytes, so a glyph of 4 rows
    // takes 8.
    const std::uint32_t rowBytes = (width + 7) / 8;
    u32(b, 0);
    u32(b, 32);
    u32(b, 1);
    u32(b, count);
    u32(b, rowBytes * height);
    u32(b, height);
    u32(b, width);
    // The header keeps the sizes asked for while the body is capped at 16 glyphs of 64 bytes, so a
    // font claiming 1 << 30 glyphs can be tested without building it.
    const std::uint32_t glyphBytes = std::min(rowBytes * height, 64u);  // no more for the refused sizes
    for (std::uint32_t g = 0; g < std::min(count, 16u); ++g)
        for (std::uint32_t i = 0; i < glyphBytes; ++i) b.push_back(i == 1 ? 0x40 : 0);  // pixel (9, 0)
    // A PSF2 entry is UTF-8 closed by 0xFF, a byte that cannot occur in UTF-8. The empty third
    // entry still writes its 0xFF, keeping one entry per glyph.
    for (const char* entry : {"x", "\xE2\x95\x90", ""}) {
        for (const char* p = entry; *p; ++p) b.push_back(static_cast<std::uint8_t>(*p));
        b.push_back(0xFF);
    }
    return b;
}

TEST(PsfFont, Psf1GlyphsAndUnicodeTable) {
    const PsfFont font = parsePsfFont(psf1Font());
    EXPECT_EQ(font.glyphCount, 256);
    EXPECT_EQ(font.width, 8);
    EXPECT_EQ(font.height, 16);
    EXPECT_EQ(font.glyphFor(U'A'), 65);
    EXPECT_EQ(font.glyphFor(U'╔'), 65);
    EXPECT_EQ(font.glyphFor(U'B'), 66);
    EXPECT_EQ(font.glyphFor(U'Å'), std::nullopt) << "a sequence is not a single character";
    EXPECT_EQ(font.glyphFor(U'C'), std::nullopt) << "with a table, only the table counts";
    // Row 0 of glyph 0x41 is 0100 0001; row 15 is 1000 0001.
    EXPECT_FALSE(font.pixel(0x41, 0, 0));
    // The highest bit of a row byte is its leftmost pixel, so x = 1 tests bit 6 of 0x41 and x = 7
    // tests bit 0.
    EXPECT_TRUE(font.pixel(0x41, 1, 0));
    EXPECT_TRUE(font.pixel(0x41, 7, 0));
    EXPECT_TRUE(font.pixel(0x41, 0, 15));
    EXPECT_FALSE(font.pixel(0x41, 3, 8));
}

TEST(PsfFont, Psf1WithoutTableMapsByIndexAnd512Glyphs) {
    // Without a table the code point is the glyph index: 'C' is 67, while U+0100 is 256, one past
    // the last glyph.
    const PsfFont plain = parsePsfFont(psf1Font(false));
    EXPECT_EQ(plain.glyphFor(U'C'), 67);
    EXPECT_EQ(plain.glyphFor(U'Ā'), std::nullopt);

    // Mode bit 0x01 doubles the glyph count to 512, and at 8 rows each the data is 512 * 8 bytes
    // after the 4-byte header.
    Bytes big = {0x36, 0x04, 0x01, 8};
    big.resize(4 + 512 * 8, 0);
    EXPECT_EQ(parsePsfFont(big).glyphCount, 512);
}

TEST(PsfFont, Psf2WideGlyphsAndUtf8Table) {
    const PsfFont font = parsePsfFont(psf2Font());
    EXPECT_EQ(font.glyphCount, 3);
    EXPECT_EQ(font.width, 10);
    EXPECT_EQ(font.bytesPerRow, 2);
    EXPECT_EQ(font.glyphFor(U'x'), 0);
    EXPECT_EQ(font.glyphFor(U'═'), 1);
    // Pixel 9 lies in the row's second byte: 9 - 8 = 1, the second bit from the left, which is the
    // 0x40 set by the builder. Pixel 8 is bit 0x80 of the same byte and stays clear, so a reader
    // using one byte per row would fail here.
    EXPECT_TRUE(font.pixel(1, 9, 0));
    EXPECT_FALSE(font.pixel(1, 8, 0));
}

TEST(PsfFont, CorruptFontsGiveAClearError) {
    Bytes truncatedGlyphs = psf1Font();
    // 100 bytes leave the header whole and end within glyph 6, far short of the 4 + 4096 bytes
    // needed.
    truncatedGlyphs.resize(100);
    Bytes truncatedTable = psf1Font();
    // Three bytes remove the last glyph's 0xFFFF and half of the one before it, so the table stops
    // in the middle of a 16-bit value.
    truncatedTable.resize(truncatedTable.size() - 3);
    Bytes zeroHeight = {0x36, 0x04, 0x00, 0};
    Bytes badUtf8 = psf2Font();
    // Counted from the end, the bytes are 0xFF, 0xFF, 0x90, 0x95 and then 0xE2, the one replaced.
    // Adding an entry to the builder's table moves this offset.
    badUtf8[badUtf8.size() - 5] = 0xC0;  // the first byte of "═" becomes a lead byte without its rest
    Bytes shortHeader = psf2Font();
    // Offset 8 is the low byte of the header size, which drops from 32 to 16.
    shortHeader[8] = 16;
    Bytes badGlyphBytes = psf2Font();
    // Offset 20 is the low byte of the bytes per glyph: 7, where 2 bytes by 4 rows require 8.
    badGlyphBytes[20] = 7;
    Bytes unknownVersion = psf2Font();
    unknownVersion[4] = 1;
    // One byte over the limit. The height byte is zero too, so expecting "too large" also requires
    // the size to be checked before the height.
    Bytes huge(kMaxFontBytes + 1, 0);
    huge[0] = 0x36;
    huge[1] = 0x04;
    const struct {
        const char* what;
        Bytes bytes;
        const char* message;
    } cases[] = {
        {"empty", {}, "not a PSF font"},
        {"not a font", {'h', 'e', 'l', 'l', 'o'}, "not a PSF font"},
        {"header only", {0x36, 0x04}, "ends early"},
        {"glyphs cut short", truncatedGlyphs, "ends early (in the glyphs)"},
        {"table cut short", truncatedTable, "ends early (in the Unicode table)"},
        {"no height", zeroHeight, "no height"},
        {"too many glyphs", psf2Font(1u << 30), "glyph count"},
        {"no glyphs", psf2Font(0), "glyph count"},
        {"zero width", psf2Font(3, 0), "glyph size"},
        {"huge glyphs", psf2Font(3, 100000, 100000), "glyph size"},
        {"header size too small", shortHeader, "header is too short"},
        {"glyph size not its width and height", badGlyphBytes, "does not match"},
        {"unknown version", unknownVersion, "version"},
        {"bad UTF-8 in the table", badUtf8, "not UTF-8"},
        {"too large", huge, "too large"},
    };
    for (const auto& c : cases) {
        try {
            parsePsfFont(c.bytes);
            ADD_FAILURE() << c.what << ": read without an error";
        } catch (const FontError& e) {
            // The expected text is a fragment of the message, so wording around it can change
            // freely. An exception of another type is not caught here and fails the test.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

// Returns void because gtest's ASSERT macros need it; a failed ASSERT leaves this helper, not the
// test that called it. gzclose writes out the remaining packed data, so the file can be measured
// or read once this returns.
void writePacked(const std::filesystem::path& path, const Bytes& bytes) {
    gzFile gz = gzopen(path.c_str(), "wb");
    ASSERT_NE(gz, nullptr);
    ASSERT_EQ(gzwrite(gz, bytes.data(), static_cast<unsigned>(bytes.size())), static_cast<int>(bytes.size()));
    gzclose(gz);
}

TEST(PsfFontFile, PackedAndPlainFilesReadAlike) {
    TempDir dir;
    writePacked(dir.path() / "font.psf.gz", psf1Font());
    {
        // The inner block closes the stream, and so flushes the file, before the loop reads it.
        std::ofstream plain(dir.path() / "font.psf", std::ios::binary);
        const Bytes b = psf1Font();
        plain.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    for (const char* name : {"font.psf.gz", "font.psf"}) {
        const PsfFont font = readPsfFontFile((dir.path() / name).string());
        EXPECT_EQ(font.glyphFor(U'╔'), 65) << name;
    }
}

TEST(PsfFontFile, UnreadableFilesGiveAClearError) {
    TempDir dir;
    writePacked(dir.path() / "whole.gz", psf1Font());
    const auto packedSize = std::filesystem::file_size(dir.path() / "whole.gz");
    std::filesystem::resize_file(dir.path() / "whole.gz", packedSize / 2);  // the packed data cut short
    // A single repeated byte packs very small, so the file on disk gives little hint that its
    // contents unpack to 4096 bytes past the limit.
    writePacked(dir.path() / "bomb.gz", Bytes(kMaxFontBytes + 4096, 0x36));
    std::filesystem::create_directory(dir.path() / "folder");
    for (const char* name : {"whole.gz", "bomb.gz", "folder", "missing"}) {
        const std::string path = (dir.path() / name).string();
        try {
            readPsfFontFile(path);
            ADD_FAILURE() << name << ": read without an error";
        } catch (const FontError& e) {
            // rfind from position 0 is a starts-with test: the message must begin with the path
            // and ": ", whatever reason follows.
            EXPECT_EQ(std::string(e.what()).rfind(path + ": ", 0), 0u) << e.what();
        }
    }
}

TEST(CodePageGlyphs, EachCodeFromTheFirstFontThatHasIt) {
    // The first font has 'A' (and ╔), 'B' and '?'; the second names ═ as
    // its glyph 7 and 'A' as its glyph 8.
    Bytes second = {0x36, 0x04, 0x02, 16};
    // Glyph 8, this font's 'A', is left blank on purpose. Were the second font preferred, row 0 of
    // code 65 would be 0 and not 65.
    for (int g = 0; g < 256; ++g)
        for (int y = 0; y < 16; ++y) second.push_back(g == 7 ? 0xFF : 0);
    for (int g = 0; g < 256; ++g) {
        if (g == 7) u16(second, 0x2550);
        if (g == 8) u16(second, 'A');
        u16(second, 0xFFFF);
    }
    const CodePageGlyphs glyphs = codePageGlyphs({parsePsfFont(psf1Font()), parsePsfFont(second)});
    EXPECT_EQ(glyphs.rows[65][0], 65) << "'A' from the first font";
    EXPECT_EQ(glyphs.rows[205][3], 0xFF) << "'═' from the second";
    // 'C' is expected to hold 63 in row 0 because glyph 63 of the first font has its own number
    // there. Such borrowed codes still count as missing below.
    EXPECT_EQ(glyphs.rows['C'][0], '?') << "a code neither has shows the first font's '?'";
    EXPECT_EQ(glyphs.rows[0], (std::array<std::uint8_t, 16>{})) << "code 0 is blank";
    EXPECT_EQ(glyphs.missing, 255 - 5);  // codes 1-255 but A, B, ?, ╔ and ═
}

TEST(CodePageGlyphs, InstalledConsoleFonts) {
    const std::string lat15 = "/usr/share/consolefonts/Lat15-VGA16.psf.gz";
    // The font belongs to the system, so a machine without it skips the test instead of failing.
    if (!std::filesystem::exists(lat15)) GTEST_SKIP() << "console-setup-linux is not installed";
    const PsfFont font = readPsfFontFile(lat15);
    EXPECT_EQ(font.glyphCount, 256);
    EXPECT_EQ(font.width, 8);
    EXPECT_EQ(font.height, 16);
    for (char32_t c : std::u32string_view(U"AZaz09╔═╗║╚╝╣╠╦╩╬─█"))
        EXPECT_TRUE(font.glyphFor(c).has_value()) << static_cast<std::uint32_t>(c);

    const auto glyphs = loadConsoleGlyphs();
    ASSERT_TRUE(glyphs) << glyphs.failure().reason;
    EXPECT_LE(glyphs->missing, 2) << "every code page 437 glyph but ► and ◄";
    // Codes without a glyph share the same '?', so two different line characters with equal rows
    // would show that both had fallen back to it.
    EXPECT_NE(glyphs->rows[205], glyphs->rows[196]) << "═ is not ─";
    EXPECT_NE(glyphs->rows[186], glyphs->rows[179]) << "║ is not │";
    EXPECT_NE(glyphs->rows[201], glyphs->rows[218]) << "╔ is not ┌";
    // All 16 rows must be 0xFF, filling the 8 by 16 cell to its edges so that neighbouring blocks
    // join without gaps.
    EXPECT_EQ(glyphs->rows[219], (std::array<std::uint8_t, 16>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                               0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}))
        << "the full block";
}

}  // namespace
}  // namespace zel
