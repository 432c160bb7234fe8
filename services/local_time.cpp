/*
 * Splits one reading of the realtime clock into local hours, minutes, seconds and hundredths.
 */
#include "services/local_time.h"

#include <ctime>

namespace zel {

TimeOfDay localTimeOfDay() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    tm local{};
    localtime_r(&t.tv_sec, &local);
    TimeOfDay d;
    d.hours = local.tm_hour;
    d.minutes = local.tm_min;
    d.seconds = local.tm_sec < 60 ? local.tm_sec : 59;  // a leap second
    // Cut down, not rounded: 999,999,999 ns gives 99.
    d.hundredths = static_cast<int>(t.tv_nsec / 10'000'000);
    return d;
}

}  // namespace zel
