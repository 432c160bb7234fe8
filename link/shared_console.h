// The console memory shared between the console host and the programs: a
// memory file holding one ConsoleMemory, and an event counter on which a
// program tells the host that the screen changed or the bell rang. Both are
// inherited by the programs, across the switch from one program to the
// other, through two open file descriptors named in an environment
// variable (the console's own plumbing, not a setting).
#pragma once

#include <memory>
#include <optional>

#include "base/expected.h"
#include "base/unique_fd.h"
#include "console/console_memory.h"

namespace zel {

inline constexpr const char* kConsoleFdsVariable = "ZEL_CONSOLE_FDS";

// The console as one process holds it: the mapping of the memory file and
// the two descriptors, released when it goes. Moved, never copied.
class SharedConsole {
public:
    struct Unmap {
        void operator()(ConsoleMemory* memory) const noexcept;
    };
    using Mapping = std::unique_ptr<ConsoleMemory, Unmap>;

    SharedConsole(UniqueFd memoryFd, UniqueFd notifyFd, Mapping mapping)
        : memoryFd_(std::move(memoryFd)), notifyFd_(std::move(notifyFd)), mapping_(std::move(mapping)) {}

    ConsoleMemory& memory() const { return *mapping_; }
    int memoryFd() const { return memoryFd_.get(); }
    int notifyFd() const { return notifyFd_.get(); }

private:
    UniqueFd memoryFd_;
    UniqueFd notifyFd_;
    Mapping mapping_;
};

// A new console: a fresh ConsoleMemory (all pages blank, white on black,
// cursors at row 1, column 1, cursor hidden) in a memory file sealed at its
// size; or the call that failed and its errno, having released whatever it
// had made.
Expected<SharedConsole> createSharedConsole();

// Names the console's descriptors in the environment, so that the next
// program started by exec finds it.
void exportSharedConsole(const SharedConsole& console);

// The console inherited from the program that ran before, when the
// environment names one that is valid and whose host still runs. A variable
// naming anything else is removed and ignored.
std::optional<SharedConsole> joinInheritedConsole();

// Tells the host to look at the memory again (screen, bell).
void notifyHost(const SharedConsole& console);

}  // namespace zel
