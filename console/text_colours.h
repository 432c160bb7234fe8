// The 16 text colours by name. A foreground of 16 to 31 is the same colour
// blinking, so a blinking red is kRed + kBlink; backgrounds are 0 to 7.
#pragma once

#include <cstdint>

namespace zel {

inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kWhite = 7;
inline constexpr int kGrey = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kBrightWhite = 15;

inline constexpr int kBlink = 16;

// The colour 0-15 as 0xRRGGBB: the colour text adapter's palette, which
// every face shows (the window and the page exactly, a terminal that takes
// fixed colours as nearly as it can).
inline constexpr std::uint32_t kTextRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
constexpr std::uint32_t textRgb(int colour) { return kTextRgb[colour & 15]; }

}  // namespace zel
