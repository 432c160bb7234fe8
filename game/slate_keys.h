// Key texts as the work slates and the help viewer see them. In the game
// F1, F2 and F5 arrive as the single characters 201, 202 and 205; keys
// without a character arrive as character 0 followed by the scan code.
#pragma once

#include <string>
#include <string_view>

namespace zel::slate_keys {

inline constexpr std::string_view kF1 = "\xC9";
inline constexpr std::string_view kF2 = "\xCA";
inline constexpr std::string_view kF5 = "\xCD";
inline constexpr std::string_view kEsc = "\x1B";
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kSpace = " ";

// An arrow key: a two-character text whose second character is 'H' (up),
// 'P' (down) or 'M' (right).
inline bool isArrow(std::string_view key, char which) { return key.size() == 2 && key[1] == which; }
inline bool isUpArrow(std::string_view key) { return isArrow(key, 'H'); }
inline bool isDownArrow(std::string_view key) { return isArrow(key, 'P'); }
inline bool isRightArrow(std::string_view key) { return isArrow(key, 'M'); }

// A digit key 0 to 9 (codes 48 to 57).
inline bool isDigit(std::string_view key) { return key.size() == 1 && key[0] >= '0' && key[0] <= '9'; }

}  // namespace zel::slate_keys
