// The folder the programs work in, the current directory, held by the path
// it had when the program started as well: after a fault, and before the
// menu hands over to the game, the folder is entered again by that path, so
// that a folder removed and made again under its name (a medium taken out
// and put back, a teacher resetting a class's folders) is the one worked
// in, not the removed one the process would otherwise stay in.
#pragma once

#include <string>

namespace zel {

class WorkFolder {
public:
    // Takes the current directory's path; none when it has none (it was
    // removed before the program started).
    WorkFolder();

    // Enters the folder at the path when it is not the current directory
    // (the current one was removed, or another folder was made under its
    // name). Only a folder is entered, never a link at the path's end; where
    // the path leads to no folder, the program stays where it is, and what
    // it does there meets the fault again. True when it entered one.
    bool enterAgain() const;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace zel
