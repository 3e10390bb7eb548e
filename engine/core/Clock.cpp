/*
 * Keeps game time, real time and a calendar that runs on real time. BeginFrame advances the first
 * two; SetDate ties a calendar moment to the current real time, and NowTicks adds the real seconds
 * passed since. Pausing, scaling or capping game time therefore leaves the calendar unaffected.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {
bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}
}  // namespace

std::string Date::ToString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

bool Date::Parse(const std::string& text, Date& out) {
    int y, m, d;
    char extra;
    // Exactly three conversions are wanted: a fourth means a character follows the day, as in
    // "2024-1-005", where the day reads 00 and the 5 is left over.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &extra) != 3)
        return false;
    if (text[4] != '-' || text[7] != '-') return false;
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;
    out = {y, m, d};
    return true;
}

int64_t Date::DayNumber() const {
    // Days from 0001-01-01 in the proleptic Gregorian calendar.
    const int64_t y = year - 1;
    // Counts the leap days of the full years before this one. For 2024-03-01, y is 2023: 738395 +
    // 505 - 20 + 5 = 738885, and January and February add 60, giving 738945.
    int64_t days = y * 365 + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month; ++m)
        days += DaysInMonth(year, m);
    return days + day - 1;
}

Date Date::FromDayNumber(int64_t n) {
    Date d{1, 1, 1};
    // 400-year cycles have 146097 days.
    int64_t cycles = n / 146097;
    // What remains is less than one cycle, so the year loop below takes at most 399 steps.
    n -= cycles * 146097;
    int year = static_cast<int>(cycles * 400) + 1;
    while (true) {
        const int len = IsLeap(year) ? 366 : 365;
        if (n < len) break;
        n -= len;
        ++year;
    }
    int month = 1;
    while (n >= DaysInMonth(year, month)) {
        n -= DaysInMonth(year, month);
        ++month;
    }
    d.year = year;
    d.month = month;
    d.day = static_cast<int>(n) + 1;
    return d;
}

void Clock::BeginFrame(double unscaledSeconds) {
    if (unscaledSeconds < 0) unscaledSeconds = 0;
    ++frameCount_;
    realtime_ += unscaledSeconds;
    unscaledDeltaTime_ = static_cast<float>(unscaledSeconds);
    double scaled = unscaledSeconds;
    // The cap applies before the time scale, and to game time only: a 1 s hitch at scale 0.5 adds
    // about 0.167 s of game time but a full second of real time.
    if (scaled > maxDeltaTime_) scaled = maxDeltaTime_;
    scaled *= timeScale_;
    deltaTime_ = static_cast<float>(scaled);
    time_ += scaled;
}

Date Clock::Today() const {
    const int64_t ticks = NowTicks();
    // Integer division by the ticks in a day drops the time of day.
    return Date::FromDayNumber(ticks / static_cast<int64_t>(TicksPerSecond * 86400));
}

int64_t Clock::NowTicks() const {
    return calendarBaseTicks_ + static_cast<int64_t>((realtime_ - calendarBaseRealtime_) * TicksPerSecond);
}

void Clock::SetDate(const Date& date, double secondsOfDay) {
    calendarBaseTicks_ = static_cast<int64_t>((date.DayNumber() * 86400.0 + secondsOfDay) * TicksPerSecond);
    calendarBaseRealtime_ = realtime_;
}

void Clock::SetDateFromSystem() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // tm counts years from 1900 and months from 0.
    const Date d{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    const double sec = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    SetDate(d, sec);
}

}  // namespace engine
