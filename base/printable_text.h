// Text from outside (a terminal type, a path, a font's name, an error
// that quotes one) made safe to print on a terminal: its control
// characters shown, not obeyed.
#pragma once

#include <string>
#include <string_view>

namespace zel {

// text with each control character written out: ESC as \e, tab, newline
// and carriage return as \t, \n and \r, any other C0 control, DEL, a C1
// control (U+0080 to U+009F in UTF-8) and a byte that is no part of a UTF-8
// character (a lone 0x9B is CSI to an 8-bit terminal) as \xHH, each of its
// bytes. Every other character stays as it is.
std::string printable(std::string_view text);
// The same, line by line: the newlines stay (messages collected from
// libraries and programs, one or more lines each).
std::string printableLines(std::string_view text);

}  // namespace zel
