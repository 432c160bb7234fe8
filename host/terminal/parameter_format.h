// What a parameterized control string of a terminfo entry (cup, setaf)
// asks of the numbers it is given. The host fills such strings in with
// numbers only (rows, columns, colours), through tiparm, which reads a
// parameter the string takes as a string (%s, %l) as a pointer: a hostile
// or broken entry (cup=\E[%p1%s;%p2%dH) would crash the host in it. Such a
// string is found before it is ever used.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zel {

// The widest field a string may print a number in (%99d): a wider one
// would make tiparm build a string as long as the width says.
inline constexpr int kWidestField = 99;

// Nothing where tiparm can fill control in with numbers alone; else why
// not ("takes a string where a number goes", "prints a number in a field
// wider than 99").
std::optional<std::string> whyNotNumbersOnly(std::string_view control);

}  // namespace zel
