// The folder the programs work in, the current directory, held by the path
// it had when the program started as well: after a fault the folder is
// entered again by that path, so that a folder removed and made again under
// its name (a medium taken out and put back) is the one worked in, not the
// removed one the process would otherwise stay in.
#pragma once

#include <string>

namespace zel {

class WorkFolder {
public:
    // Takes the current directory's path; none when it has none (it was
    // removed before the program started).
    WorkFolder();

    // Enters the folder again by its path. Where the path leads nowhere
    // (the folder is gone), the program stays where it is, and what it does
    // there meets the fault again.
    void enterAgain() const;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace zel
