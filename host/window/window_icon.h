// The window's icon: the game's icon (packaging/icons), the same picture
// of 16 x 16 cells that make_icons.py draws the package's icons from.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zel {

// The picture's cells, row by row, as 0xAARRGGBB (window_icon_cells.cpp,
// written by make_icons.py).
extern const std::array<std::uint32_t, 256> kIconCells;

// The icon at side x side pixels (a multiple of 16), row by row, as
// 0xAARRGGBB: each cell a square block.
std::vector<std::uint32_t> iconPixels(int side);

}  // namespace zel
