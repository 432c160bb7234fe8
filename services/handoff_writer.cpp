#include "handoff_writer.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "console.h"
#include "disk_errors.h"
#include "handoff.h"
#include "program_error.h"

namespace zel {
namespace {

[[noreturn]] void failWith(int osError) { throw ProgramError(diskErrorCode(osError)); }

}  // namespace

HandOffWriter::HandOffWriter(Console& console, FileCalls& calls)
    : files_(console.openFiles()), calls_(calls), path_(console.platform().workDir() + "/" + kHandOffName) {
    open();
    files_.add(this);
}

HandOffWriter::~HandOffWriter() {
    files_.remove(this);
    if (fd_ >= 0) calls_.close(fd_);
}

void HandOffWriter::open() {
    // Anything but a plain file under the name is refused before it is
    // opened; non-blocking, so that a FIFO put there meanwhile cannot hang
    // the menu either.
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) throw ProgramError(kPathFileAccessError);
    int fd;
    do {
        fd = calls_.open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) failWith(errno);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        calls_.close(fd);
        throw ProgramError(kPathFileAccessError);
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
    if (fd_ < 0) open();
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
