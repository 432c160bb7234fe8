#include "host/start_up_memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace zel {
namespace {

// What the session's own calls below the loop may reach (a draw, with its
// terminfo strings, takes about 6 kB); a page is taken again if one goes
// deeper.
constexpr std::size_t kKeptBelow = std::size_t{16} * 1024;

// The lowest address of the main thread's stack, null when unknown.
char* stackBottom() {
    std::FILE* maps = std::fopen("/proc/self/maps", "re");
    if (maps == nullptr) return nullptr;
    char* bottom = nullptr;
    char line[512];
    while (std::fgets(line, sizeof line, maps) != nullptr) {
        void* from = nullptr;
        char name[16] = {};
        if (std::sscanf(line, "%p-%*p %*s %*s %*s %*s %15s", &from, name) == 2 && std::string_view(name) == "[stack]") {
            bottom = static_cast<char*>(from);
            break;
        }
    }
    std::fclose(maps);
    return bottom;
}

}  // namespace

void releaseStartUpMemory() {
    malloc_trim(0);
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    char* const here = static_cast<char*>(__builtin_frame_address(0));
    char* const bottom = stackBottom();
    if (bottom == nullptr || here < bottom + kKeptBelow + page) return;
    char* end = here - kKeptBelow;
    end -= reinterpret_cast<std::uintptr_t>(end) % page;
    madvise(bottom, static_cast<std::size_t>(end - bottom), MADV_DONTNEED);
}

void shareOneHeap() { mallopt(M_ARENA_MAX, 1); }

}  // namespace zel
