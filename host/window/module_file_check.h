// A look at a shared object's file before it is loaded: the dynamic
// loader maps its segments as the program headers say, and a segment that
// reaches past the end of a file cut short is a SIGBUS when touched, not an
// error the loader reports.
#pragma once

#include <string>

#include "base/expected.h"

namespace zel {

// Done when the file at path is a shared object of this machine's ELF class
// whose header, program headers, every segment's bytes and the section
// headers lie within the file; else the reason (after the path): missing,
// cut short, damaged, not a shared object.
Expected<void> moduleFileWhole(const std::string& path);

}  // namespace zel
