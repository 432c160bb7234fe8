// Reads the console's screen back from a picture of the window (a PPM
// file), for the window end-to-end test: each cell's pixels are matched
// against the glyphs of the console font the window display uses.
//
//   window_frame_text FILE.ppm               the 25 rows as text (UTF-8)
//   window_frame_text FILE.ppm box RRGGBB    the picture's bounding box: the
//                                            pixels not in that colour (the
//                                            border's), as "LEFT TOP WIDTH
//                                            HEIGHT"
//   window_frame_text FILE.ppm blend ROWS    the longest run of pixels in a
//                                            row or a column of the top
//                                            ROWS pixel rows whose colour
//                                            is no text colour (a blend at
//                                            an edge): 1 at most where the
//                                            picture is drawn sharp at the
//                                            file's pixels, more where it
//                                            was drawn smaller and enlarged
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

#include "console/cp437.h"
#include "render/console_glyphs.h"
#include "render/console_picture.h"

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
        frame.pixels[i] =
            (std::uint32_t{bytes[3 * i]} << 16) | (std::uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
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

// For each pixel of the picture along one axis, the frame pixel most of
// whose colour is that pixel's.
std::vector<int> bestSamples(const std::vector<zel::AxisSample>& samples, int in, int offset) {
    std::vector<int> best(static_cast<std::size_t>(in), -1);
    std::vector<int> share(static_cast<std::size_t>(in), -1);
    const auto offer = [&](int pixel, int weight, int at) {
        if (weight > share[static_cast<std::size_t>(pixel)]) {
            share[static_cast<std::size_t>(pixel)] = weight;
            best[static_cast<std::size_t>(pixel)] = at;
        }
    };
    for (std::size_t i = 0; i < samples.size(); ++i) {
        offer(samples[i].a, 256 - samples[i].weight, offset + static_cast<int>(i));
        if (samples[i].weight != 0) offer(samples[i].b, samples[i].weight, offset + static_cast<int>(i));
    }
    return best;
}

CellRead readCell(const zel::Frame& frame, const zel::FrameLayout& layout, const zel::CodePageGlyphs& glyphs, int row,
                  int col) {
    static thread_local std::vector<int> across, down;
    static thread_local int forWidth = -1, forHeight = -1;
    if (forWidth != layout.width || forHeight != layout.height) {
        across = bestSamples(layout.columns, zel::kPictureWidth, layout.left);
        down = bestSamples(layout.rows, zel::kPictureHeight, layout.top);
        forWidth = layout.width;
        forHeight = layout.height;
    }
    CellRead cell;
    // Each glyph pixel read where the frame shows most of it (of the
    // picture's pixels 2x and 2x + 1, the cell's doubled pixel): its own
    // colour, or a blend mostly of it where the picture is scaled by a
    // fraction. The cell's colours are the two text colours read most
    // often (a blend can be a text colour too: grey of white and black).
    std::vector<std::pair<int, std::uint32_t>> counts;
    for (int y = 0; y < kGlyphHeight; ++y)
        for (int x = 0; x < kGlyphWidth; ++x) {
            const int sx = col * 16 + 2 * x;
            const int px = (across[static_cast<std::size_t>(sx)] + across[static_cast<std::size_t>(sx) + 1]) / 2;
            const int py = down[static_cast<std::size_t>(row) * 16 + y];
            const std::uint32_t p = frame.at(px, py);
            cell.pixels[y][x] = p;
            if (colourNumber(p) < 0) continue;
            auto it = std::find_if(counts.begin(), counts.end(), [p](const auto& c) { return c.second == p; });
            if (it == counts.end())
                counts.emplace_back(1, p);
            else
                ++it->first;
        }
    std::sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::uint32_t> colours;
    for (std::size_t i = 0; i < counts.size() && i < 2; ++i) colours.push_back(counts[i].second);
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

// The longest run of blended pixels along the rows or the columns of the
// top `rows` pixel rows.
int longestBlend(const zel::Frame& frame, int rows, bool alongRows) {
    rows = std::clamp(rows, 0, frame.height);
    const int lines = alongRows ? rows : frame.width;
    const int length = alongRows ? frame.width : rows;
    int longest = 0;
    for (int line = 0; line < lines; ++line) {
        int run = 0;
        for (int i = 0; i < length; ++i) {
            const std::uint32_t p = alongRows ? frame.at(i, line) : frame.at(line, i);
            run = colourNumber(p) < 0 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

}  // namespace

int main(int argc, char** argv) {
    const bool box = argc == 4 && std::strcmp(argv[2], "box") == 0;
    const bool blend = argc == 4 && std::strcmp(argv[2], "blend") == 0;
    if (argc != 2 && !box && !blend && !(argc == 5 && std::strcmp(argv[2], "cell") == 0)) {
        std::fprintf(stderr, "usage: %s FILE.ppm [box RRGGBB | blend ROWS | cell ROW COL]\n", argv[0]);
        return 1;
    }
    zel::Frame frame;
    if (!readPpm(argv[1], frame)) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    if (blend) {
        const int rows = std::atoi(argv[3]);
        std::cout << std::max(longestBlend(frame, rows, true), longestBlend(frame, rows, false)) << '\n';
        return 0;
    }
    if (box) {
        const auto border = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 16));
        int x0 = frame.width, y0 = frame.height, x1 = -1, y1 = -1;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                if (frame.at(x, y) != border) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        if (x1 < 0) return 1;
        std::cout << x0 << ' ' << y0 << ' ' << x1 - x0 + 1 << ' ' << y1 - y0 + 1 << '\n';
        return 0;
    }
    const auto glyphs = zel::loadConsoleGlyphs();
    if (!glyphs) {
        std::fprintf(stderr, "%s: %s\n", argv[0], glyphs.failure().reason.c_str());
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
