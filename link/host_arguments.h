// How a program starts the console host: the host's executable gets the
// program's name, the program's executable file and, when its window is
// to open full screen, this third argument.
#pragma once

namespace zel {

inline constexpr const char* kHostFullScreenArgument = "--full-screen";

}  // namespace zel
