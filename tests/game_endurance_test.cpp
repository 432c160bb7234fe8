// A long sitting: 100,000 problems run in the stack of one problem and
// without the memory growing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>

#include "tests/game_pupil.h"

namespace zel::game_test {
namespace {

// The address sanitizer keeps freed memory in quarantine, so resident memory
// grows under it whether or not anything leaks; it finds leaks itself.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFreedMemoryQuarantined = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kFreedMemoryQuarantined = true;
#else
constexpr bool kFreedMemoryQuarantined = false;
#endif
#else
constexpr bool kFreedMemoryQuarantined = false;
#endif

// A field of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
long statusKb(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

TEST(GameEndurance, HundredThousandProblemsRunInConstantStackAndMemory) {
    constexpr int kProblems = 100000;
    constexpr int kSettled = 1000;
    Game game;
    game.writeHandOff("0\r\n");  // mixed: both kinds of problem

    int problems = 0;
    std::uintptr_t deepestSettled = std::numeric_limits<std::uintptr_t>::max();
    std::uintptr_t deepest = deepestSettled;
    long peakSettledKb = 0;
    long peakEndKb = 0;
    std::string finalCount;
    game.platform.onKeyWait = [&] {
        volatile char marker = 0;
        deepest = std::min(deepest, reinterpret_cast<std::uintptr_t>(&marker));
        ++problems;
        game.platform.clearRecords();  // the test platform's own logs of bells and sounds
        if (problems == kSettled) {
            deepestSettled = deepest;
            peakSettledKb = statusKb("VmHWM");
        }
        if (problems > kProblems) {
            finalCount = game.text(9, 32, 7);
            peakEndKb = statusKb("VmHWM");
            game.platform.scriptKey(keys::kEsc);
            return;
        }
        // Mostly right, with a wrong-then-right and a miss in every 25, so
        // that the top rung, the misses and the first wrong answers all come.
        const int answer = game.problem().answer();
        const std::string right = std::to_string(answer) + "\r";
        const std::string wrong = std::to_string(answer + 1) + "\r";
        switch (problems % 25) {
            case 13: game.platform.scriptText(wrong + right); break;
            case 14: game.platform.scriptText(wrong + wrong); break;
            default: game.platform.scriptText(right); break;
        }
    };
    EXPECT_EQ(game.play(), 0);
    EXPECT_EQ(problems, kProblems + 1);
    EXPECT_EQ(finalCount, "%100000");
    // Every problem's key wait stands at the same depth of the stack.
    EXPECT_EQ(deepest, deepestSettled);
    // The peak resident memory hardly moves once the game has settled.
    RecordProperty("peak_rss_growth_kb", static_cast<int>(peakEndKb - peakSettledKb));
    if (kFreedMemoryQuarantined) return;
    ASSERT_GT(peakSettledKb, 0);
    EXPECT_LT(peakEndKb - peakSettledKb, 1024) << "settled " << peakSettledKb << " kB, end " << peakEndKb << " kB";
}

}  // namespace
}  // namespace zel::game_test
