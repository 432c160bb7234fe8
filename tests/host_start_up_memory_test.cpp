// What the host's start-up used deep on the stack is given back once the
// session runs, and nothing in the frames above is touched; a thread of the
// start leaves no stack behind.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "host/start_up_memory.h"
#include "host/terminal/own_stack_thread.h"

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

TEST(StartUpMemory, AThreadOfTheStartLeavesNoStackOnceJoined) {
    std::uintptr_t onItsStack = 0;
    {
        OwnStackThread thread([&onItsStack] {
            volatile char deep[64 * 1024];
            for (std::size_t i = 0; i < sizeof deep; i += 512) deep[i] = 1;
            onItsStack = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
        });
        ASSERT_TRUE(thread.started());
        thread.join();
    }
    ASSERT_NE(onItsStack, 0u);
    // The page its frame stood on is mapped no more.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    unsigned char in = 0;
    void* const start = reinterpret_cast<void*>(onItsStack / page * page);  // NOLINT(performance-no-int-to-ptr)
    EXPECT_EQ(mincore(start, page, &in), -1);
    EXPECT_EQ(errno, ENOMEM);
}

TEST(StartUpMemory, AThreadLetGoRunsOnAfterItsOwnerHasGone) {
    auto go = std::make_shared<std::atomic<bool>>(false);
    auto done = std::make_shared<std::atomic<bool>>(false);
    {
        OwnStackThread thread([go, done] {
            while (!go->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            done->store(true);
        });
        ASSERT_TRUE(thread.started());
        thread.letGo();
    }
    go->store(true);
    for (int i = 0; i < 5000 && !done->load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(done->load());
}

}  // namespace
}  // namespace zel
