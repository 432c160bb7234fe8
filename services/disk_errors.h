// Which program error a failed file operation of the operating system is.
// The menu program tells two faults apart from all others, because it
// retries after them: a folder that cannot be written to (70, "Permission
// denied": read-only file system, no write permission) and a drive that is
// not there or not answering (71, "Disk not ready": the folder gone, the
// device unplugged or failing). A full disk and everything else are neither.
#pragma once

#include "console/program_error.h"

namespace zel {

// The program error number for an errno value: 70, 71, 61 (disk full) or,
// for every other value, 75 (path/file access error).
int diskErrorCode(int osError);

}  // namespace zel
