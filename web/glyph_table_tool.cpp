// Writes the glyphs of the 256 character codes, looked up in the Debian
// console fonts as the window display looks them up, as a C++ source file
// for the browser's build. Usage: zel_glyph_table OUTPUT.cpp
#include <cstdio>
#include <fstream>
#include <string>

#include "render/console_glyphs.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    const auto glyphs = zel::loadConsoleGlyphs();
    if (!glyphs) {
        std::fprintf(stderr, "%s: no console font: %s (install console-setup-linux)\n", argv[0],
                     glyphs.failure().reason.c_str());
        return 1;
    }
    std::ofstream out(argv[1]);
    out << "// Written by zel_glyph_table from the console fonts; not edited by hand.\n"
           "#include \"web/built_in_glyphs.h\"\n\n"
           "namespace zel {\n\n"
           "const CodePageGlyphs& builtInGlyphs() {\n"
           "    static const CodePageGlyphs glyphs{{{\n";
    for (int code = 0; code < 256; ++code) {
        out << "        {{";
        for (int y = 0; y < zel::kGlyphHeight; ++y) {
            out << (y ? ", " : "")
                << static_cast<int>(glyphs->rows[static_cast<std::size_t>(code)][static_cast<std::size_t>(y)]);
        }
        out << "}},\n";
    }
    out << "    }}, " << glyphs->missing
        << "};\n"
           "    return glyphs;\n"
           "}\n\n"
           "}  // namespace zel\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
