/*
 * Converts between Unix seconds and local 100 ns ticks by way of a calendar date and time of day,
 * and names today's date from the run's clock.
 */
#include "game/core/DateUtils.h"

#include <ctime>

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"

namespace game {

namespace {

constexpr int64_t TicksPerSecond = 10'000'000;
constexpr int64_t SecondsPerDay = 86'400;

int64_t UnixEpochDayNumber() {
    return engine::Date{1970, 1, 1}.DayNumber();
}

}  // namespace

std::string DateUtils::GetDateToday() {
    engine::Runtime* rt = engine::Runtime::Current();
    // With no run there is no run clock to ask, so a temporary one takes the system date.
    if (rt == nullptr) {
        engine::Clock clock;
        clock.SetDateFromSystem();
        return clock.Today().ToString();
    }
    return rt->clock().Today().ToString();
}

int64_t DateUtils::UnixSecondsToLocalTicks(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        // Out of the C library's range: take it as UTC, which keeps the order of times.
        return (UnixEpochDayNumber() * SecondsPerDay + unixSeconds) * TicksPerSecond;
    }
    // std::tm counts years from 1900 and months from 0. Unix time 0 in a zone one hour ahead of
    // UTC is 1970-01-01 01:00:00, so 3600 seconds are added to the start of that day.
    const engine::Date date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    const int64_t seconds =
        date.DayNumber() * SecondsPerDay + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return seconds * TicksPerSecond;
}

int64_t DateUtils::LocalTicksToUnixSeconds(int64_t localTicks) {
    const int64_t seconds = localTicks / TicksPerSecond;
    const int64_t dayNumber = seconds / SecondsPerDay;
    const int64_t secondOfDay = seconds % SecondsPerDay;
    const engine::Date date = engine::Date::FromDayNumber(dayNumber);
    std::tm local{};
    local.tm_year = date.year - 1900;
    local.tm_mon = date.month - 1;
    local.tm_mday = date.day;
    local.tm_hour = static_cast<int>(secondOfDay / 3600);
    local.tm_min = static_cast<int>(secondOfDay / 60 % 60);
    local.tm_sec = static_cast<int>(secondOfDay % 60);
    // -1 lets mktime work out whether daylight saving applies at this local time.
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    // When mktime fails, the ticks are read as UTC, matching the fallback in
    // UnixSecondsToLocalTicks.
    if (t == static_cast<std::time_t>(-1))
        return (dayNumber - UnixEpochDayNumber()) * SecondsPerDay + secondOfDay;
    return static_cast<int64_t>(t);
}

}  // namespace game
