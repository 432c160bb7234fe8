/*
 * Forwards each FileCalls method unchanged to the system or library function of the same name.
 */
#include "services/file_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace zel {

// The leading :: matters: a plain open would name this method and call itself without end.
int FileCalls::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

ssize_t FileCalls::pwrite(int fd, const void* data, std::size_t size, off_t offset) {
    return ::pwrite(fd, data, size, offset);
}

int FileCalls::ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }

int FileCalls::fsync(int fd) { return ::fsync(fd); }

int FileCalls::close(int fd) { return ::close(fd); }

int FileCalls::rename(const char* from, const char* to) { return std::rename(from, to); }

int FileCalls::unlink(const char* path) { return ::unlink(path); }

FileCalls& systemFileCalls() {
    // Built at the first call and shared by all callers.
    static FileCalls calls;
    return calls;
}

}  // namespace zel
