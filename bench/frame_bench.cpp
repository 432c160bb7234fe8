// What a frame costs the console host before the kernel: the copy of the
// console's picture out of the memory (ScreenFrame), and the terminal's
// bytes from it against the frame drawn last, with nothing changed, one
// cell changed, and the whole page; in UTF-8, and in ASCII alone (a C
// locale: the lines through the entry's line drawing set).
#include <benchmark/benchmark.h>

#include <memory>

#include "console/screen_frame.h"
#include "host/terminal/terminal_caps.h"
#include "host/terminal/terminal_picture.h"

namespace zel {
namespace {

// Something like the playing field: every row written in two colours.
std::unique_ptr<ConsoleMemory> busyMemory() {
    auto m = std::make_unique<ConsoleMemory>();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            m->cells[0][r][c] =
                Cell{static_cast<std::uint8_t>(r % 3 == 0 ? 205 : 'a' + c % 26), makeAttr((r + c) % 16, r % 8, false)};
    return m;
}

void BM_FrameCopy(benchmark::State& state) {
    const auto mem = busyMemory();
    ScreenFrame frame;
    for (auto _ : state) {
        copyScreenFrame(*mem, frame);
        benchmark::DoNotOptimize(frame);
    }
}
BENCHMARK(BM_FrameCopy);

// changed: 0 nothing, 1 one cell, 2 every cell.
void terminalFrames(benchmark::State& state, TerminalCharset charset) {
    auto loaded = loadTerminalCaps("xterm-256color");
    if (!loaded) {
        state.SkipWithError("no xterm-256color entry");
        return;
    }
    const TerminalCaps caps = *loaded;
    TerminalPicture picture(caps, ColourDepth::Sixteen, false, charset);
    const auto mem = busyMemory();
    const TerminalSize size{25, 80};
    (void)picture.frame(screenFrameOf(*mem), size);
    std::uint8_t n = 0;
    for (auto _ : state) {
        ++n;
        if (state.range(0) == 1) mem->cells[0][12][20].ch = static_cast<std::uint8_t>('0' + n % 10);
        if (state.range(0) == 2)
            for (auto& row : mem->cells[0])
                for (auto& c : row) c.attr = static_cast<std::uint8_t>(c.attr ^ 1);
        ScreenFrame frame;
        copyScreenFrame(*mem, frame);
        benchmark::DoNotOptimize(picture.frame(frame, size).size());
    }
}
void BM_TerminalFrame(benchmark::State& state) { terminalFrames(state, TerminalCharset::Utf8); }
BENCHMARK(BM_TerminalFrame)->Arg(0)->Arg(1)->Arg(2);
void BM_TerminalFrameAscii(benchmark::State& state) { terminalFrames(state, TerminalCharset::Ascii); }
BENCHMARK(BM_TerminalFrameAscii)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
}  // namespace zel

BENCHMARK_MAIN();
