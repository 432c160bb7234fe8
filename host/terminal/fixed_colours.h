// The console's sixteen colours as fixed colours where the terminal has
// them: a terminal's first sixteen colours follow its theme (a pale blue
// for blue, a grey for black), which can leave the ladder's digits or the
// grid nearly invisible; the 256-colour indexes 16-255 and direct colour
// are the same in every theme. Eight and sixteen colours stay as they are.
#pragma once

#include <cstdint>

#include "host/terminal/terminal_caps.h"

namespace zel {

enum class ColourKind {
    Themed,      // the entry's own sixteen (or eight) colours
    Indexed256,  // the nearest of the indexes 16-255
    Direct,      // the palette's own RGB
};

// How to send colours: direct where the entry takes RGB values (24-bit
// colours) or COLORTERM says "truecolor" or "24bit", the indexes where the
// entry has 256 colours or more, else the themed ones.
ColourKind colourKindFor(const TerminalCaps& caps, const char* colorterm);

// The nearest of the 256-colour indexes 16-255 (the 6 x 6 x 6 cube and the
// grey ramp) to a colour 0xRRGGBB.
int nearestFixedColour(std::uint32_t rgb);

// The caps' sixteen foreground and background strings, by ANSI colour
// number, made to send the text palette's colours of that kind.
void useFixedColours(TerminalCaps& caps, ColourKind kind);

}  // namespace zel
