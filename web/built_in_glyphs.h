// The glyphs of the 256 character codes, built into the page: looked up in
// the Debian console fonts at build time, as the window looks them up when
// it starts (the build writes the table).
#pragma once

#include "render/code_page_glyphs.h"

namespace zel {

const CodePageGlyphs& builtInGlyphs();

}  // namespace zel
