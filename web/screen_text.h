// The visible page as text for assistive technology: what a screen reader
// reads beside the picture. Plain computations on the picture's cells, used
// by the page's screen reader layer and its tests.
//
// - Each row is its characters as UTF-8, left to right; the frames' and
//   the ladder's lines (box-drawing characters) and the solid blocks of the
//   title bars and the help pages' prompt are left out, so that a row reads
//   as its words and numbers ("23 + 45 68" on a rung, not the grid).
// - Runs of blanks become one blank, and each row is trimmed; a row with
//   nothing left is empty.
#pragma once

#include <array>
#include <string>

#include "render/console_picture.h"

namespace zel {

using ScreenRows = std::array<std::string, kRows>;

// Box-drawing characters and blocks: lines and bars, no words.
bool isDrawingCharacter(std::uint8_t code);

// n cells of a row from col (both 1-based) as UTF-8, drawing characters as
// blanks, blanks collapsed, trimmed.
std::string cellText(const ScreenFrame& picture, int row, int col, int n);

// The 25 rows, as above.
ScreenRows screenRows(const ScreenFrame& picture);

}  // namespace zel
