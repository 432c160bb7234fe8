// A terminal type's entry for a test, read as the host reads it; a type
// this machine has no entry for fails the test that asked for it.
#pragma once

#include <gtest/gtest.h>

#include <utility>

#include "host/terminal/terminal_caps.h"

namespace zel {

inline TerminalCaps caps(const char* term) {
    auto loaded = loadTerminalCaps(term);
    if (!loaded) ADD_FAILURE() << loaded.failure().reason;
    return loaded ? std::move(*loaded) : TerminalCaps{};
}

}  // namespace zel
