// The window's layout at any frame size, down to nothing: the 4:3 picture
// and every cell's pixels inside the frame, the samples inside the
// picture; cells drawn into the frame without a write out of bounds (the
// sanitizer's to see).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "render/console_picture.h"

namespace {

// A frame of up to 4096 x 4096 pixels: width and height from the first
// four bytes; the picture's cells from the rest.
constexpr int kMostSide = 4096;

bool inside(const zel::PixelRect& r, int left, int top, int width, int height) {
    return r.w >= 0 && r.h >= 0 && r.x >= left && r.y >= top && r.x + r.w <= left + width && r.y + r.h <= top + height;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const int width = (data[0] | data[1] << 8) % (kMostSide + 1);
    const int height = (data[2] | data[3] << 8) % (kMostSide + 1);
    const zel::FrameLayout l = zel::frameLayout(width, height);
    if (!inside(zel::PixelRect{l.left, l.top, l.pictureWidth, l.pictureHeight}, 0, 0, width, height)) __builtin_trap();
    if (l.pictureWidth * 3 != l.pictureHeight * 4) __builtin_trap();
    for (const zel::AxisSample& s : l.columns)
        if (s.a >= zel::kPictureWidth || s.b >= zel::kPictureWidth) __builtin_trap();
    for (const zel::AxisSample& s : l.rows)
        if (s.a >= zel::kPictureHeight || s.b >= zel::kPictureHeight) __builtin_trap();
    for (int row = 0; row < zel::kRows; ++row)
        for (int col = 0; col < zel::kCols; ++col)
            if (!inside(zel::cellRect(l, row, col), l.left, l.top, l.pictureWidth, l.pictureHeight)) __builtin_trap();

    zel::ScreenFrame picture;
    const std::size_t cells = std::min(size - 4, sizeof picture.cells);
    std::memcpy(&picture.cells, data + 4, cells);
    picture.cursorShown = true;
    picture.cursorRow = data[1] % zel::kRows;
    picture.cursorCol = data[3] % zel::kCols;
    picture.border = data[0] & 15;
    zel::CodePageGlyphs glyphs;
    for (std::size_t code = 0; code < glyphs.rows.size(); ++code)
        glyphs.rows[code].fill(static_cast<std::uint8_t>(code));
    // Drawn only where it stays quick: frames of up to 250,000 pixels, a
    // thin one of any length among them.
    if (std::int64_t{width} * height > 250'000) return 0;
    // The cells at the corners and the cursor's: the same scaling as the
    // whole frame's, at the picture's edges.
    zel::Frame frame(width, height);
    for (const auto& [row, col] :
         {std::pair{0, 0}, std::pair{0, zel::kCols - 1}, std::pair{zel::kRows - 1, 0},
          std::pair{zel::kRows - 1, zel::kCols - 1}, std::pair{picture.cursorRow, picture.cursorCol}})
        zel::renderCell(picture, glyphs, row, col, zel::Look{}, l, frame);
    return 0;
}
