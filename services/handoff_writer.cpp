#include "services/handoff_writer.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

#include "console/console.h"
#include "console/program_error.h"
#include "services/disk_errors.h"
#include "services/handoff.h"
#include "services/handoff_hidden_files.h"
#include "services/mount_check.h"

namespace zel {
namespace {

[[noreturn]] void failWith(int osError) { throw ProgramError(diskErrorCode(osError)); }

// Names already taken by someone else's files before one is free.
constexpr int kCreateAttempts = 100;

// The folder cannot take a new file (no write permission, a read-only file
// system, no inode or room left), while a file already there may still be
// emptied.
bool folderRefusesNewFile(int osError) {
    return osError == EACCES || osError == EPERM || osError == EROFS || osError == ENOSPC || osError == EDQUOT;
}

}  // namespace

HandOffWriter::HandOffWriter(Console& console, FileCalls& calls)
    : files_(console.openFiles()), calls_(calls), dir_(console.platform().workDir()), path_(dir_ + "/" + kHandOffName) {
    make();
    files_.add(this);
}

HandOffWriter::~HandOffWriter() {
    files_.remove(this);
    if (fd_ >= 0) calls_.close(fd_);
}

void HandOffWriter::make() {
    removeStaleHiddenHandOffs(dir_);
    open();
}

bool HandOffWriter::stillUnderName() const {
    // Gone from every folder (its folder or the file itself removed), or
    // another file or a link now under the name in the work folder (the
    // folder made again under its name, the name taken meanwhile).
    struct stat held {};
    struct stat named {};
    return ::fstat(fd_, &held) == 0 && held.st_nlink > 0 && ::lstat(path_.c_str(), &named) == 0 &&
           S_ISREG(named.st_mode) && named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

void HandOffWriter::open() {
    // A folder, pipe or device under the name is refused as before; a race
    // that puts one there meanwhile makes the rename fail, never block.
    struct stat seen {};
    const bool present = ::lstat(path_.c_str(), &seen) == 0;
    if (present && !S_ISREG(seen.st_mode) && !S_ISLNK(seen.st_mode)) throw ProgramError(kPathFileAccessError);
    // A plain file that this user may not write is write-protected: it is
    // left as it is, never replaced by a new one. A file mounted on the
    // name from elsewhere is no plain file of the folder's: as a link, it
    // is never written through.
    const bool plainFile =
        present && S_ISREG(seen.st_mode) && seen.st_nlink == 1 && ofFoldersMount(dir_, AT_FDCWD, path_.c_str());
    if (plainFile && ::access(path_.c_str(), W_OK) != 0) failWith(errno);
    const int osError = putFreshInPlace();
    if (osError == 0) return;
    // Where no new file can be put there, a plain file is emptied where it
    // is, as opening it for writing would; a link is never written through.
    if (!plainFile || !folderRefusesNewFile(osError)) failWith(osError);
    emptyInPlace(seen);
}

int HandOffWriter::putFreshInPlace() {
    // The file is never opened under its name: whatever is there may be a
    // link to a file elsewhere (symbolic, dangling or hard), and opening it
    // would write to that file. A new file is made beside it and put in
    // place of the name, so what the name pointed to keeps its bytes.
    std::string fresh;
    const int fd = createFresh(fresh);
    if (fd < 0) return errno;
    if (calls_.rename(fresh.c_str(), path_.c_str()) != 0) {
        const int osError = errno;
        calls_.close(fd);
        calls_.unlink(fresh.c_str());
        return osError;
    }
    fd_ = fd;
    return 0;
}

int HandOffWriter::createFresh(std::string& name) {
    // A hidden name of its own in the same folder (so that the rename stays
    // on one file system), created exclusively: a link or file already
    // there under that name is never opened either.
    for (int attempt = 0;; ++attempt) {
        std::uint32_t tag = 0;
        if (::getentropy(&tag, sizeof tag) != 0)
            tag = static_cast<std::uint32_t>(::getpid()) * 2654435761u + static_cast<std::uint32_t>(attempt);
        name = dir_ + "/" + hiddenHandOffName(tag);
        int fd;
        do {
            fd = calls_.open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0 || errno != EEXIST || attempt >= kCreateAttempts) return fd;
    }
}

void HandOffWriter::emptyInPlace(const struct stat& seen) {
    // Opened without following a link, and checked once open: still a
    // regular file with one link, the very file seen under the name, of the
    // folder's own mount (nothing mounted on the name meanwhile). The open
    // does not wait, should a pipe be put there meanwhile.
    int fd;
    do {
        fd = calls_.open(path_.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) failWith(errno);
    struct stat now {};
    if (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode) || now.st_nlink != 1 || now.st_dev != seen.st_dev ||
        now.st_ino != seen.st_ino || !ofFoldersMount(dir_, fd, "")) {
        calls_.close(fd);
        throw ProgramError(kPathFileAccessError);
    }
    if (calls_.ftruncate(fd, 0) != 0) {
        const int osError = errno;
        calls_.close(fd);
        failWith(osError);
    }
    fd_ = fd;
}

void HandOffWriter::writeAll(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = calls_.pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failWith(errno);
        if (n == 0) failWith(EIO);
        done += static_cast<std::size_t>(n);
    }
    if (calls_.ftruncate(fd_, static_cast<off_t>(bytes.size())) != 0) failWith(errno);
    if (calls_.fsync(fd_) != 0) failWith(errno);
}

void HandOffWriter::write(int problemType) {
    const std::string line = std::to_string(problemType) + "\r\n";
    // The game reads the file under the name in the work folder: a file
    // held open that is no longer there is dropped, and the file is made
    // there as at the start.
    if (fd_ >= 0 && !stillUnderName()) discard();
    if (fd_ < 0) make();
    try {
        writeAll(line);
    } catch (const ProgramError&) {
        // What the failed write left behind is unknown (a failed sync may
        // even have dropped the data): start again from an empty file.
        discard();
        throw;
    }
}

void HandOffWriter::discard() {
    if (fd_ >= 0) calls_.close(std::exchange(fd_, -1));
}

void HandOffWriter::close() {
    files_.remove(this);
    if (fd_ < 0) return;
    // The descriptor is gone after close() whatever it returns, so it is
    // never closed twice; an interrupted close has still closed it.
    if (calls_.close(std::exchange(fd_, -1)) != 0 && errno != EINTR) failWith(errno);
}

}  // namespace zel

namespace zel {

std::unique_ptr<HandOffWriter> createHandOff(Console& console, FileCalls& calls) {
    return std::make_unique<HandOffWriter>(console, calls);
}

void writeHandOff(HandOffWriter& file, int problemType) { file.write(problemType); }

}  // namespace zel
