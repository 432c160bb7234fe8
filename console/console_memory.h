// The console's memory: the eight text pages with their cursors, the display
// state and the keyboard's type-ahead queue. Like a PC's video memory and
// BIOS data area it outlives the programs: the real console keeps it in a
// shared mapping that the console host draws from and that survives the
// switch from one program to the other; the headless console keeps it in an
// ordinary object. Everything in here is plain data or lock-free atomics, so
// the same layout works inside one process and across processes.
#pragma once

#include <atomic>
#include <cstdint>

#include "console/shared_flag.h"
#include "console/sound/sound_shared.h"

namespace zel {

inline constexpr int kRows = 25;
inline constexpr int kCols = 40;
inline constexpr int kPages = 8;
// Column 41 is the "line full" state: column 40 was just written and the
// move to the next line is held back until the next character.
inline constexpr int kLineFullCol = kCols + 1;

// Attribute byte as on a colour text adapter: bits 0-3 foreground,
// bits 4-6 background, bit 7 blink.
struct Cell {
    std::uint8_t ch = 32;
    std::uint8_t attr = 7;
};

inline constexpr std::uint8_t makeAttr(int fg, int bg, bool blink) {
    return static_cast<std::uint8_t>((fg & 15) | ((bg & 7) << 4) | (blink ? 0x80 : 0));
}
inline constexpr int attrFg(std::uint8_t a) { return a & 15; }
inline constexpr int attrBg(std::uint8_t a) { return (a >> 4) & 7; }
inline constexpr bool attrBlink(std::uint8_t a) { return (a & 0x80) != 0; }

struct PageCursor {
    std::uint8_t row = 1;  // 1..25
    std::uint8_t col = 1;  // 1..41
};

// One key press as the keyboard buffer holds it: the character code (0 for
// keys without one) and the PC scan code.
struct KeyPress {
    std::uint8_t ch = 0;
    std::uint8_t scan = 0;
};

inline constexpr std::uint16_t packKey(KeyPress k) { return static_cast<std::uint16_t>(k.ch | (k.scan << 8)); }
inline constexpr KeyPress unpackKey(std::uint16_t v) {
    return KeyPress{static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>(v >> 8)};
}

// The type-ahead queue: one producer (the keyboard side) and one consumer
// (the program). It keeps at most kTypeAhead keys, as a PC's buffer did;
// keys beyond that are dropped.
inline constexpr std::uint32_t kKeySlots = 16;
inline constexpr std::uint32_t kTypeAhead = kKeySlots - 1;

struct KeyQueue {
    std::atomic<std::uint32_t> head{0};  // next slot to read (consumer)
    std::atomic<std::uint32_t> tail{0};  // next slot to write (producer)
    std::atomic<std::uint16_t> slots[kKeySlots]{};

    bool push(KeyPress k) {
        const auto t = tail.load(std::memory_order_relaxed);
        const auto h = head.load(std::memory_order_acquire);
        if (t - h >= kTypeAhead) return false;
        slots[t % kKeySlots].store(packKey(k), std::memory_order_relaxed);
        tail.store(t + 1, std::memory_order_release);
        return true;
    }
    bool pop(KeyPress& out) {
        const auto h = head.load(std::memory_order_relaxed);
        const auto t = tail.load(std::memory_order_acquire);
        if (h == t) return false;
        out = unpackKey(slots[h % kKeySlots].load(std::memory_order_relaxed));
        head.store(h + 1, std::memory_order_release);
        return true;
    }
    bool empty() const { return head.load(std::memory_order_acquire) == tail.load(std::memory_order_acquire); }
    // How many more keys the queue takes now (the producer's view).
    int room() const {
        const auto used = tail.load(std::memory_order_relaxed) - head.load(std::memory_order_acquire);
        return used >= kTypeAhead ? 0 : static_cast<int>(kTypeAhead - used);
    }
};

inline constexpr std::uint32_t kMemoryMagic = 0x5A454C31;  // "ZEL1"

struct ConsoleMemory {
    std::uint32_t magic = kMemoryMagic;

    // Display: pages, their cursors and what is shown.
    Cell cells[kPages][kRows][kCols];
    PageCursor cursor[kPages];
    std::uint8_t activePage = 0;
    std::atomic<std::uint8_t> visiblePage{0};
    SharedFlag cursorShown{false};
    std::uint8_t cursorStartLine = 2;
    std::uint8_t cursorEndLine = 10;
    std::atomic<std::uint8_t> borderColor{0};
    // Set once a program has selected the 40 x 25 text screen; a later
    // selection (by the next program) then changes nothing.
    SharedFlag textScreenSelected{false};

    // Bumped after every change of what the display shows; the host redraws
    // when it sees a new value.
    std::atomic<std::uint32_t> screenGeneration{0};

    // Keyboard.
    KeyQueue keys;
    // Counts every key press, also the dropped ones and presses of a key
    // that delivers nothing; a wait ends when it changes. It is also the
    // word a waiting program blocks on.
    std::atomic<std::uint32_t> pressCount{0};
    // Set when input has ended for good (end of file, hang-up, closed
    // window): a program waiting for a key then ends as Esc ends it.
    SharedFlag inputEnded{false};

    // Loudspeaker: the sound queue and the player's state.
    SoundShared sound;

    // The real console's plumbing between a program and the console host.
    // Set by the program when it tells the host that the screen changed,
    // cleared by the host before it draws: a program tells the host only
    // once per drawing, so printing stays cheap.
    SharedFlag screenDirty{false};
    // Bumped by the program for each console bell; the host rings it.
    std::atomic<std::uint32_t> bellCount{0};
    // The console host's process id; a program joining the console checks
    // that its host is still there.
    std::int32_t hostPid = 0;

    ConsoleMemory() {
        for (auto& page : cells)
            for (auto& row : page)
                for (auto& c : row) c = Cell{};
    }
};

}  // namespace zel
