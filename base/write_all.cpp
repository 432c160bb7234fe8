/*
 * Loops over short writes on a descriptor; the stream form leaves that to fwrite, then flushes.
 */
#include "base/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace zel {

bool writeAll(int fd, std::string_view bytes) noexcept {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // After a short write the rest remains: 3 of 10 bytes written leaves 7.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool writeAll(std::FILE* stream, std::string_view bytes) noexcept {
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() && std::fflush(stream) == 0;
}

}  // namespace zel
