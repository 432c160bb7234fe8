// Screens compared as pictures: a page's 25 rows of text and its colours in
// a short run notation, so that a test states what the pupil sees in one
// place and a changed screen means editing one picture.
//
// Colour run notation: a row's colours as runs separated by blanks. A run is
// the foreground as a hex digit, the background as a digit, a '*' when the
// foreground blinks, and 'x' with the number of cells when it covers more
// than one: "20x8 13x24 20x8", "10x9 20 40*x25 20x5". A row of runs covers
// all 40 cells.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_memory.h"

namespace zel {

using Page = std::array<std::array<Cell, kCols>, kRows>;

Page pageOf(const ConsoleMemory& mem, int page);

// The colours of n cells of a row (1..25) from column col, as runs.
std::string colourRuns(const Page& page, int row, int col = 1, int n = kCols);
std::string colourRuns(const ConsoleMemory& mem, int page, int row, int col = 1, int n = kCols);
// A run notation in its shortest form (neighbouring equal runs merged, no
// "x1"), or "malformed: ..." when it is not one.
std::string normalColourRuns(std::string_view runs);

// One row's text (1..25) as UTF-8 glyphs, n cells from column col.
std::string rowGlyphs(const Page& page, int row, int col = 1, int n = kCols);

// Expects the page to show exactly this picture: 25 rows of text (UTF-8,
// each padded with blanks to 40 glyphs) and, unless colours is empty, 25
// rows of colour runs. A mismatch names the row and prints the page as it
// is, in the same form, ready to be pasted into the test; it is reported at
// the caller's file and line.
void expectScreen(const Page& page, const std::vector<std::string>& text, const std::vector<std::string>& colours,
                  const char* file = __builtin_FILE(), int line = __builtin_LINE());
void expectScreen(const ConsoleMemory& mem, int page, const std::vector<std::string>& text,
                  const std::vector<std::string>& colours, const char* file = __builtin_FILE(),
                  int line = __builtin_LINE());

// The same against a picture kept in a file: 25 lines of text, then 25 of
// colour runs. A mismatch prints the page in the file's form.
void expectScreenAsInFile(const Page& page, const std::string& path, const char* file = __builtin_FILE(),
                          int line = __builtin_LINE());

}  // namespace zel
