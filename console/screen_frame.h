// The picture the console shows at one moment: the visible page's cells
// with their colours and blinking, the cursor and the border, copied out of
// the console memory in one go. The terminal, the window and the page each
// draw only from such a copy, against the copy they drew last, never from
// the memory itself, which a program may write while they draw: a cell is
// known to be drawn exactly as it was sent.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

#include "console/console_memory.h"

namespace zel {

struct ScreenFrame {
    Cell cells[kRows][kCols];
    bool cursorShown = false;
    int cursorRow = 0;    // 0-based cell of the cursor
    int cursorCol = 0;    // column 40 (39 here) in the line-full state
    int cursorStart = 2;  // scan lines of the cursor
    int cursorEnd = 10;
    int border = 0;  // 0-15
    // The memory's screenGeneration when the copy was taken: a later
    // change bumps it.
    std::uint32_t generation = 0;
};

// Half the blink period: 16 frames of a 60 Hz screen, a blink rate of
// 1.875 Hz with blinking text (and the cursor) shown half of the time.
inline constexpr std::int64_t kBlinkHalfNs = 266'666'667;

inline bool sameCell(const Cell& a, const Cell& b) { return a.ch == b.ch && a.attr == b.attr; }
inline bool sameRow(const Cell (&a)[kCols], const Cell (&b)[kCols]) { return std::memcmp(a, b, sizeof a) == 0; }

// How many times a copy is taken again when the memory changed while it
// was taken. A program that writes all the time leaves the last copy, torn
// but drawn as it is, and its next change draws it again.
inline constexpr int kFrameCopyTries = 4;

// The reads of the memory a copy makes, in this order (one of each but
// the rows): the generation, the visible page, its 25 rows, the cursor's
// state, the page's cursor, its scan lines, the border, the generation
// again.
class MemoryReads {
public:
    explicit MemoryReads(const ConsoleMemory& memory) : mem_(memory) {}
    std::uint32_t generation() const { return mem_.screenGeneration.load(std::memory_order_acquire); }
    int visiblePage() const { return mem_.visiblePage.load(std::memory_order_relaxed); }
    void row(int page, int r, Cell (&out)[kCols]) const { std::memcpy(out, mem_.cells[page][r], sizeof out); }
    bool cursorShown() const { return mem_.cursorShown.load(std::memory_order_relaxed); }
    PageCursor cursor(int page) const { return mem_.cursor[page]; }
    int cursorStart() const { return mem_.cursorStartLine; }
    int cursorEnd() const { return mem_.cursorEndLine; }
    int border() const { return mem_.borderColor.load(std::memory_order_relaxed); }

private:
    const ConsoleMemory& mem_;
};

// One copy through reads such as MemoryReads'. The page and the cursor are
// masked and clamped into range whatever the memory holds. True when the
// generation stood still across it.
template <class Reads>
bool copyScreenFrameOnce(Reads& reads, ScreenFrame& frame) {
    const std::uint32_t before = reads.generation();
    const int page = reads.visiblePage() & (kPages - 1);
    for (int r = 0; r < kRows; ++r) reads.row(page, r, frame.cells[r]);
    frame.cursorShown = reads.cursorShown();
    const PageCursor at = reads.cursor(page);
    frame.cursorRow = (at.row < 1 ? 1 : at.row > kRows ? kRows : at.row) - 1;
    frame.cursorCol = (at.col < 1 ? 1 : at.col > kCols ? kCols : at.col) - 1;
    frame.cursorStart = reads.cursorStart();
    frame.cursorEnd = reads.cursorEnd();
    frame.border = reads.border() & 15;
    frame.generation = before;
    std::atomic_thread_fence(std::memory_order_acquire);
    return reads.generation() == before;
}

// A consistent copy: taken again while the memory moved under it, up to
// kFrameCopyTries times. The frame's generation is the one read before the
// copy kept, so a change it may have missed draws again.
template <class Reads>
void copyScreenFrameWith(Reads& reads, ScreenFrame& frame) {
    for (int tries = 1; !copyScreenFrameOnce(reads, frame) && tries < kFrameCopyTries; ++tries) {
    }
}

inline void copyScreenFrame(const ConsoleMemory& memory, ScreenFrame& frame) {
    MemoryReads reads(memory);
    copyScreenFrameWith(reads, frame);
}

inline ScreenFrame screenFrameOf(const ConsoleMemory& memory) {
    ScreenFrame frame;
    copyScreenFrame(memory, frame);
    return frame;
}

}  // namespace zel
