// The time of day from the machine's clock, in its local time zone, to the
// hundredth of a second: what both real platforms (the console host's and
// the browser's) give the console layer.
#pragma once

#include "console/platform.h"

namespace zel {

TimeOfDay localTimeOfDay();

}  // namespace zel
