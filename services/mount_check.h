// Whether a file is of its folder's own mount: on the folder's file system
// and not a mount point of its own. A file of another place mounted on a
// name (root's bind mount, which on the folder's own file system has the
// folder's device number) is the root of a mount, and the hand-off writer
// never empties it in place.
#pragma once

#include <string>

namespace zel {

// The file is a descriptor (name empty) or a name relative to fd, not
// followed; false where either cannot be looked at.
bool ofFoldersMount(const std::string& folder, int fd, const char* name);

}  // namespace zel
