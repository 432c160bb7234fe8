#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/unique_fd.h"
#include "console/console.h"
#include "console/program_error.h"
#include "services/disk_errors.h"
#include "services/handoff.h"

namespace zel {
namespace {
// The number is in the first few bytes; more is never read, so a huge file
// cannot hold the game up.
constexpr std::size_t kReadLimit = 4096;

[[noreturn]] void throwOpenFault(int osError) {
    if (osError == ENOENT || osError == ENOTDIR)
        throw ProgramError(kFileNotFound, errorMessageFor(kFileNotFound),
                           std::string("start zelpick, the menu, which writes ") + kHandOffName);
    if (osError == EACCES || osError == EPERM) throw ProgramError(kPermissionDenied);
    if (osError == ELOOP) throw ProgramError(kPathFileAccessError);
    throw ProgramError(kDiskNotReady);
}

}  // namespace

float parseHandOff(const std::string& bytes) {
    // Only a file with no characters at all is past its end; blanks, or a
    // line that ends at once, read as an empty field, which is 0.
    if (bytes.empty()) throw ProgramError(kInputPastEnd);
    std::size_t i = 0;
    while (i < bytes.size() && bytes[i] == ' ') ++i;
    std::size_t end = i;
    while (end < bytes.size() && bytes[end] != ',' && bytes[end] != ' ' && bytes[end] != '\r' && bytes[end] != '\n')
        ++end;
    return textToNumber(std::string_view(bytes).substr(i, end - i));
}

float readHandOff(Console& console) {
    const std::string path = console.platform().workDir() + "/" + kHandOffName;
    // A link under the name is followed, to a plain file only: a FIFO, a
    // terminal or another device (under the name or at the link's end) is
    // refused without being opened, and the open is non-blocking in case
    // one is put there meanwhile, so nothing can hang the game.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throwOpenFault(errno);
    if (!S_ISREG(st.st_mode)) throw ProgramError(kPathFileAccessError);
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) throwOpenFault(errno);
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) throw ProgramError(kPathFileAccessError);
    std::string bytes;
    char buf[512];
    while (bytes.size() < kReadLimit) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    if (bytes.size() > kReadLimit) bytes.resize(kReadLimit);
    return parseHandOff(bytes);
}

}  // namespace zel
