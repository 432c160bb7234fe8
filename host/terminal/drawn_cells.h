// What the terminal shows of the console's page, cell by cell, so that a
// frame sends only the cells that changed: the visible page seldom changes
// in more than a few cells at a time.
#pragma once

#include <array>
#include <cstring>

#include "console/console_memory.h"

namespace zel {

class DrawnCells {
public:
    // Nothing is known to be drawn (the screen was erased): every cell
    // counts as changed.
    void forget() { known_ = false; }

    // True when the cell at (row, col), both from 0, was not drawn as
    // `cell`; from then on it counts as drawn so.
    bool update(int row, int col, Cell cell) {
        Cell& drawn = cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
        const bool changed = !known_ || drawn.ch != cell.ch || drawn.attr != cell.attr;
        drawn = cell;
        return changed;
    }

    // True when the whole row, from 0, is known to be drawn as `cells`.
    bool rowIs(int row, const Cell (&cells)[kCols]) const {
        return known_ && std::memcmp(cells_[static_cast<std::size_t>(row)].data(), cells, sizeof cells) == 0;
    }

    // Every cell has been drawn: from here on update compares.
    void drawnAll() { known_ = true; }

private:
    std::array<std::array<Cell, kCols>, kRows> cells_{};
    bool known_ = false;
};

}  // namespace zel
