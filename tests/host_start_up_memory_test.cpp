// What the host's start-up used deep on the stack is given back once the
// session runs, and nothing in the frames above is touched.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "host/start_up_memory.h"

namespace zel {
namespace {

constexpr std::size_t kDeep = std::size_t{256} * 1024;

// Takes a frame as deep as terminfo's reader does, writes all of it and
// returns the address of its lowest whole page.
[[gnu::noinline]] std::uintptr_t useDeepStack() {
    volatile char buffer[kDeep];
    for (std::size_t i = 0; i < kDeep; i += 512) buffer[i] = 1;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    return (reinterpret_cast<std::uintptr_t>(&buffer[0]) + page - 1) / page * page;
}

// How many of the pages from `from` on, `count` of them, are in memory.
std::size_t residentPages(std::uintptr_t from, std::size_t count) {
    std::vector<unsigned char> in(count);
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* const start = reinterpret_cast<void*>(from);  // NOLINT(performance-no-int-to-ptr)
    if (mincore(start, count * page, in.data()) != 0) return 0;
    std::size_t n = 0;
    for (unsigned char c : in) n += c & 1;
    return n;
}

TEST(StartUpMemory, TheStackBelowTheCallerIsGivenBackAndTheFramesAboveKept) {
    char above[4096];
    std::memset(above, 'x', sizeof above);
    const std::uintptr_t deep = useDeepStack();
    const std::size_t pages = 32;  // the deepest 128 kB of the frame
    ASSERT_EQ(residentPages(deep, pages), pages);
    releaseStartUpMemory();
    EXPECT_EQ(residentPages(deep, pages), 0u);
    for (char c : above) ASSERT_EQ(c, 'x');
    // Reached again, the stack is there as before.
    EXPECT_EQ(residentPages(useDeepStack(), pages), pages);
}

}  // namespace
}  // namespace zel
