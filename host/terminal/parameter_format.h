// What a parameterized control string of a terminfo entry (cup, setaf)
// asks of the numbers it is given. The host fills such strings in with
// numbers only (rows, columns, colours), through tiparm, which reads a
// parameter the string takes as a string (%s, %l) as a pointer: a hostile
// or broken entry (cup=\E[%p1%s;%p2%dH) would crash the host in it. Such a
// string is found before it is ever used.
#pragma once

#include <string_view>

#include "base/expected.h"

namespace zel {

// The widest field a string may print a number in (%99d): a wider one
// would make tiparm build a string as long as the width says.
inline constexpr int kWidestField = 99;

// Done where tiparm can fill control in with numbers alone; else why not
// ("takes a string where a number goes", "prints a number in a field wider
// than 99").
Expected<void> numbersOnly(std::string_view control);

}  // namespace zel
