/*
 * Maps an error number to its fixed message text, which the exceptions store when built from a
 * number alone.
 */
#include "console/program_error.h"

namespace zel {

std::string errorMessageFor(int code) {
    switch (code) {
        case kIllegalFunctionCall: return "Illegal function call";
        case kOverflow: return "Overflow";
        case kFileNotFound: return "File not found";
        case kInputPastEnd: return "Input past end of file";
        case kDiskFull: return "Disk full";
        case kPermissionDenied: return "Permission denied";
        case kDiskNotReady: return "Disk not ready";
        case kPathFileAccessError: return "Path/File access error";
        // Unlisted numbers, such as 7, still get a text.
        default: return "Unprintable error";
    }
}

}  // namespace zel
