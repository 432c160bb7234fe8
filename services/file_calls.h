// The system calls the hand-off writer makes, behind one small interface so
// that a test can make a single call fail the way a real disk does. The
// program uses systemFileCalls(), which calls the operating system.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace zel {

class FileCalls {
public:
    virtual ~FileCalls() = default;
    // Each returns what the system call returns and leaves errno set on
    // failure.
    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t pwrite(int fd, const void* data, std::size_t size, off_t offset);
    virtual int ftruncate(int fd, off_t length);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
};

// The operating system's calls; it holds no state.
FileCalls& systemFileCalls();

}  // namespace zel
