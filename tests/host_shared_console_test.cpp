// The program's side of the real console: the shared console memory as a
// joining program finds it, the blocking wait for a key, the screen-change
// notice and the lookup of the partner program.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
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
    SharedConsole shared = *createSharedConsole();
    ConsoleMemory& mem = shared.memory();

    void TearDown() override { unsetenv(kConsoleFdsVariable); }
    std::uint64_t notices() {
        std::uint64_t n = 0;
        return read(shared.notifyFd(), &n, sizeof n) == static_cast<ssize_t>(sizeof n) ? n : 0;
    }
};

// What this process holds: its open descriptors, and its mappings of a
// console's memory file.
int openDescriptors() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d) != nullptr) ++n;
        closedir(d);
    }
    return n;
}
int consoleMappings() {
    std::ifstream maps("/proc/self/maps");
    int n = 0;
    for (std::string line; std::getline(maps, line);) n += line.find("zel-console") != std::string::npos ? 1 : 0;
    return n;
}

// With room for no descriptor the memory file cannot be made; with room
// for one it is made, sized, sealed and mapped, and the event counter
// cannot be made: each time the console's creation fails, and nothing it
// had made is left open or mapped.
TEST(SharedConsoleCreation, AFailingStepLeavesNoDescriptorAndNoMapping) {
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    const int lowestFree = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    const int descriptors = openDescriptors();
    const int mappings = consoleMappings();
    for (const int room : {0, 1}) {
        SCOPED_TRACE(room);
        rlimit tight = saved;
        tight.rlim_cur = static_cast<rlim_t>(lowestFree) + static_cast<rlim_t>(room);
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
        // The limit is lifted before anything else is done: the sanitizers'
        // own checks need a descriptor now and then.
        {
            const Expected<SharedConsole> console = createSharedConsole();
            setrlimit(RLIMIT_NOFILE, &saved);
            ASSERT_FALSE(console);
            EXPECT_EQ(console.failure().osError, EMFILE) << console.failure().reason;
        }
        EXPECT_EQ(openDescriptors(), descriptors);
        EXPECT_EQ(consoleMappings(), mappings);
    }
}

TEST(SharedConsoleCreation, TheMemoryFileIsSealedAtItsSize) {
    const SharedConsole console = *createSharedConsole();
    EXPECT_EQ(fcntl(console.memoryFd(), F_GET_SEALS), F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL);
    EXPECT_NE(ftruncate(console.memoryFd(), 2 * sizeof(ConsoleMemory)), 0);
    EXPECT_NE(ftruncate(console.memoryFd(), 0), 0);
}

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
    // Descriptors of its own, as a program after exec holds them.
    const std::string fds = std::to_string(dup(shared.memoryFd())) + "," + std::to_string(dup(shared.notifyFd()));
    setenv(kConsoleFdsVariable, fds.c_str(), 1);
    const auto joined = joinInheritedConsole();
    ASSERT_TRUE(joined.has_value());
    EXPECT_NE(&joined->memory(), &shared.memory());  // a mapping of its own
    mem.cells[3][4][5].ch = 'Q';
    EXPECT_EQ(joined->memory().cells[3][4][5].ch, 'Q');
}

// The flags of the shared memory are bytes that another process writes:
// whatever byte a damaged or forged memory holds there reads as set or
// clear (the undefined-behaviour sanitizer checks that no invalid bool is
// ever loaded).
TEST_F(SharedConsoleTest, AnyByteInAFlagOfTheMemoryReadsAsSetOrClear) {
    SharedFlag* const flags[] = {&mem.cursorShown, &mem.inputEnded, &mem.screenDirty, &mem.textScreenSelected,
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

// What a joining program finds named in the variable: descriptors of its
// own (as after exec) for the memory file and the event counter, closed
// when they go unless a joined console has taken them.
struct Named {
    UniqueFd memoryFd;
    UniqueFd notifyFd;
};
Named nameInVariable(int memoryFd, int notifyFd) {
    Named named{UniqueFd(dup(memoryFd)), UniqueFd(dup(notifyFd))};
    const std::string fds = std::to_string(named.memoryFd.get()) + "," + std::to_string(named.notifyFd.get());
    setenv(kConsoleFdsVariable, fds.c_str(), 1);
    return named;
}

// A forged console: a sealed memory file of the right size, the right
// magic number and the joining program's parent as its host, with one
// number out of its range. It is refused as any other bad console is,
// before anything is read through it.
TEST_F(SharedConsoleTest, AForgedConsoleWithANumberOutOfRangeIsRefused) {
    mem.hostPid = getppid();
    const std::function<void(ConsoleMemory&)> forgeries[] = {
        [](ConsoleMemory& m) { m.activePage = 206; },    [](ConsoleMemory& m) { m.visiblePage = 9; },
        [](ConsoleMemory& m) { m.cursor[5].row = 200; }, [](ConsoleMemory& m) { m.cursor[0].col = 0; },
        [](ConsoleMemory& m) { m.cursorEndLine = 40; },  [](ConsoleMemory& m) { m.borderColor = 99; },
        [](ConsoleMemory& m) { m.keys.tail = 1000; },
    };
    for (std::size_t i = 0; i < std::size(forgeries); ++i) {
        SCOPED_TRACE(i);
        const SharedConsole forged = *createSharedConsole();
        forged.memory().hostPid = getppid();
        forgeries[i](forged.memory());
        const Named named = nameInVariable(forged.memoryFd(), forged.notifyFd());
        EXPECT_FALSE(joinInheritedConsole().has_value());
        EXPECT_EQ(std::getenv(kConsoleFdsVariable), nullptr);
    }
    // The same console with every number in range is joined.
    Named named = nameInVariable(shared.memoryFd(), shared.notifyFd());
    const auto joined = joinInheritedConsole();
    EXPECT_TRUE(joined.has_value());
    if (joined) {  // its descriptors are the joined console's now
        (void)named.memoryFd.release();
        (void)named.notifyFd.release();
    }
}

// A regular file with a good console's bytes can be shrunk under the
// mapping by whoever wrote it: only a memory file sealed at its size is
// joined.
TEST_F(SharedConsoleTest, AConsoleInAFileThatIsNotSealedIsRefused) {
    mem.hostPid = getppid();
    char path[] = "/tmp/zel-forged-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    unlink(path);
    ASSERT_EQ(write(file, &mem, sizeof mem), static_cast<ssize_t>(sizeof mem));
    const UniqueFd owned(file);
    const Named named = nameInVariable(file, shared.notifyFd());
    EXPECT_FALSE(joinInheritedConsole().has_value());
}

TEST_F(SharedConsoleTest, ABadOrStaleVariableIsIgnoredAndRemoved) {
    const std::string fds = std::to_string(shared.memoryFd()) + "," + std::to_string(shared.notifyFd());
    const std::string swapped = std::to_string(shared.notifyFd()) + "," + std::to_string(shared.memoryFd());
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
