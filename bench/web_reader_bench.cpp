// The page's screen reader layer (web/screen_reader.h), natively: what the
// page pays after a drawing. A picture like the last one (a flip of the
// blink phase) is one comparison; a changed one is read into its rows and
// its words. The pictures are real ones: the playing field with a digit
// typed, and the menu.
#include <benchmark/benchmark.h>

#include <string_view>

#include "console/cp437.h"
#include "web/screen_reader.h"

namespace zel {
namespace {

void put(ScreenFrame& f, int row, int col, std::string_view utf8, int fg, int bg) {
    const std::string codes = cp437(utf8);
    for (std::size_t i = 0; i < codes.size(); ++i)
        f.cells[row - 1][col - 1 + static_cast<int>(i)] =
            Cell{static_cast<std::uint8_t>(codes[i]), makeAttr(fg, bg, false)};
}

// The playing field with a problem on the bottom rung.
ScreenFrame playingField() {
    ScreenFrame f;
    put(f, 2, 13, "╔══╦═╦══╗", 3, 1);
    for (int r = 3; r <= 21; r += 2) put(f, r, 13, "║  ║ ║  ║", 3, 1);
    for (int r = 4; r <= 20; r += 2) put(f, r, 13, "╠══╬═╬══╣", 3, 1);
    put(f, 22, 13, "╚══╩═╩══╝", 3, 1);
    put(f, 2, 30, "╔═════╗", 1, 2);
    put(f, 3, 30, "║SCORE║", 1, 2);
    put(f, 5, 30, "║ 50.0║", 1, 2);
    put(f, 22, 1, "F1 = HELP", 1, 0);
    put(f, 24, 1, "F2 = MENU", 1, 0);
    put(f, 24, 13, "F5 = Use slate", 1, 0);
    put(f, 24, 30, "Esc = QUIT", 1, 0);
    put(f, 21, 14, "47", 2, 1);
    put(f, 21, 17, "+", 2, 4);
    put(f, 21, 19, "38", 2, 1);
    put(f, 20, 23, "╔═══╗", 2, 0);
    put(f, 21, 23, "║   ║", 2, 0);
    put(f, 22, 23, "╚═══╝", 2, 0);
    f.cursorShown = true;
    f.cursorRow = 20;
    f.cursorCol = 23;
    return f;
}

void BM_ReaderSamePicture(benchmark::State& state) {
    ScreenReader reader;
    const ScreenFrame f = playingField();
    reader.update(f);
    for (auto _ : state) benchmark::DoNotOptimize(reader.update(f));
}
BENCHMARK(BM_ReaderSamePicture);

// A digit typed and taken back, in turn: each picture differs from the last.
void BM_ReaderDigitTyped(benchmark::State& state) {
    ScreenReader reader;
    const ScreenFrame empty = playingField();
    ScreenFrame typed = empty;
    put(typed, 21, 24, "8", 2, 0);
    typed.cursorCol = 24;
    bool odd = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(reader.update(odd ? empty : typed));
        odd = !odd;
    }
}
BENCHMARK(BM_ReaderDigitTyped);

}  // namespace
}  // namespace zel

BENCHMARK_MAIN();
