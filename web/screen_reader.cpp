/*
 * Compares each picture with the last one kept, and refreshes the row text and the words only when
 * they differ.
 */
#include "web/screen_reader.h"

#include "web/announcements.h"

namespace zel {
namespace {

bool samePicture(const ScreenFrame& a, const ScreenFrame& b) {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            if (a.cells[r][c].ch != b.cells[r][c].ch || a.cells[r][c].attr != b.cells[r][c].attr) return false;
    return a.cursorShown == b.cursorShown && a.cursorRow == b.cursorRow && a.cursorCol == b.cursorCol;
}

}  // namespace

bool ScreenReader::update(const ScreenFrame& now) {
    if (seen_ && samePicture(now, last_)) {
        words_.clear();
        return false;
    }
    // Needs the previous picture, so it runs before last_ is replaced; on the first call last_ is
    // still as constructed.
    words_ = announce(last_, now);
    std::string rows;
    for (const std::string& row : screenRows(now)) {
        rows += row;
        rows.push_back('\n');
    }
    const bool rowsChanged = rows != rowsText_;
    rowsText_ = std::move(rows);
    last_ = now;
    seen_ = true;
    // A change of colour alone leaves the rows equal yet may have words.
    return rowsChanged || !words_.empty();
}

}  // namespace zel
