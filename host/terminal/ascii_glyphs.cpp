#include "host/terminal/ascii_glyphs.h"

#include <algorithm>
#include <iterator>

namespace zel {
namespace {

struct GlyphRow {
    char32_t glyph;
    AsciiGlyph ascii;
};

// Every glyph of code page 437 beyond ASCII, in the order of their code
// points. The VT100 names: q horizontal, x vertical, l k m j the corners
// (upper left, upper right, lower left, lower right), t u w v the tees
// (to the right, left, down, up), n the cross, a the checker board, 0 the
// solid block.
constexpr GlyphRow kGlyphs[] = {
    {U'\u00A0', {0, ' '}},  // no-break space
    {U'¡', {0, '!'}},      {U'¢', {0, 'c'}},   {U'£', {0, 'L'}},   {U'¥', {0, 'Y'}},   {U'§', {0, 'S'}},
    {U'ª', {0, 'a'}},      {U'«', {0, '<'}},   {U'¬', {0, '-'}},   {U'°', {0, 'o'}},   {U'±', {0, '+'}},
    {U'²', {0, '2'}},      {U'µ', {0, 'u'}},   {U'¶', {0, 'P'}},   {U'·', {0, '.'}},   {U'º', {0, 'o'}},
    {U'»', {0, '>'}},      {U'¼', {0, '?'}},   {U'½', {0, '?'}},   {U'¿', {0, '?'}},   {U'Ä', {0, 'A'}},
    {U'Å', {0, 'A'}},      {U'Æ', {0, 'A'}},   {U'Ç', {0, 'C'}},   {U'É', {0, 'E'}},   {U'Ñ', {0, 'N'}},
    {U'Ö', {0, 'O'}},      {U'Ü', {0, 'U'}},   {U'ß', {0, 's'}},   {U'à', {0, 'a'}},   {U'á', {0, 'a'}},
    {U'â', {0, 'a'}},      {U'ä', {0, 'a'}},   {U'å', {0, 'a'}},   {U'æ', {0, 'a'}},   {U'ç', {0, 'c'}},
    {U'è', {0, 'e'}},      {U'é', {0, 'e'}},   {U'ê', {0, 'e'}},   {U'ë', {0, 'e'}},   {U'ì', {0, 'i'}},
    {U'í', {0, 'i'}},      {U'î', {0, 'i'}},   {U'ï', {0, 'i'}},   {U'ñ', {0, 'n'}},   {U'ò', {0, 'o'}},
    {U'ó', {0, 'o'}},      {U'ô', {0, 'o'}},   {U'ö', {0, 'o'}},   {U'÷', {0, '/'}},   {U'ù', {0, 'u'}},
    {U'ú', {0, 'u'}},      {U'û', {0, 'u'}},   {U'ü', {0, 'u'}},   {U'ÿ', {0, 'y'}},   {U'ƒ', {0, 'f'}},
    {U'Γ', {0, 'G'}},      {U'Θ', {0, 'O'}},   {U'Σ', {0, 'S'}},   {U'Φ', {0, 'O'}},   {U'Ω', {0, 'O'}},
    {U'α', {0, 'a'}},      {U'δ', {0, 'd'}},   {U'ε', {0, 'e'}},   {U'π', {0, 'n'}},   {U'σ', {0, 'o'}},
    {U'τ', {0, 't'}},      {U'φ', {0, 'o'}},   {U'•', {0, '*'}},   {U'‼', {0, '!'}},   {U'ⁿ', {0, 'n'}},
    {U'₧', {0, 'P'}},      {U'←', {0, '<'}},   {U'↑', {0, '^'}},   {U'→', {0, '>'}},   {U'↓', {0, 'v'}},
    {U'↔', {0, '-'}},      {U'↕', {0, '|'}},   {U'↨', {0, '|'}},   {U'∙', {0, '.'}},   {U'√', {0, 'v'}},
    {U'∞', {0, '8'}},      {U'∟', {0, 'L'}},   {U'∩', {0, 'n'}},   {U'≈', {0, '~'}},   {U'≡', {0, '='}},
    {U'≤', {0, '<'}},      {U'≥', {0, '>'}},   {U'⌂', {0, '^'}},   {U'⌐', {0, '-'}},   {U'⌠', {0, '|'}},
    {U'⌡', {0, '|'}},      {U'─', {'q', '-'}}, {U'│', {'x', '|'}}, {U'┌', {'l', '+'}}, {U'┐', {'k', '+'}},
    {U'└', {'m', '+'}},    {U'┘', {'j', '+'}}, {U'├', {'t', '+'}}, {U'┤', {'u', '+'}}, {U'┬', {'w', '+'}},
    {U'┴', {'v', '+'}},    {U'┼', {'n', '+'}}, {U'═', {'q', '='}}, {U'║', {'x', '|'}}, {U'╒', {'l', '+'}},
    {U'╓', {'l', '+'}},    {U'╔', {'l', '+'}}, {U'╕', {'k', '+'}}, {U'╖', {'k', '+'}}, {U'╗', {'k', '+'}},
    {U'╘', {'m', '+'}},    {U'╙', {'m', '+'}}, {U'╚', {'m', '+'}}, {U'╛', {'j', '+'}}, {U'╜', {'j', '+'}},
    {U'╝', {'j', '+'}},    {U'╞', {'t', '+'}}, {U'╟', {'t', '+'}}, {U'╠', {'t', '+'}}, {U'╡', {'u', '+'}},
    {U'╢', {'u', '+'}},    {U'╣', {'u', '+'}}, {U'╤', {'w', '+'}}, {U'╥', {'w', '+'}}, {U'╦', {'w', '+'}},
    {U'╧', {'v', '+'}},    {U'╨', {'v', '+'}}, {U'╩', {'v', '+'}}, {U'╪', {'n', '+'}}, {U'╫', {'n', '+'}},
    {U'╬', {'n', '+'}},    {U'▀', {'0', '#'}}, {U'▄', {'0', '#'}}, {U'█', {'0', '#'}}, {U'▌', {'0', '#'}},
    {U'▐', {'0', '#'}},    {U'░', {'a', '.'}}, {U'▒', {'a', ':'}}, {U'▓', {'a', '#'}}, {U'■', {'0', '#'}},
    {U'▬', {0, '-'}},      {U'▲', {0, '^'}},   {U'►', {0, '>'}},   {U'▼', {0, 'v'}},   {U'◄', {0, '<'}},
    {U'○', {0, 'o'}},      {U'◘', {0, '#'}},   {U'◙', {0, '#'}},   {U'☺', {0, 'o'}},   {U'☻', {0, 'o'}},
    {U'☼', {0, '*'}},      {U'♀', {0, '?'}},   {U'♂', {0, '?'}},   {U'♠', {0, '?'}},   {U'♣', {0, '?'}},
    {U'♥', {0, '?'}},      {U'♦', {0, '?'}},   {U'♪', {0, '?'}},   {U'♫', {0, '?'}},
};

constexpr bool inOrder() {
    for (std::size_t i = 1; i < std::size(kGlyphs); ++i)
        if (!(kGlyphs[i - 1].glyph < kGlyphs[i].glyph)) return false;
    return true;
}
static_assert(inOrder(), "the glyphs in the order of their code points, for the search");

}  // namespace

AsciiGlyph asciiGlyph(char32_t glyph) {
    if (glyph >= 0x20 && glyph < 0x7F) return {0, static_cast<char>(glyph)};
    const auto* end = std::end(kGlyphs);
    const auto* at = std::lower_bound(std::begin(kGlyphs), end, glyph,
                                      [](const GlyphRow& row, char32_t g) { return row.glyph < g; });
    if (at == end || at->glyph != glyph) return {};
    return at->ascii;
}

LineDrawing::LineDrawing(std::string_view acsc) {
    // acsc: pairs of a VT100 name and the byte the terminal shows it for.
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
        const auto name = static_cast<unsigned char>(acsc[i]);
        const auto byte = static_cast<unsigned char>(acsc[i + 1]);
        if (name >= bytes_.size() || byte < 0x20 || byte >= 0x7F) continue;
        bytes_[name] = static_cast<char>(byte);
        empty_ = false;
    }
    // A set without the solid block (xterm's, PuTTY's) shows a block as its
    // checker board, nearer to it than any ASCII character.
    if (bytes_['0'] == 0) bytes_['0'] = bytes_['a'];
}

}  // namespace zel
