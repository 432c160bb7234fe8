// Game values are whole numbers held in single precision; a screen row or
// column taken from one is rounded to the nearest whole number, a half going
// to the even neighbour.
#pragma once

#include <cmath>

namespace zel {

inline int wholeNumber(float v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace zel
