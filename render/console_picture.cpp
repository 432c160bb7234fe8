#include "render/console_picture.h"

#include <algorithm>
#include <array>

namespace zel {
namespace {

std::uint32_t shown(std::uint32_t rgb, const Look& look) { return look.inverted ? rgb ^ 0xFFFFFF : rgb; }

// A rectangle that hangs over an edge is cut there: pixels lie row by row, so an overlong run
// would go on into the next row.
void fill(Frame& frame, int x, int y, int w, int h, std::uint32_t rgb) {
    const int x0 = std::max(0, x);
    const int y0 = std::max(0, y);
    const int x1 = std::min(frame.width, x + w);
    const int y1 = std::min(frame.height, y + h);
    for (int yy = y0; yy < y1; ++yy) {
        auto row = frame.pixels.begin() + static_cast<std::ptrdiff_t>(yy) * frame.width;
        std::fill(row + x0, row + x1, rgb);
    }
}

bool glyphBlank(const CodePageGlyphs& glyphs, std::uint8_t code) {
    const auto& rows = glyphs.rows[code];
    return std::all_of(rows.begin(), rows.end(), [](std::uint8_t r) { return r == 0; });
}

}  // namespace

namespace {

// For each cell along the axis, the frame pixels its picture pixels reach.
std::vector<AxisSpan> cellSpans(const std::vector<AxisSample>& samples, int cells, int offset) {
    // Starts each span inside out, so that the first pixel reached sets both ends; an end still at
    // -1 marks a cell that no frame pixel shows.
    std::vector<AxisSpan> spans(static_cast<std::size_t>(cells), AxisSpan{1 << 30, -1});
    const auto reach = [&](int cell, int at) {
        AxisSpan& s = spans[static_cast<std::size_t>(cell)];
        s.first = std::min(s.first, at);
        s.end = std::max(s.end, at + 1);
    };
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const int at = offset + static_cast<int>(i);
        reach(samples[i].a / kCellPixels, at);
        // A pixel blended across a cell border counts for both cells, so neighbouring spans can
        // overlap. With weight 0, b adds no colour and is left out.
        if (samples[i].weight != 0) reach(samples[i].b / kCellPixels, at);
    }
    // A cell without pixels, as in a frame too small for a picture, gets an empty span, and its
    // rectangle then draws nothing.
    for (AxisSpan& s : spans)
        if (s.end < 0) s = AxisSpan{offset, offset};
    return spans;
}

// The two weights add up to 256, so equal colours come out unchanged. The 128 rounds to nearest:
// 0x00 and 0xAA at weight 128 give (170 * 128 + 128) >> 8 = 85, which is 0x55.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, unsigned weight) {
    if (weight == 0) return a;
    const unsigned keep = 256 - weight;
    const auto channel = [&](int shift) {
        return (((a >> shift) & 0xFF) * keep + ((b >> shift) & 0xFF) * weight + 128) >> 8;
    };
    return (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

// Scales the picture's pixels (held in `source`, whose pixel (0, 0) is the
// picture's pixel (originX, originY)) into the frame's area, which lies
// within the picture's rectangle.
void scaleInto(const Frame& source, int originX, int originY, const FrameLayout& l, const PixelRect& area,
               Frame& frame) {
    // Blends down first, once per frame row for the source's whole width, then across from that
    // line. The source must hold each picture pixel that the area's samples name.
    std::vector<std::uint32_t> line(static_cast<std::size_t>(source.width));
    for (int y = area.y; y < area.y + area.h; ++y) {
        // The sample tables start at the picture's edge, not the frame's, hence the subtraction of
        // top and left.
        const AxisSample& rs = l.rows[static_cast<std::size_t>(y - l.top)];
        const int ya = rs.a - originY;
        const int yb = rs.b - originY;
        for (int x = 0; x < source.width; ++x)
            line[static_cast<std::size_t>(x)] = blend(source.at(x, ya), source.at(x, yb), rs.weight);
        auto out = frame.pixels.begin() + static_cast<std::ptrdiff_t>(y) * frame.width;
        for (int x = area.x; x < area.x + area.w; ++x) {
            const AxisSample& cs = l.columns[static_cast<std::size_t>(x - l.left)];
            out[x] = blend(line[static_cast<std::size_t>(cs.a - originX)],
                           line[static_cast<std::size_t>(cs.b - originX)], cs.weight);
        }
    }
}

// One cell at the picture's own size, into `source` at (x, y).
void drawCell(const ScreenFrame& p, const CodePageGlyphs& glyphs, int row, int col, const Look& look, Frame& source,
              int x0, int y0) {
    const Cell cell = p.cells[row][col];
    const std::uint32_t fg = shown(textRgb(attrFg(cell.attr)), look);
    const std::uint32_t bg = shown(textRgb(attrBg(cell.attr)), look);
    const bool textShows = !attrBlink(cell.attr) || look.blinkOn;
    const bool cursorHere = p.cursorShown && look.blinkOn && p.cursorRow == row && p.cursorCol == col;
    for (int y = 0; y < kGlyphHeight; ++y) {
        const bool cursorLine = cursorHere && y >= p.cursorStart && y <= p.cursorEnd;
        if (cursorLine || !textShows || glyphs.rows[cell.ch][static_cast<std::size_t>(y)] == 0) {
            fill(source, x0, y0 + y, kCellPixels, 1, cursorLine ? fg : bg);
            continue;
        }
        for (int x = 0; x < kGlyphWidth; ++x)
            fill(source, x0 + 2 * x, y0 + y, 2, 1, glyphs.pixel(cell.ch, x, y) ? fg : bg);
    }
}

}  // namespace

// The samples of one axis: `out` frame pixels showing `in` picture pixels,
// the picture first enlarged k times (k whole, k * in >= out), each pixel a
// block, then filtered linearly to `out`. The linear filter reads the two
// enlarged pixels around a frame pixel's middle; only where those two lie
// in different blocks does a frame pixel blend two picture pixels.
std::vector<AxisSample> axisSamples(int out, int in) {
    std::vector<AxisSample> samples(static_cast<std::size_t>(std::max(out, 0)));
    if (out <= 0) return samples;
    // Rounds up, so the enlarged axis is never shorter than the output: 640 pixels shown in 800
    // give k = 2 and 1280 enlarged pixels.
    const int k = std::max(1, (out + in - 1) / in);
    const std::int64_t enlarged = std::int64_t{in} * k;
    for (int i = 0; i < out; ++i) {
        // The middle of frame pixel i in enlarged pixels, times 2 * out:
        // u = (i + 1/2) * enlarged / out - 1/2.
        const std::int64_t u2 = (2 * std::int64_t{i} + 1) * enlarged - out;
        std::int64_t t0 = 0;
        std::int64_t frac = 0;  // of 2 * out
        if (u2 > 0) {
            t0 = u2 / (2 * std::int64_t{out});
            frac = u2 % (2 * std::int64_t{out});
        }
        // The last enlarged pixel has no right neighbour and is paired with itself.
        const std::int64_t t1 = std::min(t0 + 1, enlarged - 1);
        AxisSample& s = samples[static_cast<std::size_t>(i)];
        s.a = static_cast<std::uint16_t>(t0 / k);
        s.b = static_cast<std::uint16_t>(t1 / k);
        const auto weight = static_cast<int>((frac * 256 + out) / (2 * std::int64_t{out}));
        // Leaves weight 0 wherever one picture pixel alone gives the colour, including a weight
        // rounded up to 256. Other weights lie between 1 and 255, which blend and cellSpans rely
        // on.
        if (s.a == s.b || weight == 0) {
            s.b = s.a;
        } else if (weight >= 256) {
            s.a = s.b;
        } else {
            s.weight = static_cast<std::uint16_t>(weight);
        }
    }
    return samples;
}

FrameLayout frameLayout(int width, int height) {
    FrameLayout l;
    l.width = std::max(0, width);
    l.height = std::max(0, height);
    // 4:3 exactly: a width of 4n, a height of 3n; a frame smaller than
    // 4 x 3 has no picture (n = 0), only the border colour.
    const int n = std::min(l.width / 4, l.height / 3);
    // A 1000 x 700 window gives n = min(250, 233) = 233: a picture of 932 x 699 with left = 34 and
    // top = 0, the odd spare row falling below it.
    l.pictureWidth = 4 * n;
    l.pictureHeight = 3 * n;
    l.left = (l.width - l.pictureWidth) / 2;
    l.top = (l.height - l.pictureHeight) / 2;
    l.columns = axisSamples(l.pictureWidth, kPictureWidth);
    l.rows = axisSamples(l.pictureHeight, kPictureHeight);
    l.cellColumns = cellSpans(l.columns, kCols, l.left);
    l.cellRows = cellSpans(l.rows, kRows, l.top);
    return l;
}

WindowSize initialWindowSize(int desktopWidth, int desktopHeight) {
    const int roomW = desktopWidth * 85 / 100;
    const int roomH = desktopHeight * 85 / 100;
    // Whole-pixel cells: 200 x 150 gives cells of 5 x 6.
    const int whole = std::min(roomW / 200, roomH / 150);
    // On a 1920 x 1080 desktop the room is 1632 x 918, so whole = min(8, 6) = 6 and the window is
    // 1200 x 900. A factor of 3 would give 600 x 450, under the minimum.
    if (whole >= 4) return WindowSize{200 * whole, 150 * whole};
    const int n = std::min(roomW / 4, roomH / 3);
    if (4 * n <= kMinimumWindow.width) return kMinimumWindow;
    return WindowSize{4 * n, 3 * n};
}

PixelRect cellRect(const FrameLayout& l, int row, int col) {
    const AxisSpan& xs = l.cellColumns[static_cast<std::size_t>(col)];
    const AxisSpan& ys = l.cellRows[static_cast<std::size_t>(row)];
    return PixelRect{xs.first, ys.first, xs.end - xs.first, ys.end - ys.first};
}

std::pair<int, int> framePixelOf(const FrameLayout& l, int x, int y) {
    const auto middle = [](int at, int picture, int in) {
        // Doubling keeps the half pixel in whole numbers. In a picture 800 wide, x = 1 gives 3 *
        // 800 / 1280 = 1, the frame column that blends pixel 0 with pixel 1 at weight 230.
        return static_cast<int>((std::int64_t{2 * at + 1} * picture) / (2 * std::int64_t{in}));
    };
    return {l.left + middle(x, l.pictureWidth, kPictureWidth), l.top + middle(y, l.pictureHeight, kPictureHeight)};
}

void renderCell(const ScreenFrame& p, const CodePageGlyphs& glyphs, int row, int col, const Look& look,
                const FrameLayout& l, Frame& frame) {
    // The cell and its neighbours at the picture's own size: the cell's
    // blended edges take their other colour from them.
    const int r0 = std::max(0, row - 1);
    const int r1 = std::min(kRows - 1, row + 1);
    const int c0 = std::max(0, col - 1);
    const int c1 = std::min(kCols - 1, col + 1);
    Frame source((c1 - c0 + 1) * kCellPixels, (r1 - r0 + 1) * kCellPixels);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            drawCell(p, glyphs, r, c, look, source, (c - c0) * kCellPixels, (r - r0) * kCellPixels);
    scaleInto(source, c0 * kCellPixels, r0 * kCellPixels, l, cellRect(l, row, col), frame);
}

void renderPictureCell(const ScreenFrame& p, const CodePageGlyphs& glyphs, int row, int col, const Look& look,
                       Frame& picture) {
    drawCell(p, glyphs, row, col, look, picture, col * kCellPixels, row * kCellPixels);
}

void renderPicture(const ScreenFrame& p, const CodePageGlyphs& glyphs, const Look& look, Frame& frame) {
    frame = Frame(kPictureWidth, kPictureHeight);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) drawCell(p, glyphs, r, c, look, frame, c * kCellPixels, r * kCellPixels);
}

void renderFrame(const ScreenFrame& p, const CodePageGlyphs& glyphs, const Look& look, const FrameLayout& l,
                 Frame& frame) {
    std::fill(frame.pixels.begin(), frame.pixels.end(), shown(textRgb(p.border), look));
    Frame source;
    renderPicture(p, glyphs, look, source);
    scaleInto(source, 0, 0, l, PixelRect{l.left, l.top, l.pictureWidth, l.pictureHeight}, frame);
}

std::vector<std::pair<int, int>> blinkingCells(const ScreenFrame& p, const CodePageGlyphs& glyphs) {
    std::vector<std::pair<int, int>> cells;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            const Cell cell = p.cells[r][c];
            const bool visibleGlyph = attrFg(cell.attr) != attrBg(cell.attr) && !glyphBlank(glyphs, cell.ch);
            const bool cursorHere = p.cursorShown && p.cursorRow == r && p.cursorCol == c;
            if ((attrBlink(cell.attr) && visibleGlyph) || cursorHere) cells.emplace_back(r, c);
        }
    return cells;
}

}  // namespace zel
