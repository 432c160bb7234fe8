// File calls that fail when told to, the way a disk does: the next n calls
// of one kind fail with a given errno, and writes may be cut short.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <functional>

#include "services/file_calls.h"

namespace zel {

struct FaultyFileCalls : FileCalls {
    struct Fault {
        int times = 0;  // how many of the next calls fail
        int osError = EIO;
        int calls = 0;  // calls made so far
        bool hit() {
            ++calls;
            if (times == 0) return false;
            --times;
            return true;
        }
    };
    Fault openFault, writeFault, syncFault, closeFault, renameFault;
    std::size_t writeChunk = 0;  // at most this many bytes per write (0: all)
    // Called before every open, as someone else working in the folder at
    // that moment.
    std::function<void(const char* path, int flags)> beforeOpen;
    int lastFd = -1;

    int open(const char* path, int flags, mode_t mode) override {
        if (beforeOpen) beforeOpen(path, flags);
        if (openFault.hit()) return failWith(openFault.osError);
        return lastFd = FileCalls::open(path, flags, mode);
    }
    ssize_t pwrite(int fd, const void* data, std::size_t size, off_t offset) override {
        if (writeFault.hit()) return failWith(writeFault.osError);
        if (writeChunk != 0 && size > writeChunk) size = writeChunk;
        return FileCalls::pwrite(fd, data, size, offset);
    }
    int fsync(int fd) override {
        if (syncFault.hit()) return failWith(syncFault.osError);
        return FileCalls::fsync(fd);
    }
    int close(int fd) override {
        // A failed close has still released the descriptor.
        const int r = FileCalls::close(fd);
        if (closeFault.hit()) return failWith(closeFault.osError);
        return r;
    }

    int rename(const char* from, const char* to) override {
        if (renameFault.hit()) return failWith(renameFault.osError);
        return FileCalls::rename(from, to);
    }

private:
    static int failWith(int e) {
        errno = e;
        return -1;
    }
};

}  // namespace zel
