/*
 * Carries out a program's screen, keyboard, timing and random number calls on the ConsoleMemory of
 * its Platform. Printing reads the active page and its cursor through checked copies, writeChar
 * stores the cells, and touched then announces the change if that page is visible. Keys are taken
 * from the shared queue by readKey, and both kinds of wait sleep on pressCount, which has to be
 * sampled before the condition is tested. Arguments out of range throw ProgramError before any
 * state changes.
 */
#include "console/console.h"

#include <cmath>
#include <cstring>
#include <exception>

#include "console/key_codes.h"
#include "console/memory_ranges.h"
#include "console/program_error.h"
#include "console/timer_clock.h"

namespace zel {
namespace {

void require(bool ok) {
    if (!ok) throw ProgramError(kIllegalFunctionCall);
}

constexpr std::int64_t kTickDivisor = 65536;

}  // namespace

std::int64_t ticksAt(std::int64_t ns) { return timerTicksAt(ns, kTickDivisor); }

std::int64_t tickStartNs(std::int64_t tick) { return timerTickStartNs(tick, kTickDivisor); }

Console::Console(Platform& platform) : platform_(platform), mem_(platform.memory()), speaker_(platform) {}

// --- Screen ---------------------------------------------------------------

void Console::touched(int page) {
    // A change on a hidden page needs no redraw, because setScreenPages announces the page it
    // makes visible. The release order lets a reader that acquires the new count see the cells
    // written before it.
    if (page == mem_.visiblePage.load(std::memory_order_relaxed)) {
        mem_.screenGeneration.fetch_add(1, std::memory_order_release);
        platform_.screenChanged();
    }
}

// Foregrounds 16 to 31 are colours 0 to 15 with blink, and backgrounds 8 to 15 fold onto 0 to 7:
// foreground 20 on background 9 gives 4, 1 and blink, byte 0x94.
std::uint8_t Console::attr() const { return makeAttr(foreground_ % 16, background_ % 8, foreground_ >= 16); }

void Console::selectTextScreen() {
    if (mem_.textScreenSelected) return;
    for (auto& page : mem_.cells)
        for (auto& row : page)
            for (auto& c : row) c = Cell{};
    for (auto& c : mem_.cursor) c = PageCursor{};
    mem_.textScreenSelected = true;
    touched(mem_.visiblePage);
}

void Console::setScreenPages(int active, int visible) {
    require(active >= 0 && active < kPages && visible >= 0 && visible < kPages);
    mem_.activePage = static_cast<std::uint8_t>(active);
    mem_.visiblePage.store(static_cast<std::uint8_t>(visible), std::memory_order_relaxed);
    touched(visible);
}

void Console::setColor(std::optional<int> fg, std::optional<int> bg, std::optional<int> border) {
    // All three values are checked before the first is stored, so a bad border leaves the colours
    // as they were.
    require(!fg || (*fg >= 0 && *fg <= 31));
    require(!bg || (*bg >= 0 && *bg <= 15));
    require(!border || (*border >= 0 && *border <= 15));
    if (fg) foreground_ = *fg;
    if (bg) background_ = *bg;
    // The border is part of the picture: a change of it alone is drawn.
    if (border && mem_.borderColor.exchange(static_cast<std::uint8_t>(*border), std::memory_order_relaxed) != *border)
        touched(mem_.visiblePage);
}

int Console::activePage() const {
    const int page = mem_.activePage;
    if (!pageInRange(page)) throw ConsoleDamaged();
    return page;
}

PageCursor Console::cursorOf(int page) const {
    const PageCursor c = mem_.cursor[page];
    if (!cursorInRange(c)) throw ConsoleDamaged();
    return c;
}

void Console::setCursor(int row, int col) {
    // Column 41 is refused: the line-full state comes from writing a character, not from placing
    // the cursor.
    require(row >= 1 && row <= kRows && col >= 1 && col <= kCols);
    const int page = activePage();
    mem_.cursor[page] = PageCursor{static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(col)};
    touched(page);
}

void Console::setCursorVisible(bool visible) {
    mem_.cursorShown.store(visible, std::memory_order_relaxed);
    touched(mem_.visiblePage);
}

void Console::setCursorVisible(bool visible, int startLine, int endLine) {
    require(startLine >= 0 && startLine <= 31 && endLine >= 0 && endLine <= 31);
    mem_.cursorStartLine = static_cast<std::uint8_t>(startLine);
    mem_.cursorEndLine = static_cast<std::uint8_t>(endLine);
    // Called last, so that the new cursor lines are already stored when the change is announced.
    setCursorVisible(visible);
}

void Console::clearScreen() {
    const Cell blank{32, attr()};
    const int page = activePage();
    for (auto& row : mem_.cells[page])
        for (auto& c : row) c = blank;
    mem_.cursor[page] = PageCursor{};
    touched(page);
}

void Console::scrollWindow(int page) {
    auto& cells = mem_.cells[page];
    // Copies downwards from the top, so each row is read before it is overwritten. Row 25 (index
    // 24) is neither moved nor cleared.
    for (int r = 0; r < 23; ++r)
        for (int c = 0; c < kCols; ++c) cells[r][c] = cells[r + 1][c];
    for (int c = 0; c < kCols; ++c) cells[23][c] = Cell{32, attr()};
}

// The cursor c of the page moved to the start of the next line (scrolling
// rows 1 to 24 at the bottom), stored and returned.
PageCursor Console::lineBreak(int page, PageCursor c) {
    // From row 23 the cursor goes to 24; from row 24 or 25 the window scrolls and the cursor ends
    // on row 24.
    c.col = 1;
    if (c.row <= 23) {
        ++c.row;
    } else {
        scrollWindow(page);
        c.row = 24;
    }
    mem_.cursor[page] = c;
    return c;
}

// Also resolves a held-back move: after 40 characters on row 5 the cursor is at (5,41) and goes to
// (6,1), with no blank line between.
void Console::lineBreak() {
    const int page = activePage();
    lineBreak(page, cursorOf(page));
}

void Console::writeChar(std::uint8_t ch) {
    const int page = activePage();
    PageCursor c = cursorOf(page);
    // The held-back move happens here, before the cell is indexed, since column 41 lies outside
    // the row. Filling row 24 therefore doesn't scroll until another character follows. The caller
    // announces the change once for the whole text.
    if (c.col == kLineFullCol) c = lineBreak(page, c);
    mem_.cells[page][c.row - 1][c.col - 1] = Cell{ch, attr()};
    ++c.col;
    mem_.cursor[page] = c;
}

void Console::printText(std::string_view text, bool withLineBreak) {
    const int col = activeCursor().col;
    const int left = kLineFullCol - col;  // 0 in the line-full state
    // A text that doesn't fit starts on a new line unless it is already at column 1. At column 30
    // there is room for 11 characters, so 12 move down; longer than 40, they wrap in writeChar.
    if (static_cast<int>(text.size()) > left && col != 1) lineBreak();
    for (char ch : text) writeChar(static_cast<std::uint8_t>(ch));
    if (withLineBreak) lineBreak();
    touched(mem_.activePage);
}

void Console::printNumber(std::string_view format, float value, bool withLineBreak) {
    // There is no fit test as in printText: a field that reaches the right edge is split across
    // two lines.
    for (char ch : formatNumber(format, value)) writeChar(static_cast<std::uint8_t>(ch));
    if (withLineBreak) lineBreak();
    touched(mem_.activePage);
}

int Console::charAt(int row, int col) const {
    require(row >= 1 && row <= kRows && col >= 1 && col <= kCols);
    const int ch = mem_.cells[activePage()][row - 1][col - 1].ch;
    return ch == 0 ? 32 : ch;
}

int Console::cursorRow() const {
    const PageCursor c = activeCursor();
    // Reports where the next character will land: (5,41) reads as row 6, column 1, while (24,41)
    // stays on row 24 because the window will scroll.
    if (c.col == kLineFullCol) return c.row < 24 ? c.row + 1 : 24;
    return c.row;
}

int Console::cursorCol() const {
    const PageCursor c = activeCursor();
    return c.col == kLineFullCol ? 1 : c.col;
}

void Console::hideFunctionKeyLine() {}

// --- Keyboard -------------------------------------------------------------

std::string Console::readKey() {
    // The rest of a function-key text comes before newer keys. With "RUN" assigned, one press
    // gives "R", and the next two calls give "U" and "N".
    if (!pendingKeyText_.empty()) {
        std::string out(1, pendingKeyText_.front());
        pendingKeyText_.erase(0, 1);
        return out;
    }
    KeyPress k;
    if (!mem_.keys.pop(k)) return {};
    if (k.ch != 0) return std::string(1, static_cast<char>(k.ch));
    int fn = 0;
    if (k.scan >= scan::kF1 && k.scan <= scan::kF10) fn = k.scan - scan::kF1 + 1;
    if (fn != 0 && !functionKeys_[fn - 1].empty()) {
        const std::string& text = functionKeys_[fn - 1];
        pendingKeyText_ = text.substr(1);
        return text.substr(0, 1);
    }
    // Two characters, 0 and the scan code, for keys without a character code, including function
    // keys with no text. The result is not empty, so waitForKey accepts it.
    return std::string{'\0', static_cast<char>(k.scan)};
}

std::string Console::waitForKey() {
    for (;;) {
        // Sampled before the queue is looked at: a key arriving in between changes the count, so
        // the wait below doesn't sleep through it.
        const auto seen = mem_.pressCount.load(std::memory_order_acquire);
        std::string key = readKey();
        if (!key.empty()) return key;
        // Tested only once readKey has nothing left, so keys typed before the input ended are
        // still delivered.
        if (mem_.inputEnded.load(std::memory_order_acquire)) throw InputEnded();
        platform_.waitForInput(seen, -1);
    }
}

void Console::refuseKey() {
    beep();
    // This also drops the undelivered rest of a function-key text.
    while (!readKey().empty()) {
    }
}

void Console::assignFunctionKey(int n, std::string_view text) {
    require(n >= 1 && n <= 10);
    functionKeys_[n - 1] = std::string(text.substr(0, 15));
}

// --- Time, sound, random ----------------------------------------------------

void Console::waitSeconds(int n) {
    require(n >= 0);
    // Watches for new presses, not the queue: keys typed ahead don't cut the wait short, and a key
    // that ends it stays queued for readKey.
    const auto seen = mem_.pressCount.load(std::memory_order_acquire);
    // Zero means no time limit: only a key press ends the wait, or InputEnded.
    if (n == 0) {
        while (mem_.pressCount.load(std::memory_order_acquire) == seen) {
            if (mem_.inputEnded.load(std::memory_order_acquire)) throw InputEnded();
            platform_.waitForInput(seen, -1);
        }
        return;
    }
    // Whole-number form of 18.2 ticks a second: 3 seconds give 54 + 1 = 55 ticks, 10 seconds give
    // 180 + 2 = 182.
    const std::int64_t ticks = 18LL * n + std::lround(n / 5.0);
    const std::int64_t deadline = tickStartNs(ticksAt(platform_.nowNs()) + ticks);
    // Input that has ended for good ends the wait too; the next key wait
    // then ends the program.
    while (mem_.pressCount.load(std::memory_order_acquire) == seen && platform_.nowNs() < deadline &&
           !mem_.inputEnded.load(std::memory_order_acquire))
        platform_.waitForInput(seen, deadline);
}

void Console::beep() {
    speaker_.waitUntilSilent();
    platform_.bell();
}

void Console::playTune(std::string_view tune) { speaker_.playTune(tune); }

void Console::playTone(double frequencyHz, double durationTicks) { speaker_.playTone(frequencyHz, durationTicks); }

float Console::randomUnit() {
    // The state stays below 2^24, which a float holds exactly, so the result is at least 0 and
    // below 1. The initial 327680 steps to 11837123, giving about 0.7055.
    randomState_ =
        static_cast<std::uint32_t>((static_cast<std::uint64_t>(randomState_) * 16598013u + 12820163u) % 16777216u);
    return static_cast<float>(randomState_) / 16777216.0f;
}

void Console::reseedFromClock() {
    const TimeOfDay t = platform_.timeOfDay();
    const double seconds = t.hours * 3600.0 + t.minutes * 60.0 + t.seconds + t.hundredths / 100.0;
    const auto single = static_cast<float>(seconds);
    // The double's bits (std::memcpy rather than std::bit_cast, which the
    // browser build's library lacks).
    const double widened = single;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &widened, sizeof bits);
    // Folds the upper half of the double into 16 bits. One second after midnight is 1.0, whose top
    // words 0x3FF0 and 0x0000 give 0x3FF0.
    const std::uint32_t mix = ((bits >> 48) ^ (bits >> 32)) & 0xFFFF;
    // Only bits 8 to 23 are replaced; the old low byte stays, so the same clock time can still
    // lead to different sequences.
    randomState_ = (mix << 8) | (randomState_ & 0xFF);
}

// --- Program switching ------------------------------------------------------

void Console::runProgram(std::string_view name) {
    // Files and sound are dealt with first because nothing after execProgram runs.
    openFiles_.closeAll();
    speaker_.stopAll();
    platform_.execProgram(name);
    std::terminate();  // execProgram does not return
}

}  // namespace zel
