#include <fcntl.h>
#include <sys/stat.h>

#include "services/mount_check.h"

namespace zel {

// The page's file system in memory has no mount but its own: the devices'
// comparison is all there is to make.
bool ofFoldersMount(const std::string& folder, int fd, const char* name) {
    struct stat dir {};
    struct stat file {};
    const int got = name[0] == '\0' ? ::fstat(fd, &file) : ::fstatat(fd, name, &file, AT_SYMLINK_NOFOLLOW);
    return ::stat(folder.c_str(), &dir) == 0 && got == 0 && file.st_dev == dir.st_dev;
}

}  // namespace zel
