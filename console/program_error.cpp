#include "program_error.h"

namespace zel {

std::string errorMessageFor(int code) {
    switch (code) {
    case kIllegalFunctionCall: return "Illegal function call";
    case 6: return "Overflow";
    case kFileNotFound: return "File not found";
    case kInputPastEnd: return "Input past end of file";
    case kPermissionDenied: return "Permission denied";
    case kDiskNotReady: return "Disk not ready";
    default: return "Unprintable error";
    }
}

}  // namespace zel
