// The game on the headless console: how long a key takes from the
// type-ahead queue to its echo in screen memory, and how long a whole
// problem takes.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "console/console.h"
#include "game/game.h"
#include "headless/headless_platform.h"
#include "services/program_main.h"

namespace zel {
namespace {

// Calls back whenever the game waits for a key with nothing left to type.
class BenchPlatform : public HeadlessPlatform {
public:
    std::function<void()> onKeyWait;
    void waitForInput(std::uint32_t seen, std::int64_t deadlineNs) override {
        if (deadlineNs < 0 && scriptDone() && memory().keys.empty() && onKeyWait) onKeyWait();
        HeadlessPlatform::waitForInput(seen, deadlineNs);
    }
};

// A folder holding a hand-off file for addition.
struct HandOffFolder {
    std::string path;
    HandOffFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zelbench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
        std::ofstream(path + "/Zelplay.DAT", std::ios::binary) << "2\r\n";
    }
    ~HandOffFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

int cellAt(HeadlessPlatform& p, int row, int col) { return p.memory().cells[0][row - 1][col - 1].ch; }

// One iteration: a digit (or, every other time, Backspace) put in the
// type-ahead queue, read by the answer key wait and echoed in the answer box.
void BM_KeyToEcho(benchmark::State& state) {
    HandOffFolder folder;
    BenchPlatform platform;
    platform.setWorkDir(folder.path);
    platform.setTimeOfDay(TimeOfDay{10, 15, 30, 25});
    Console console(platform);
    bool digitNext = true;
    bool first = true;
    platform.onKeyWait = [&] {
        if (!first && cellAt(platform, 21, 24) != (digitNext ? ' ' : '5')) {
            state.SkipWithError("the key was not echoed");
            platform.typeAhead(keys::kEsc);
            return;
        }
        first = false;
        if (!state.KeepRunning()) {
            platform.typeAhead(keys::kEsc);
            return;
        }
        platform.typeAhead(digitNext ? HeadlessPlatform::key('5') : keys::kBackspace);
        digitNext = !digitNext;
    };
    runProgramBody(console, [](Console& c) { runGame(c); });
}
BENCHMARK(BM_KeyToEcho);

// One iteration: a whole problem read off its rung and answered right,
// with the siren and the cleared ladder after every tenth.
void BM_ProblemAnsweredRight(benchmark::State& state) {
    HandOffFolder folder;
    BenchPlatform platform;
    platform.setWorkDir(folder.path);
    platform.setTimeOfDay(TimeOfDay{10, 15, 30, 25});
    Console console(platform);
    platform.onKeyWait = [&] {
        platform.clearRecords();
        if (!state.KeepRunning()) {
            platform.typeAhead(keys::kEsc);
            return;
        }
        const int row = platform.memory().cursor[0].row;
        auto number = [&](int col) {
            return (cellAt(platform, row, col) - '0') * 10 + cellAt(platform, row, col + 1) - '0';
        };
        const int answer = number(14) + number(19);
        platform.scriptText(std::to_string(answer) + "\r");
    };
    runProgramBody(console, [](Console& c) { runGame(c); });
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProblemAnsweredRight);

}  // namespace
}  // namespace zel

BENCHMARK_MAIN();
