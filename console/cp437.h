// Code page 437: the character set of the text screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zel {

// The Unicode code point shown for a character code (code 0 shows blank).
char32_t cp437ToUnicode(std::uint8_t code);

// Converts UTF-8 text (a literal such as "╔══╗") to code page 437 codes.
// Characters without a code page 437 code become '?'.
std::string cp437(std::string_view utf8);

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t cp);

// The UTF-8 text of a string of code page 437 codes.
std::string cp437ToUtf8(std::string_view codes);

}  // namespace zel
