/*
 * Settles how colours are sent, then rewrites the caps' sixteen foreground and background strings
 * to match. The kind that colourKindFor picks is passed to useFixedColours, which walks the text
 * palette and files each string under its ANSI number. For indexed colours it takes the closest
 * index by squared RGB distance; for direct ones it sends the RGB value, through the entry's own
 * string or as a literal escape sequence.
 */
#include "host/terminal/fixed_colours.h"

#include <string_view>

#include "console/text_colours.h"
#include "host/terminal/terminal_layout.h"

namespace zel {
namespace {

// The levels are uneven, 95 up to the second and 40 from there on, so the nearest one cannot be
// had by a single division.
constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

int channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

int distance(std::uint32_t rgb, int r, int g, int b) {
    const int dr = channel(rgb, 16) - r;
    const int dg = channel(rgb, 8) - g;
    const int db = channel(rgb, 0) - b;
    return dr * dr + dg * dg + db * db;
}

std::string decimal(int value) { return std::to_string(value); }

}  // namespace

ColourKind colourKindFor(const TerminalCaps& caps, const char* colorterm) {
    // Checked before COLORTERM: an entry with fewer than eight colours or no foreground string
    // stays themed, whatever the variable says.
    if (caps.colours < 8 || caps.setForeground.empty()) return ColourKind::Themed;
    const std::string_view says = colorterm != nullptr ? colorterm : "";
    if (caps.colours >= 0x1000000 || says == "truecolor" || says == "24bit") return ColourKind::Direct;
    if (caps.colours >= 256) return ColourKind::Indexed256;
    return ColourKind::Themed;
}

int nearestFixedColour(std::uint32_t rgb) {
    int best = 16;
    // Above the largest distance possible, 3 * 255 * 255 = 195075, so the first candidate always
    // replaces it.
    int bestDistance = 1 << 30;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) {
                const int d = distance(rgb, kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]);
                // Strictly less, here and for the greys: on a tie the earlier index stays, so a
                // cube colour wins over an equal grey. 0x0000AA has blue 170, nearest to level 175
                // (b = 3), which gives 16 + 3 = 19.
                if (d < bestDistance) {
                    bestDistance = d;
                    best = 16 + 36 * r + 6 * g + b;
                }
            }
    // The ramp runs from 8 to 238 in steps of 10. For 0x555555 (85 each) the cube's best is 95,
    // distance 300; the grey 88 (i = 8) has 27, so the answer is 240.
    for (int i = 0; i < 24; ++i) {
        const int level = 8 + 10 * i;
        const int d = distance(rgb, level, level, level);
        if (d < bestDistance) {
            bestDistance = d;
            best = 232 + i;
        }
    }
    return best;
}

void useFixedColours(TerminalCaps& caps, ColourKind kind) {
    if (kind == ColourKind::Themed) return;
    // All sixteen are there now, whatever the entry's own number.
    if (caps.colours < 16) caps.colours = 16;
    for (int text = 0; text < 16; ++text) {
        const auto ansi = static_cast<std::size_t>(ansiColour(text));
        const std::uint32_t rgb = textRgb(text);
        if (kind == ColourKind::Indexed256) {
            caps.foreground[ansi] = caps.colourString(true, nearestFixedColour(rgb));
            caps.background[ansi] = caps.colourString(false, nearestFixedColour(rgb));
        } else if (caps.colours >= 0x1000000) {
            // The entry takes the RGB value itself, but for the values
            // below 8, which are its themed colours: black is sent as the
            // blue of 8 (0x000008), no black to the eye.
            const int value = rgb < 8 ? 8 : static_cast<int>(rgb);
            caps.foreground[ansi] = caps.colourString(true, value);
            caps.background[ansi] = caps.colourString(false, value);
        } else {
            // COLORTERM's direct colour: the ANSI form.
            const std::string values =
                decimal(channel(rgb, 16)) + ";" + decimal(channel(rgb, 8)) + ";" + decimal(channel(rgb, 0)) + "m";
            // Written out without colourString, as this entry does not take RGB values itself;
            // 0x0000AA ends in "0;0;170m".
            caps.foreground[ansi] = "\x1b[38;2;" + values;
            caps.background[ansi] = "\x1b[48;2;" + values;
        }
    }
}

}  // namespace zel
