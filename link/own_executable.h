// The running program's own executable, from which the programs find the
// console host and their partner, and the host finds its module and
// starts itself again: never the current folder, never PATH.
#pragma once

#include <string>

namespace zel {

// The running program's own executable (/proc/self/exe); empty when it
// cannot be read.
std::string ownExecutablePath();

}  // namespace zel
