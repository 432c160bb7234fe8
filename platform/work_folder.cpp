#include "platform/work_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace zel {

WorkFolder::WorkFolder() {
    const std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
    // A removed folder's path is marked "(unreachable)" by some systems
    // rather than refused: only a path from the root is one to go back by.
    if (cwd && cwd.get()[0] == '/') path_ = cwd.get();
}

void WorkFolder::enterAgain() const {
    if (!path_.empty()) static_cast<void>(::chdir(path_.c_str()));
}

}  // namespace zel
