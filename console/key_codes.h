// The keys by name. A key press carries its character (0 for keys without
// one) and its PC scan code; a key text is that one character, or
// character 0 followed by the scan code. In the game F1, F2 and F5 are
// programmed to arrive as the single characters 201, 202 and 205.
#pragma once

#include <cstdint>
#include <string_view>

namespace zel {

// PC scan codes of the keys the programs and their keyboards name.
namespace scan {
inline constexpr std::uint8_t kEsc = 1;
inline constexpr std::uint8_t kBackspace = 14;
inline constexpr std::uint8_t kTab = 15;
inline constexpr std::uint8_t kEnter = 28;
inline constexpr std::uint8_t kSpace = 57;
inline constexpr std::uint8_t kF1 = 59;
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPgUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kKeypadCentre = 76;  // the keypad's 5 without Num Lock
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPgDn = 81;
inline constexpr std::uint8_t kIns = 82;
inline constexpr std::uint8_t kDel = 83;
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;
inline constexpr std::uint8_t kCtrlLeft = 115;
inline constexpr std::uint8_t kCtrlRight = 116;
inline constexpr std::uint8_t kCtrlEnd = 117;
inline constexpr std::uint8_t kCtrlPgDn = 118;
inline constexpr std::uint8_t kCtrlHome = 119;
inline constexpr std::uint8_t kCtrlPgUp = 132;
inline constexpr std::uint8_t kCtrlUp = 141;
inline constexpr std::uint8_t kCtrlDown = 145;
inline constexpr std::uint8_t kCtrlIns = 146;
inline constexpr std::uint8_t kCtrlDel = 147;
inline constexpr std::uint8_t kAltHome = 151;
inline constexpr std::uint8_t kAltUp = 152;
inline constexpr std::uint8_t kAltPgUp = 153;
inline constexpr std::uint8_t kAltLeft = 155;
inline constexpr std::uint8_t kAltRight = 157;
inline constexpr std::uint8_t kAltEnd = 159;
inline constexpr std::uint8_t kAltDown = 160;
inline constexpr std::uint8_t kAltPgDn = 161;
inline constexpr std::uint8_t kAltIns = 162;
inline constexpr std::uint8_t kAltDel = 163;
}  // namespace scan

enum class Modifier { None, Shift, Ctrl, Alt };

// F1-F12, plain or with Shift, Ctrl or Alt: F1-F10 from 59, 84, 94, 104;
// F11 and F12 from 133, 135, 137, 139.
inline constexpr int functionKeyScan(int n, Modifier m = Modifier::None) {
    const int row = m == Modifier::Shift ? 1 : m == Modifier::Ctrl ? 2 : m == Modifier::Alt ? 3 : 0;
    constexpr int kF1To10[4] = {scan::kF1, 84, 94, 104};
    constexpr int kF11[4] = {scan::kF11, 135, 137, 139};
    return n <= 10 ? kF1To10[row] + n - 1 : kF11[row] + (n - 11);
}

// Alt with a letter (either case), a digit, minus or equals: the PC scan
// code of that key; 0 for any other character.
inline constexpr int altScan(char c) {
    constexpr std::string_view kLetters =
        "qwertyuiop"
        "asdfghjkl"
        "zxcvbnm";
    constexpr int kLetterScans[26] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                                      33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower >= 'a' && lower <= 'z') return kLetterScans[kLetters.find(lower)];
    if (c >= '1' && c <= '9') return 120 + (c - '1');
    if (c == '0') return 129;
    if (c == '-') return 130;
    if (c == '=') return 131;
    return 0;
}

// The characters the game programs its function keys to.
inline constexpr char kGameF1 = '\xC9';
inline constexpr char kGameF2 = '\xCA';
inline constexpr char kGameF5 = '\xCD';

// Key texts as readKey gives them.
namespace key_text {
inline constexpr std::string_view kF1{&kGameF1, 1};
inline constexpr std::string_view kF2{&kGameF2, 1};
inline constexpr std::string_view kF5{&kGameF5, 1};
inline constexpr std::string_view kEsc = "\x1B";
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kBackspace = "\b";
inline constexpr std::string_view kSpace = " ";

// A key without a character whose scan code is `code`.
inline constexpr bool isExtended(std::string_view key, std::uint8_t code) {
    return key.size() == 2 && key[0] == '\0' && static_cast<std::uint8_t>(key[1]) == code;
}
inline constexpr bool isUpArrow(std::string_view key) { return isExtended(key, scan::kUp); }
inline constexpr bool isDownArrow(std::string_view key) { return isExtended(key, scan::kDown); }
inline constexpr bool isRightArrow(std::string_view key) { return isExtended(key, scan::kRight); }
// A digit key 0 to 9 (codes 48 to 57).
inline constexpr bool isDigit(std::string_view key) { return key.size() == 1 && key[0] >= '0' && key[0] <= '9'; }
}  // namespace key_text

}  // namespace zel
