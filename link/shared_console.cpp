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
#include <system_error>

namespace zel {
namespace {

[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

ConsoleMemory* mapMemory(int fd) {
    void* p = mmap(nullptr, sizeof(ConsoleMemory), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return p == MAP_FAILED ? nullptr : static_cast<ConsoleMemory*>(p);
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

}  // namespace

SharedConsole createSharedConsole() {
    SharedConsole c;
    // Not close-on-exec: the descriptors go with the program across exec.
    c.memoryFd = memfd_create("zel-console", MFD_ALLOW_SEALING);
    if (c.memoryFd < 0) fail("memfd_create");
    if (ftruncate(c.memoryFd, sizeof(ConsoleMemory)) != 0) fail("ftruncate");
    // The size is fixed for good, so no one can make the mapping fault.
    fcntl(c.memoryFd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL);
    void* p = mapMemory(c.memoryFd);
    if (p == nullptr) fail("mmap");
    c.memory = new (p) ConsoleMemory();
    c.notifyFd = eventfd(0, EFD_NONBLOCK);
    if (c.notifyFd < 0) fail("eventfd");
    return c;
}

void exportSharedConsole(const SharedConsole& c) {
    const std::string value = std::to_string(c.memoryFd) + "," + std::to_string(c.notifyFd);
    setenv(kConsoleFdsVariable, value.c_str(), 1);
}

std::optional<SharedConsole> joinInheritedConsole() {
    const char* value = std::getenv(kConsoleFdsVariable);
    if (value == nullptr) return std::nullopt;
    SharedConsole c;
    struct stat st {};
    bool ok = parseFds(value, c.memoryFd, c.notifyFd) && fstat(c.memoryFd, &st) == 0 && S_ISREG(st.st_mode) &&
              st.st_size == static_cast<off_t>(sizeof(ConsoleMemory)) && isEventCounter(c.notifyFd);
    if (ok) {
        c.memory = mapMemory(c.memoryFd);
        ok = c.memory != nullptr && c.memory->magic == kMemoryMagic && c.memory->hostPid == getppid();
        if (!ok && c.memory != nullptr) munmap(c.memory, sizeof(ConsoleMemory));
    }
    if (!ok) {
        unsetenv(kConsoleFdsVariable);
        return std::nullopt;
    }
    return c;
}

void notifyHost(const SharedConsole& c) {
    const std::uint64_t one = 1;
    // A full counter (never in practice) already means "look again".
    [[maybe_unused]] const ssize_t n = write(c.notifyFd, &one, sizeof one);
}

}  // namespace zel
