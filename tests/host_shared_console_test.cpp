// The program's side of the real console: the shared console memory as a
// joining program finds it, the blocking wait for a key, the screen-change
// notice and the lookup of the partner program.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <thread>

#include "console/program_error.h"
#include "console/screen_text.h"
#include "link/futex.h"
#include "link/shared_console.h"
#include "platform/real_platform.h"

namespace zel {
namespace {

struct SharedConsoleTest : ::testing::Test {
    SharedConsole shared = createSharedConsole();
    ConsoleMemory& mem = *shared.memory;

    void TearDown() override {
        unsetenv(kConsoleFdsVariable);
        munmap(shared.memory, sizeof(ConsoleMemory));
        close(shared.memoryFd);
        close(shared.notifyFd);
    }
    std::uint64_t notices() {
        std::uint64_t n = 0;
        return read(shared.notifyFd, &n, sizeof n) == static_cast<ssize_t>(sizeof n) ? n : 0;
    }
};

TEST_F(SharedConsoleTest, StartsAsAPcDid) {
    for (int page = 0; page < kPages; ++page) {
        for (int row = 1; row <= kRows; ++row) {
            EXPECT_EQ(rowText(mem, page, row), std::string(kCols, ' '));
            EXPECT_EQ(cellAt(mem, page, row, 1).attr, makeAttr(7, 0, false));
        }
        EXPECT_EQ(mem.cursor[page].row, 1);
        EXPECT_EQ(mem.cursor[page].col, 1);
    }
    EXPECT_FALSE(mem.cursorShown.load());
    EXPECT_EQ(mem.visiblePage.load(), 0);
}

TEST_F(SharedConsoleTest, AJoiningProgramSeesTheSameMemory) {
    mem.hostPid = getppid();  // as if this process were the host's child
    exportSharedConsole(shared);
    const auto joined = joinInheritedConsole();
    ASSERT_TRUE(joined.has_value());
    EXPECT_NE(joined->memory, shared.memory);  // a mapping of its own
    mem.cells[3][4][5].ch = 'Q';
    EXPECT_EQ(joined->memory->cells[3][4][5].ch, 'Q');
    munmap(joined->memory, sizeof(ConsoleMemory));
}

// The flags of the shared memory are bytes that another process writes:
// whatever byte a damaged or forged memory holds there reads as set or
// clear (the undefined-behaviour sanitizer checks that no invalid bool is
// ever loaded).
TEST_F(SharedConsoleTest, AnyByteInAFlagOfTheMemoryReadsAsSetOrClear) {
    SharedFlag* const flags[] = {&mem.cursorShown,        &mem.inputEnded,      &mem.screenDirty,
                                 &mem.textScreenSelected, &mem.sound.lazyClock, &mem.sound.sleepingIdle,
                                 &mem.sound.audible};
    for (std::size_t i = 0; i < std::size(flags); ++i) {
        SCOPED_TRACE(i);
        for (const std::uint8_t byte : std::initializer_list<std::uint8_t>{0x00, 0x01, 0x02, 0x7f, 0x80, 0xff}) {
            std::memcpy(static_cast<void*>(flags[i]), &byte, 1);  // as a forged memory would hold it
            EXPECT_EQ(flags[i]->load(), byte != 0);
            EXPECT_EQ(flags[i]->exchange(false), byte != 0);
            EXPECT_FALSE(*flags[i]);
        }
    }
}

TEST_F(SharedConsoleTest, ABadOrStaleVariableIsIgnoredAndRemoved) {
    const std::string fds = std::to_string(shared.memoryFd) + "," + std::to_string(shared.notifyFd);
    const std::string swapped = std::to_string(shared.notifyFd) + "," + std::to_string(shared.memoryFd);
    for (const std::string& value : {std::string("junk"), std::string("1,2"), std::string("99999,3"), fds + ",",
                                     swapped, std::string("-1,-1"), fds}) {
        SCOPED_TRACE(value);
        // The last one names the right descriptors, but its host (pid 0) is
        // not this process's parent.
        setenv(kConsoleFdsVariable, value.c_str(), 1);
        EXPECT_FALSE(joinInheritedConsole().has_value());
        EXPECT_EQ(std::getenv(kConsoleFdsVariable), nullptr);
    }
}

TEST_F(SharedConsoleTest, WaitForInputReturnsOnAKeyInputEndOrDeadline) {
    RealPlatform platform(shared, "test");
    const std::uint32_t seen = mem.pressCount.load();
    platform.waitForInput(seen + 1, -1);  // a press already counted: at once
    platform.waitForInput(seen, platform.nowNs() + 2'000'000);

    std::thread keyboard([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        mem.keys.push(KeyPress{'7', 0});
        mem.pressCount.fetch_add(1);
        futexWakeAll(mem.pressCount);
    });
    platform.waitForInput(seen, -1);  // blocks until the key comes
    keyboard.join();
    EXPECT_NE(mem.pressCount.load(), seen);

    const std::uint32_t now = mem.pressCount.load();
    std::thread hangUp([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        mem.inputEnded.store(true);
        mem.pressCount.fetch_add(1);
        futexWakeAll(mem.pressCount);
    });
    platform.waitForInput(now, -1);
    hangUp.join();
    platform.waitForInput(now, -1);  // input has ended: never blocks again
}

TEST_F(SharedConsoleTest, ScreenChangesNotifyTheHostOncePerDrawing) {
    RealPlatform platform(shared, "test");
    platform.screenChanged();
    platform.screenChanged();
    platform.screenChanged();
    EXPECT_EQ(notices(), 1u);
    EXPECT_EQ(notices(), 0u);
    mem.screenDirty.store(false);  // the host has drawn
    platform.screenChanged();
    EXPECT_EQ(notices(), 1u);
}

TEST_F(SharedConsoleTest, BellIsCountedForTheHost) {
    RealPlatform platform(shared, "test");
    platform.bell();
    EXPECT_EQ(mem.bellCount.load(), 1u);
    EXPECT_EQ(notices(), 1u);
}

TEST_F(SharedConsoleTest, PartnerIsLookedUpBesideTheExecutableOnly) {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    std::string dir(exe, static_cast<std::size_t>(n));
    dir.resize(dir.rfind('/') + 1);
    EXPECT_EQ(partnerProgramPath("zelpick"), dir + "zelpick");
    for (const char* bad : {"", ".", "..", "../zelpick", "sub/zelpick", "/bin/sh"})
        EXPECT_EQ(partnerProgramPath(bad), "") << bad;

    RealPlatform platform(shared, "test");
    try {
        platform.execProgram("zel-no-such-program");
        FAIL() << "execProgram returned";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.code(), kFileNotFound);
    }
}

}  // namespace
}  // namespace zel
