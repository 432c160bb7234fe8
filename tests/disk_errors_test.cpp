// The operating system's errors as the faults the menu tells apart.
#include <gtest/gtest.h>

#include <cerrno>

#include "console/program_error.h"
#include "services/disk_errors.h"

namespace zel {
namespace {

TEST(DiskErrorsTest, EachErrnoMapsToItsFault) {
    struct Case {
        int osError;
        int code;
    };
    const Case cases[] = {
        {EACCES, kPermissionDenied},
        {EPERM, kPermissionDenied},
        {EROFS, kPermissionDenied},
        {ENOENT, kDiskNotReady},
        {ENOTDIR, kDiskNotReady},
        {ENODEV, kDiskNotReady},
        {ENXIO, kDiskNotReady},
        {EIO, kDiskNotReady},
        {ESTALE, kDiskNotReady},
        {ENOMEDIUM, kDiskNotReady},
        {ENOTCONN, kDiskNotReady},
        {ETIMEDOUT, kDiskNotReady},
        {ENOSPC, kDiskFull},
        {EDQUOT, kDiskFull},
        {EFBIG, kDiskFull},
        {EISDIR, kPathFileAccessError},
        {ELOOP, kPathFileAccessError},
        {EMFILE, kPathFileAccessError},
        {ENAMETOOLONG, kPathFileAccessError},
        {0, kPathFileAccessError},
    };
    for (const Case& c : cases) EXPECT_EQ(diskErrorCode(c.osError), c.code) << "errno " << c.osError;
}

}  // namespace
}  // namespace zel
