/*
 * Looks up the PC scan code of a cursor key under its held modifier, and hands key presses to the
 * shared console memory, where the queue holds the keys and a separate counter records that
 * something was pressed.
 */
#include "console/keyboard.h"

namespace zel {

std::uint8_t cursorKeyScan(CursorKey key, Modifier held) {
    struct Scans {
        std::uint8_t plain;
        std::uint8_t ctrl;
        std::uint8_t alt;
    };
    // The key's value is the row index, so the rows must keep CursorKey's order: Left is row 3,
    // and with Ctrl it gives 115.
    static constexpr Scans kScans[kCursorKeyCount] = {
        {scan::kHome, scan::kCtrlHome, scan::kAltHome},    {scan::kUp, scan::kCtrlUp, scan::kAltUp},
        {scan::kPgUp, scan::kCtrlPgUp, scan::kAltPgUp},    {scan::kLeft, scan::kCtrlLeft, scan::kAltLeft},
        {scan::kRight, scan::kCtrlRight, scan::kAltRight}, {scan::kEnd, scan::kCtrlEnd, scan::kAltEnd},
        {scan::kDown, scan::kCtrlDown, scan::kAltDown},    {scan::kPgDn, scan::kCtrlPgDn, scan::kAltPgDn},
        {scan::kIns, scan::kCtrlIns, scan::kAltIns},       {scan::kDel, scan::kCtrlDel, scan::kAltDel},
    };
    const Scans& s = kScans[static_cast<int>(key)];
    return held == Modifier::Ctrl ? s.ctrl : held == Modifier::Alt ? s.alt : s.plain;
}

void deliverKey(ConsoleMemory& mem, KeyPress key) {
    mem.keys.push(key);  // false when full: the key is dropped, the press still counts
    // Counted after the push: the count's release order lets a reader that acquires the new count
    // also see the queued key.
    countKeyPress(mem);
}

void countKeyPress(ConsoleMemory& mem) { mem.pressCount.fetch_add(1, std::memory_order_release); }

}  // namespace zel
