#include "services/disk_errors.h"

#include <cerrno>

#include "console/program_error.h"

namespace zel {
namespace {

struct ErrnoCode {
    int osError;
    int code;
};

// The table of docs/menu.md, which tests/disk_errors_test.cpp checks this
// one against.
constexpr ErrnoCode kDiskErrors[] = {
    // Write-protected: the folder or the file system refuses writing.
    {EACCES, kPermissionDenied},
    {EPERM, kPermissionDenied},
    {EROFS, kPermissionDenied},
    // Not ready: the folder is gone, or the device behind it does not answer.
    {ENOENT, kDiskNotReady},
    {ENOTDIR, kDiskNotReady},
    {ENODEV, kDiskNotReady},
    {ENXIO, kDiskNotReady},
    {EIO, kDiskNotReady},
    {ESTALE, kDiskNotReady},
    {ENOMEDIUM, kDiskNotReady},
    {ENOTCONN, kDiskNotReady},
    {ETIMEDOUT, kDiskNotReady},
    // Full: no retry helps until something is deleted.
    {ENOSPC, kDiskFull},
    {EDQUOT, kDiskFull},
    {EFBIG, kDiskFull},
};

}  // namespace

int diskErrorCode(int osError) {
    for (const ErrnoCode& e : kDiskErrors)
        if (e.osError == osError) return e.code;
    return kPathFileAccessError;
}

}  // namespace zel
