// The page's screen reader layer, on the C++ side: each new picture of the
// console becomes the rows as text (web/screen_text.h) and the words that
// announce what changed (web/announcements.h). The page asks after every
// drawing; a picture whose cells and cursor are those of the last one (a
// flip of the blink phase) costs one comparison and says nothing.
#pragma once

#include <string>

#include "render/console_picture.h"
#include "web/screen_text.h"

namespace zel {

class ScreenReader {
public:
    // Reads a picture; true when its rows' text changed or there is
    // something to say.
    bool update(const ScreenFrame& now);

    // The rows of the last picture, each ended by a line feed.
    const std::string& rowsText() const { return rowsText_; }
    // What the last update has to say (empty: nothing).
    const std::string& words() const { return words_; }

private:
    ScreenFrame last_;
    bool seen_ = false;
    std::string rowsText_;
    std::string words_;
};

}  // namespace zel
