#include "platform/work_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "base/unique_fd.h"

namespace zel {

WorkFolder::WorkFolder() {
    const std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
    // A removed folder's path is marked "(unreachable)" by some systems
    // rather than refused: only a path from the root is one to go back by.
    if (cwd && cwd.get()[0] == '/') path_ = cwd.get();
}

bool WorkFolder::enterAgain() const {
    if (path_.empty()) return false;
    // Opened for its name alone (a folder the pupil may enter but not list
    // is entered too), as a folder and not through a link at its end.
    const UniqueFd there(::open(path_.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat atPath {};
    if (!there.valid() || ::fstat(there.get(), &atPath) != 0) return false;
    // The same folder is never entered again: a removed folder keeps its
    // inode while the process is in it, so another folder at the path has
    // another one.
    struct stat here {};
    if (::stat(".", &here) == 0 && here.st_nlink > 0 && here.st_dev == atPath.st_dev && here.st_ino == atPath.st_ino)
        return false;
    return ::fchdir(there.get()) == 0;
}

}  // namespace zel
