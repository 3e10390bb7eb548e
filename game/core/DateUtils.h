#pragma once
// Calendar helpers on the run's clock (which --date can set).

#include <cstdint>
#include <string>

namespace game {

class DateUtils {
  public:
    /// Today's local date as "yyyy-MM-dd" (a daily key).
    static std::string GetDateToday();
    /// A Unix time (seconds since 1970-01-01 UTC) as local date-time ticks (100 ns since 0001-01-01), in the
    /// system's time zone: comparable with Clock::NowTicks().
    static int64_t UnixSecondsToLocalTicks(int64_t unixSeconds);
    /// The inverse: local date-time ticks as a Unix time in whole seconds.
    static int64_t LocalTicksToUnixSeconds(int64_t localTicks);
};

}  // namespace game
