// A forged console: a sealed memory file of the right size, the right magic
// number and this process's parent as its host (a valid header), with the
// numbers that index it (pages, cursors, the cursor's scan lines, the
// border colour, the type-ahead queue) taken from the input. A program
// joins it exactly when every number is in its range; a program then runs
// on it whatever it holds, while the input damages it further, and the
// host's picture is taken from it: nothing is read or written out of
// bounds (the sanitizers' to see), and a damaged number stops the program
// only where one was damaged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "console/console.h"
#include "console/memory_ranges.h"
#include "console/platform.h"
#include "console/program_error.h"
#include "link/shared_console.h"
#include "render/console_picture.h"
#include "services/program_main.h"

namespace {

// The program's platform over the forged memory: no time passes, and a
// wait for a key finds that input has ended.
class ForgedPlatform : public zel::Platform {
public:
    explicit ForgedPlatform(zel::ConsoleMemory& mem) : mem_(mem) {}
    zel::ConsoleMemory& memory() override { return mem_; }
    std::int64_t nowNs() override { return 0; }
    zel::TimeOfDay timeOfDay() override { return {}; }
    void waitForInput(std::uint32_t, std::int64_t) override { mem_.inputEnded = true; }
    void sleepUntil(std::int64_t) override {}
    void screenChanged() override {}
    void bell() override {}
    void reportFatal(std::string_view message) override { fatal_ = std::string(message); }
    std::string workDir() override { return "."; }
    [[noreturn]] void execProgram(std::string_view) override { throw zel::ProgramError(zel::kFileNotFound); }
    const std::string& fatal() const { return fatal_; }

private:
    zel::ConsoleMemory& mem_;
    std::string fatal_;
};

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint32_t word() {
        std::uint32_t w = 0;
        for (int i = 0; i < 4; ++i) w |= static_cast<std::uint32_t>(byte()) << (8 * i);
        return w;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void forge(zel::ConsoleMemory& mem, Input& in) {
    mem.activePage = in.byte();
    mem.visiblePage = in.byte();
    for (zel::PageCursor& c : mem.cursor) c = zel::PageCursor{in.byte(), in.byte()};
    mem.cursorStartLine = in.byte();
    mem.cursorEndLine = in.byte();
    mem.borderColor = in.byte();
    mem.keys.head = in.word();
    mem.keys.tail = in.word();
    for (auto& slot : mem.keys.slots) slot = static_cast<std::uint16_t>(in.byte() | in.byte() << 8);
}

// The program's console calls, chosen by the input, and now and then a
// number damaged while it runs (damaged: whether one was).
void runSteps(zel::Console& con, zel::ConsoleMemory& mem, Input& in, bool& damaged) {
    for (int steps = 0; steps < 64 && !in.empty(); ++steps) {
        const std::uint8_t op = in.byte();
        const std::uint8_t arg = in.byte();
        switch (op % 10) {
            case 0: con.printText(std::string(1 + arg % 50, static_cast<char>('A' + arg % 26)), (arg & 1) != 0); break;
            case 1: (void)con.readKey(); break;
            case 2: (void)(con.cursorRow() + con.cursorCol()); break;
            case 3: (void)con.charAt(1 + arg % zel::kRows, 1 + arg % zel::kCols); break;
            case 4: con.clearScreen(); break;
            case 5: con.setCursor(1 + arg % zel::kRows, 1 + arg % zel::kCols); break;
            case 6: con.printNumber("###.#", static_cast<float>(arg), (arg & 1) != 0); break;
            case 7: con.setScreenPages(arg % zel::kPages, (arg >> 3) % zel::kPages); break;
            case 8:
                mem.activePage = arg;
                damaged = true;
                break;
            default:
                mem.cursor[arg % zel::kPages] = zel::PageCursor{in.byte(), in.byte()};
                damaged = true;
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const zel::SharedConsole console = *zel::createSharedConsole();
    zel::ConsoleMemory& mem = console.memory();
    new (&mem) zel::ConsoleMemory();
    mem.hostPid = getppid();
    Input in(data, size);
    forge(mem, in);
    const bool inRange = zel::consoleMemoryInRange(mem);

    // The joining program's check, on descriptors of its own.
    const std::string fds = std::to_string(dup(console.memoryFd())) + "," + std::to_string(dup(console.notifyFd()));
    setenv(zel::kConsoleFdsVariable, fds.c_str(), 1);
    const int named = std::atoi(fds.c_str());
    const int namedNotify = std::atoi(fds.c_str() + fds.find(',') + 1);
    {
        const auto joined = zel::joinInheritedConsole();
        if (joined.has_value() != inRange) __builtin_trap();
        if (!joined) {
            close(named);
            close(namedNotify);
        }
    }
    unsetenv(zel::kConsoleFdsVariable);

    // A program on it, whatever it holds; the host's picture of it.
    ForgedPlatform platform(mem);
    zel::Console con(platform);
    bool damagedWhileRunning = false;
    const int status = zel::runProgramBody(con, [&](zel::Console& c) { runSteps(c, mem, in, damagedWhileRunning); });
    if (inRange && !damagedWhileRunning && status != 0) __builtin_trap();
    (void)zel::screenFrameOf(mem);
    return 0;
}
