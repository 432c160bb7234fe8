#include "link/shared_console.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "console/memory_ranges.h"

namespace zel {
namespace {

SharedConsole::Mapping mapMemory(int fd) {
    void* p = mmap(nullptr, sizeof(ConsoleMemory), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return SharedConsole::Mapping(p == MAP_FAILED ? nullptr : static_cast<ConsoleMemory*>(p));
}

bool parseFds(const char* text, int& a, int& b) {
    char* end = nullptr;
    errno = 0;
    const long x = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != ',' || x < 0 || x > 65535) return false;
    const char* second = end + 1;
    const long y = std::strtol(second, &end, 10);
    if (errno != 0 || end == second || *end != '\0' || y < 0 || y > 65535) return false;
    a = static_cast<int>(x);
    b = static_cast<int>(y);
    return true;
}

bool isEventCounter(int fd) {
    char link[64];
    char target[64] = {};
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    return n > 0 && std::string(target, static_cast<std::size_t>(n)) == "anon_inode:[eventfd]";
}

// A memory file of the console's size, sealed at that size (as the host
// makes it), so that no one can make the mapping fault by shrinking it.
bool isConsoleMemoryFile(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != static_cast<off_t>(sizeof(ConsoleMemory)))
        return false;
    const int seals = fcntl(fd, F_GET_SEALS);
    return seals >= 0 && (seals & (F_SEAL_SHRINK | F_SEAL_GROW)) == (F_SEAL_SHRINK | F_SEAL_GROW);
}

// The console the variable names, when it is one: a sealed memory file of
// the right size with the right magic number whose host is this process's
// parent and whose numbers are all in their ranges, and an event counter. Its descriptors are this process's from
// here on; anything refused is left alone.
std::optional<SharedConsole> consoleNamedBy(const char* value) {
    int memoryFd = -1;
    int notifyFd = -1;
    if (!parseFds(value, memoryFd, notifyFd) || !isConsoleMemoryFile(memoryFd) || !isEventCounter(notifyFd))
        return std::nullopt;
    SharedConsole::Mapping mapping = mapMemory(memoryFd);
    if (!mapping || mapping->magic != kMemoryMagic || mapping->hostPid != getppid() || !consoleMemoryInRange(*mapping))
        return std::nullopt;
    return SharedConsole(UniqueFd(memoryFd), UniqueFd(notifyFd), std::move(mapping));
}

}  // namespace

void SharedConsole::Unmap::operator()(ConsoleMemory* memory) const noexcept { munmap(memory, sizeof(ConsoleMemory)); }

Expected<SharedConsole> createSharedConsole() {
    // Not close-on-exec: the descriptors go with the program across exec.
    UniqueFd memoryFd(memfd_create("zel-console", MFD_ALLOW_SEALING));
    if (!memoryFd.valid()) return osFailure("memfd_create", errno);
    if (ftruncate(memoryFd.get(), sizeof(ConsoleMemory)) != 0) return osFailure("ftruncate", errno);
    // The size is fixed for good, so no one can make the mapping fault.
    if (fcntl(memoryFd.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0)
        return osFailure("F_ADD_SEALS", errno);
    SharedConsole::Mapping mapping = mapMemory(memoryFd.get());
    if (!mapping) return osFailure("mmap", errno);
    new (mapping.get()) ConsoleMemory();
    UniqueFd notifyFd(eventfd(0, EFD_NONBLOCK));
    if (!notifyFd.valid()) return osFailure("eventfd", errno);
    return SharedConsole(std::move(memoryFd), std::move(notifyFd), std::move(mapping));
}

void exportSharedConsole(const SharedConsole& c) {
    const std::string value = std::to_string(c.memoryFd()) + "," + std::to_string(c.notifyFd());
    setenv(kConsoleFdsVariable, value.c_str(), 1);
}

std::optional<SharedConsole> joinInheritedConsole() {
    const char* value = std::getenv(kConsoleFdsVariable);
    if (value == nullptr) return std::nullopt;
    std::optional<SharedConsole> c = consoleNamedBy(value);
    if (!c) unsetenv(kConsoleFdsVariable);
    return c;
}

void notifyHost(const SharedConsole& c) {
    const std::uint64_t one = 1;
    // A full counter (never in practice) already means "look again".
    [[maybe_unused]] const ssize_t n = write(c.notifyFd(), &one, sizeof one);
}

}  // namespace zel
