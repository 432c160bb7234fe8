#include "console/program_error.h"

namespace zel {

std::string errorMessageFor(int code) {
    switch (code) {
        case kIllegalFunctionCall: return "Illegal function call";
        case 6: return "Overflow";
        case kFileNotFound: return "File not found";
        case kInputPastEnd: return "Input past end of file";
        case 61: return "Disk full";
        case kPermissionDenied: return "Permission denied";
        case kDiskNotReady: return "Disk not ready";
        case 75: return "Path/File access error";
        default: return "Unprintable error";
    }
}

}  // namespace zel
