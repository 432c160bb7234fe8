/*
 * Turns a PSF1 or PSF2 console font, gzip-packed or plain, into a PsfFont. The file is unpacked
 * whole into memory, the format is chosen by its leading magic bytes, and that format's parser
 * takes the header, the bitmaps and then the optional Unicode table through one Reader, in file
 * order. Malformed input ends in a FontError, with the path put in front when it came from a file.
 * Lookups afterwards go from a code point to a glyph number, and from there to rows and pixels of
 * the bitmaps.
 */
#include "render/psf_font.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "base/unique_fd.h"

namespace zel {
namespace {

constexpr std::uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr std::uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr int kPsf1Mode512 = 0x01;
constexpr int kPsf1ModeHasTable = 0x02;
constexpr int kPsf1ModeHasSequences = 0x04;
constexpr std::uint32_t kPsf2HasTable = 0x01;

// Reads the bytes in order and says clearly where a font is cut short.
class Reader {
public:
    // Keeps a view and no copy: the bytes must outlive the reader and the spans it hands out.
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t left() const { return bytes_.size() - at_; }
    std::size_t at() const { return at_; }
    void need(std::size_t n, const char* what) const {
        // Compared with what is left rather than by adding n to the position, so a huge n cannot
        // wrap round. The position never passes the end, so left() does not wrap either.
        if (left() < n) throw FontError(std::string("the font ends early (in ") + what + ")");
    }
    std::uint8_t byte(const char* what) {
        need(1, what);
        return bytes_[at_++];
    }
    std::uint16_t u16(const char* what) {
        need(2, what);
        // Low byte first: 0x34 0x12 gives 0x1234.
        const auto v = static_cast<std::uint16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
        at_ += 2;
        return v;
    }
    std::uint32_t u32(const char* what) {
        need(4, what);
        std::uint32_t v = 0;
        // Also low byte first in the file, so the loop starts from the highest byte and shifts it
        // up.
        for (int i = 3; i >= 0; --i) v = (v << 8) | bytes_[at_ + static_cast<std::size_t>(i)];
        at_ += 4;
        return v;
    }
    std::span<const std::uint8_t> take(std::size_t n, const char* what) {
        need(n, what);
        const auto s = bytes_.subspan(at_, n);
        at_ += n;
        return s;
    }
    void seek(std::size_t to, const char* what) {
        // The position counts from the start of the font. The very end is allowed; the next read
        // there throws.
        if (to > bytes_.size()) throw FontError(std::string("the font ends early (in ") + what + ")");
        at_ = to;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// A packed file read, closed (with its descriptor) when its owner goes.
struct GzClose {
    void operator()(gzFile gz) const { gzclose(gz); }
};
using GzFile = std::unique_ptr<gzFile_s, GzClose>;

bool startsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> magic) {
    return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

void addMapping(PsfFont& font, char32_t cp, int glyph) {
    // The first glyph named for a code point is the one used.
    font.unicode.emplace(cp, glyph);
}

void readBitmaps(PsfFont& font, Reader& in) {
    const auto size = static_cast<std::size_t>(font.glyphCount) * static_cast<std::size_t>(font.height) *
                      static_cast<std::size_t>(font.bytesPerRow);
    // take() checks the size before anything is copied, so a header that promises more glyphs than
    // the file holds throws here. For 256 glyphs of 8 x 16 the size is 256 * 16 * 1 = 4096 bytes.
    const auto bits = in.take(size, "the glyphs");
    font.bitmaps.assign(bits.begin(), bits.end());
}

// Each glyph has a list of 16-bit code points ended by 0xFFFF. From 0xFFFE on, the list holds
// sequences of several code points, which are read past but not mapped: 0x0041 0xFFFE 0x0041
// 0x030A 0xFFFF maps just 0x0041.
void readPsf1Table(PsfFont& font, Reader& in) {
    for (int glyph = 0; glyph < font.glyphCount; ++glyph) {
        bool inSequences = false;
        for (;;) {
            const std::uint16_t v = in.u16("the Unicode table");
            if (v == 0xFFFF) break;
            if (v == 0xFFFE) {
                inSequences = true;
                continue;
            }
            // Surrogate halves are no characters by themselves, so they get no mapping.
            if (!inSequences && (v < 0xD800 || v > 0xDFFF)) addMapping(font, v, glyph);
        }
    }
}

// One UTF-8 character of a PSF2 table, whose first byte b0 was read.
char32_t readUtf8(Reader& in, std::uint8_t b0) {
    // The leading bits give the length: 0xE2 >> 4 is 14, so three bytes. A continuation byte (0x80
    // to 0xBF) in first place, or 0xF8 and above, gives 0 and is refused.
    const int len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
    if (len == 0) throw FontError("the Unicode table holds a byte that is not UTF-8");
    // The mask keeps the first byte's payload, and each further byte adds six bits. For 0xE2 0x95
    // 0x90: 0xE2 & 0x0F = 2, then 0x95, then 0x2550.
    char32_t cp = len == 1 ? b0 : (b0 & (0x7F >> len));
    for (int k = 1; k < len; ++k) {
        const std::uint8_t b = in.byte("the Unicode table");
        if ((b & 0xC0) != 0x80) throw FontError("the Unicode table holds a byte that is not UTF-8");
        cp = (cp << 6) | (b & 0x3F);
    }
    return cp;
}

void readPsf2Table(PsfFont& font, Reader& in) {
    for (int glyph = 0; glyph < font.glyphCount; ++glyph) {
        bool inSequences = false;
        for (;;) {
            const std::uint8_t b = in.byte("the Unicode table");
            // 0xFF and 0xFE never occur in UTF-8, so they can serve as end and sequence marks;
            // they must be tested before decoding, which would throw on them.
            if (b == 0xFF) break;
            if (b == 0xFE) {
                inSequences = true;
                continue;
            }
            const char32_t cp = readUtf8(in, b);
            if (!inSequences) addMapping(font, cp, glyph);
        }
    }
}

PsfFont parsePsf1(Reader& in) {
    in.take(2, "the header");
    const int mode = in.byte("the header");
    PsfFont font;
    font.width = 8;
    font.bytesPerRow = 1;
    font.height = in.byte("the header");
    font.glyphCount = (mode & kPsf1Mode512) ? 512 : 256;
    if (font.height == 0) throw FontError("the font's glyphs have no height");
    if (font.height > kMaxGlyphSide) throw FontError("the font's glyphs are too tall");
    readBitmaps(font, in);
    // Either flag means that a table follows the bitmaps. Without one, glyphFor() takes the code
    // point itself as the glyph number.
    font.hasUnicodeTable = (mode & (kPsf1ModeHasTable | kPsf1ModeHasSequences)) != 0;
    if (font.hasUnicodeTable) readPsf1Table(font, in);
    return font;
}

PsfFont parsePsf2(Reader& in) {
    in.take(4, "the header");
    const std::uint32_t version = in.u32("the header");
    const std::uint32_t headerSize = in.u32("the header");
    const std::uint32_t flags = in.u32("the header");
    const std::uint32_t count = in.u32("the header");
    const std::uint32_t glyphBytes = in.u32("the header");
    const std::uint32_t height = in.u32("the header");
    const std::uint32_t width = in.u32("the header");
    if (version != 0) throw FontError("the font is of an unknown PSF2 version");
    // The ranges are checked while the values are still unsigned, before the casts to int and the
    // multiplications that rely on them.
    if (count == 0 || count > static_cast<std::uint32_t>(kMaxGlyphs))
        throw FontError("the font's glyph count is out of range");
    if (width == 0 || height == 0 || width > kMaxGlyphSide || height > kMaxGlyphSide)
        throw FontError("the font's glyph size is out of range");
    PsfFont font;
    font.width = static_cast<int>(width);
    font.height = static_cast<int>(height);
    font.glyphCount = static_cast<int>(count);
    // Rows are padded to whole bytes: a width of 8 takes 1 byte, a width of 9 takes 2.
    font.bytesPerRow = (font.width + 7) / 8;
    if (glyphBytes != static_cast<std::uint32_t>(font.height * font.bytesPerRow))
        throw FontError("the font's glyph size does not match its width and height");
    if (headerSize < 32) throw FontError("the font's header is too short");
    // The fields read so far fill 32 bytes. A longer header is skipped by its own stated size, so
    // the bitmaps are read from where it ends.
    in.seek(headerSize, "the header");
    readBitmaps(font, in);
    font.hasUnicodeTable = (flags & kPsf2HasTable) != 0;
    if (font.hasUnicodeTable) readPsf2Table(font, in);
    return font;
}

}  // namespace

std::optional<int> PsfFont::glyphFor(char32_t codePoint) const {
    // With a table, a code point it does not name has no glyph, even when the number is below
    // glyphCount.
    if (hasUnicodeTable) {
        const auto it = unicode.find(codePoint);
        if (it == unicode.end()) return std::nullopt;
        return it->second;
    }
    if (codePoint < static_cast<char32_t>(glyphCount)) return static_cast<int>(codePoint);
    return std::nullopt;
}

// The caller keeps glyph and y in range; neither is checked here. In an 8 x 16 font, row 3 of
// glyph 65 starts at byte (65 * 16 + 3) * 1 = 1043.
std::span<const std::uint8_t> PsfFont::row(int glyph, int y) const {
    const auto at = (static_cast<std::size_t>(glyph) * static_cast<std::size_t>(height) + static_cast<std::size_t>(y)) *
                    static_cast<std::size_t>(bytesPerRow);
    return std::span<const std::uint8_t>(bitmaps).subspan(at, static_cast<std::size_t>(bytesPerRow));
}

bool PsfFont::pixel(int glyph, int x, int y) const {
    const auto bits = row(glyph, y);
    // The leftmost pixel is the highest bit: x = 9 is in byte 1 under mask 0x40.
    return (bits[static_cast<std::size_t>(x / 8)] & (0x80 >> (x % 8))) != 0;
}

PsfFont parsePsfFont(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxFontBytes) throw FontError("the font file is too large");
    Reader in(bytes);
    if (startsWith(bytes, kPsf2Magic)) return parsePsf2(in);
    if (startsWith(bytes, kPsf1Magic)) return parsePsf1(in);
    throw FontError("not a PSF font");
}

PsfFont readPsfFontFile(const std::string& path) {
    // Non-blocking, so that a FIFO never holds the opening up.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) throw FontError(path + ": " + std::strerror(errno));
    struct stat st {};
    // Asked of the open descriptor and not of the path, so the answer is about the very file that
    // is read.
    if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) throw FontError(path + ": not a regular file");
    // zlib passes a file that is not gzip-packed through unchanged, so plain fonts are read here
    // too. Until this succeeds, the descriptor stays with fd, which closes it on the throw below.
    const GzFile gz(gzdopen(fd.get(), "rb"));
    if (!gz) throw FontError(path + ": cannot be read");
    fd.release();  // the packed file's now, closed with it
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[16384];
    for (;;) {
        const int n = gzread(gz.get(), chunk, sizeof chunk);
        if (n < 0) {
            int code = 0;
            const std::string why = gzerror(gz.get(), &code);
            throw FontError(path + ": " + (why.empty() ? "cannot be unpacked" : why));
        }
        if (n == 0) {
            int code = Z_OK;
            // A read of 0 bytes alone does not show that the stream was whole: zlib reports a
            // truncated one through its error state.
            gzerror(gz.get(), &code);
            if (code != Z_OK) throw FontError(path + ": the packed file is cut short or damaged");
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
        // Tested after every chunk, so a small file that unpacks to a huge one is given up at most
        // 16384 bytes past the limit.
        if (bytes.size() > kMaxFontBytes) throw FontError(path + ": the font file is too large");
    }
    try {
        return parsePsfFont(bytes);
    } catch (const FontError& e) {
        throw FontError(path + ": " + e.what());
    }
}

}  // namespace zel
