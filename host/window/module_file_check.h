// A look at a shared object's file before it is loaded: the dynamic
// loader maps its segments as the program headers say, and a segment that
// reaches past the end of a file cut short is a SIGBUS when touched, not an
// error the loader reports.
#pragma once

#include <string>

namespace zel {

// True when the file at path is a shared object of this machine's ELF class
// whose header, program headers, every segment's bytes and the section
// headers lie within the file; false, with the reason (after the path),
// when it is not: missing, cut short, damaged, not a shared object.
bool moduleFileWhole(const std::string& path, std::string& whyNot);

}  // namespace zel
