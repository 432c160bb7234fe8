// Reads the console's screen back from a picture of the window (a PPM
// file), for the window end-to-end test: each cell's pixels are matched
// against the glyphs of the console font the window display uses.
//
//   window_frame_text FILE.ppm               the 25 rows as text (UTF-8)
//   window_frame_text FILE.ppm cell ROW COL  one cell (1-based): its code,
//                                            foreground and background
//                                            colour numbers on the first
//                                            line, then its 16 pixel rows
//                                            ('#' foreground, '.' background)
//
// A cell of one colour reads as a blank in that colour; a cell that is no
// glyph in two colours (the cursor over a character) as code -1, '?'.
// Colours that are not text colours are -1. Exit status 1 when the file
// cannot be read or no console font is installed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "cp437.h"
#include "window_glyphs.h"
#include "window_render.h"

namespace {

using zel::kGlyphHeight;
using zel::kGlyphWidth;

bool readPpm(const char* path, zel::Frame& frame) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int w = 0;
    int h = 0;
    int depth = 0;
    if (!(in >> magic >> w >> h >> depth) || magic != "P6" || depth != 255 || w <= 0 || h <= 0 || w > 10000 ||
        h > 10000)
        return false;
    in.get();
    frame = zel::Frame(w, h);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return false;
    for (std::size_t i = 0; i < frame.pixels.size(); ++i)
        frame.pixels[i] = (std::uint32_t{bytes[3 * i]} << 16) | (std::uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
    return true;
}

int colourNumber(std::uint32_t rgb) {
    for (int c = 0; c < 16; ++c)
        if (zel::textRgb(c) == rgb) return c;
    return -1;
}

struct CellRead {
    int code = -1;
    std::uint32_t fg = 0;
    std::uint32_t bg = 0;
    std::uint32_t pixels[kGlyphHeight][kGlyphWidth]{};
};

// The text colour nearest to a blend of colours.
std::uint32_t nearest(std::uint32_t rgb, const std::vector<std::uint32_t>& among) {
    const auto distance = [rgb](std::uint32_t c) {
        int d = 0;
        for (int shift : {0, 8, 16}) {
            const int e = static_cast<int>((rgb >> shift) & 0xFF) - static_cast<int>((c >> shift) & 0xFF);
            d += e * e;
        }
        return d;
    };
    return *std::min_element(among.begin(), among.end(),
                             [&](std::uint32_t a, std::uint32_t b) { return distance(a) < distance(b); });
}

CellRead readCell(const zel::Frame& frame, const zel::FrameLayout& layout, const zel::CodePageGlyphs& glyphs, int row,
                  int col) {
    CellRead cell;
    // Each glyph pixel read in its middle (the picture's pixels 2x and
    // 2x + 1 of the cell across): its own colour, or a blend mostly of it
    // where the picture is scaled by a fraction.
    std::vector<std::uint32_t> colours;
    for (int y = 0; y < kGlyphHeight; ++y)
        for (int x = 0; x < kGlyphWidth; ++x) {
            const int px = layout.left + static_cast<int>((std::int64_t{col * 16 + 2 * x + 1} * layout.pictureWidth) /
                                                          zel::kPictureWidth);
            const int py = zel::framePixelOf(layout, 0, row * 16 + y).second;
            const std::uint32_t p = frame.at(px, py);
            cell.pixels[y][x] = p;
            if (colourNumber(p) >= 0 && std::find(colours.begin(), colours.end(), p) == colours.end()) colours.push_back(p);
        }
    if (colours.empty()) return cell;
    for (auto& line : cell.pixels)
        for (std::uint32_t& p : line) p = nearest(p, colours);
    if (colours.size() == 1) {
        cell.code = 32;
        cell.fg = cell.bg = colours[0];
        return cell;
    }
    if (colours.size() != 2) return cell;
    // Printable ASCII first, then the rest of the code page.
    std::vector<int> order;
    for (int c = 32; c < 127; ++c) order.push_back(c);
    for (int c = 128; c < 256; ++c) order.push_back(c);
    for (int c = 1; c < 32; ++c) order.push_back(c);
    for (int code : order) {
        for (int fgIndex = 0; fgIndex < 2; ++fgIndex) {
            const std::uint32_t fg = colours[static_cast<std::size_t>(fgIndex)];
            bool same = true;
            for (int y = 0; y < kGlyphHeight && same; ++y)
                for (int x = 0; x < kGlyphWidth && same; ++x)
                    same = glyphs.pixel(static_cast<std::uint8_t>(code), x, y) == (cell.pixels[y][x] == fg);
            if (same) {
                cell.code = code;
                cell.fg = fg;
                cell.bg = colours[static_cast<std::size_t>(1 - fgIndex)];
                return cell;
            }
        }
    }
    cell.fg = colours[0];
    cell.bg = colours[1];
    return cell;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 5 && std::strcmp(argv[2], "cell") == 0)) {
        std::fprintf(stderr, "usage: %s FILE.ppm [cell ROW COL]\n", argv[0]);
        return 1;
    }
    zel::Frame frame;
    if (!readPpm(argv[1], frame)) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    std::string whyNot;
    const auto glyphs = zel::loadConsoleGlyphs(whyNot);
    if (!glyphs) {
        std::fprintf(stderr, "%s: %s\n", argv[0], whyNot.c_str());
        return 1;
    }
    const zel::FrameLayout layout = zel::frameLayout(frame.width, frame.height);
    if (argc == 5) {
        const int row = std::atoi(argv[3]) - 1;
        const int col = std::atoi(argv[4]) - 1;
        if (row < 0 || row >= zel::kRows || col < 0 || col >= zel::kCols) return 1;
        const CellRead cell = readCell(frame, layout, *glyphs, row, col);
        std::cout << cell.code << ' ' << colourNumber(cell.fg) << ' ' << colourNumber(cell.bg) << '\n';
        for (int y = 0; y < kGlyphHeight; ++y) {
            for (int x = 0; x < kGlyphWidth; ++x) std::cout << (cell.pixels[y][x] == cell.bg ? '.' : '#');
            std::cout << '\n';
        }
        return 0;
    }
    for (int r = 0; r < zel::kRows; ++r) {
        std::string codes;
        for (int c = 0; c < zel::kCols; ++c) {
            const int code = readCell(frame, layout, *glyphs, r, c).code;
            codes.push_back(static_cast<char>(code < 0 ? '?' : code));
        }
        std::cout << zel::cp437ToUtf8(codes) << '\n';
    }
    return 0;
}
