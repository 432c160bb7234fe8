// The glyphs of the 256 character codes for the window display: each code's
// code page 437 character looked up in PSF console fonts, as 8 x 16
// bitmaps (a font's glyphs sampled to that size if they are another). No
// one console font has all of code page 437, so a code the first font lacks
// is taken from the next.
#pragma once

#include <string>
#include <vector>

#include "base/expected.h"
#include "render/code_page_glyphs.h"
#include "render/psf_font.h"

namespace zel {

// Each code's glyph from the first font that has its character. Code 0 is
// blank; a code no font has shows the first font's '?' (blank if it has
// none either).
CodePageGlyphs codePageGlyphs(const std::vector<PsfFont>& fonts);

// The console fonts looked for, best first: fonts of Debian's
// console-setup-linux package in the VGA style; together they have all
// but two of code page 437's glyphs (► and ◄). The order matters: some
// fonts show ═ ║ ╔ and the other double lines with the single lines'
// glyphs.
std::vector<std::string> consoleFontCandidates();

// The glyphs from the candidates that read; the reasons when none does.
Expected<CodePageGlyphs> loadConsoleGlyphs();

}  // namespace zel
