/*
 * Scales the icon's cells up without smoothing: at side 64 a block is 4 pixels, so x 4 to 7 all
 * read column 1.
 */
#include "host/window/window_icon.h"

namespace zel {

std::vector<std::uint32_t> iconPixels(int side) {
    const int block = side / 16;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            pixels[static_cast<std::size_t>(y) * side + x] =
                kIconCells[static_cast<std::size_t>(y / block) * 16 + x / block];
    return pixels;
}

}  // namespace zel
