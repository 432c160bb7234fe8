// One session in the page: the console (its memory and picture) and the
// loop that runs the programs on it, the menu first. When a program
// replaces itself by its partner, the loop starts the partner's entry point
// on the same console, as exec does on the real machine; when a program
// ends, the session ends and the page offers a new one.
#pragma once

#include <cstdint>
#include <string>

#include "web/screen_reader.h"
#include "web/web_picture.h"
#include "web/web_platform.h"

namespace zel {

class WebSession {
public:
    WebSession();

    // Runs the programs until one ends; returns its exit status.
    int run();

    WebPlatform& platform() { return platform_; }
    WebPicture& picture() { return picture_; }
    // Where the page writes a key's `code` and `key` (UTF-8, each ended by 0).
    char* keyText() { return keyText_; }
    static constexpr int kKeyTextSize = 64;
    const std::string& program() const { return program_; }
    // What the last drawing did, for the page: x, y, w, h of the rectangle
    // drawn (w 0 when nothing changed), the border colour as 0xRRGGBB,
    // whether something blinks, and the address of the RGBA buffer.
    std::int32_t* paintInfo() { return paintInfo_; }
    // The screen as text and the words to announce, for the page's screen
    // reader layer (screen_reader.js), and where the page finds them.
    ScreenReader& reader() { return reader_; }
    std::int32_t* readInfo() { return readInfo_; }

private:
    WebPlatform platform_;
    WebPicture picture_;
    std::string program_ = kMenuProgram;
    char keyText_[2 * kKeyTextSize] = {};
    std::int32_t paintInfo_[7] = {};
    ScreenReader reader_;
    std::int32_t readInfo_[3] = {};
};

}  // namespace zel
