#include "services/mount_check.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace zel {

bool ofFoldersMount(const std::string& folder, int fd, const char* name) {
    struct statx dir {};
    struct statx file {};
    const int flags = (name[0] == '\0' ? AT_EMPTY_PATH : AT_SYMLINK_NOFOLLOW) | AT_STATX_SYNC_AS_STAT;
    if (::statx(AT_FDCWD, folder.c_str(), AT_STATX_SYNC_AS_STAT, STATX_TYPE, &dir) != 0 ||
        ::statx(fd, name, flags, STATX_TYPE, &file) != 0)
        return false;
    // A kernel that cannot say whether it is a mount's root (before 5.8)
    // leaves the devices' comparison alone.
    const bool mountRoot = (file.stx_attributes_mask & file.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    return !mountRoot && file.stx_dev_major == dir.stx_dev_major && file.stx_dev_minor == dir.stx_dev_minor;
}

}  // namespace zel
