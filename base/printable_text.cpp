/*
 * Walks the text and copies or escapes what it finds: printable ASCII first, then the four
 * controls with short names, then UTF-8 sequences, checked before they are copied whole.
 * printableLines cuts the text at newlines and passes each piece to printable, which would
 * otherwise escape them. Neither keeps state between calls.
 */
#include "base/printable_text.h"

#include <cstddef>

namespace zel {
namespace {

void appendHex(std::string& out, unsigned char byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
}

// The length of the UTF-8 character that starts text[at], 0 where none
// does (a stray continuation byte, a lead byte cut short, an overlong or
// out-of-range form).
std::size_t utf8Length(std::string_view text, std::size_t at) {
    const auto b = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    // Bounds for the second byte alone; later ones may span 80 to BF. E0 raises the low one: E0 9F
    // BF would spell U+07FF, which fits two bytes.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end of the view.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[at + i]);
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x20 && b < 0x7F) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        switch (b) {
            case 0x1B: out += "\\e"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: {
                const std::size_t length = b < 0x80 ? 0 : utf8Length(text, i);
                // U+0080 to U+009F: C2 80 to C2 9F.
                const bool c1 = length == 2 && b == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
                // A bad byte is passed alone, so what follows is read afresh: E2 41 gives \xE2,
                // then A.
                if (length == 0 || c1) {
                    for (std::size_t k = 0; k < (c1 ? 2U : 1U); ++k)
                        appendHex(out, static_cast<unsigned char>(text[i + k]));
                    i += c1 ? 2 : 1;
                    continue;
                }
                out.append(text.substr(i, length));
                i += length;
                continue;
            }
        }
        // Reached only from the short escapes; the default case has already moved i.
        ++i;
    }
    return out;
}

std::string printableLines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = text.find('\n', from);
        out += printable(text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
        // No newline is added to a last line that had none.
        if (end == std::string_view::npos) break;
        out += '\n';
        from = end + 1;
    }
    return out;
}

}  // namespace zel
