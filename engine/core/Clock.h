#pragma once
// The one clock of a run: game time (scaled), real time (unscaled), the fixed step and the calendar.
// Tests and headless runs drive it by hand; the windowed loop feeds it measured frame lengths.

#include <cstdint>
#include <string>

namespace engine {

/// A calendar date.
struct Date {
    int year = 2026, month = 1, day = 1;
    bool operator==(const Date&) const = default;
    /// "yyyy-MM-dd".
    std::string ToString() const;
    /// Parses "yyyy-MM-dd"; false on anything else (including impossible dates).
    static bool Parse(const std::string& text, Date& out);
    /// Days since 0001-01-01.
    int64_t DayNumber() const;
    static Date FromDayNumber(int64_t days);
};

class Clock {
  public:
    static constexpr double TicksPerSecond = 10'000'000.0;  // local date-time ticks are 100 ns

    /// Advances one frame by `unscaledSeconds` of real time; game time advances by it times the time scale
    /// (a single frame's game delta is capped at MaximumDeltaTime()).
    void BeginFrame(double unscaledSeconds);

    /* GAME TIME (scaled) */
    double Time() const { return time_; }
    /// Game seconds of this frame; inside a fixed step, the fixed step's length.
    float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    /// Fixed step length in game seconds (0.02).
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 0.0001f ? dt : 0.0001f; }
    float MaximumDeltaTime() const { return maxDeltaTime_; }
    void SetMaximumDeltaTime(float dt) { maxDeltaTime_ = dt; }
    /// Game time at the start of the current fixed step while inside one.
    double FixedTime() const { return fixedTime_; }

    /* REAL TIME (unscaled) */
    /// Seconds of real time since start-up.
    double RealtimeSinceStartup() const { return realtime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    double UnscaledTime() const { return realtime_; }
    uint64_t FrameCount() const { return frameCount_; }

    /* CALENDAR */
    /// Today's local date.
    Date Today() const;
    /// Local date and time as 100 ns ticks since 0001-01-01 00:00.
    int64_t NowTicks() const;
    /// Sets the calendar: the date and time at the current real time (time of day in seconds).
    void SetDate(const Date& date, double secondsOfDay = 12 * 3600.0);
    /// Takes the calendar from the system's local time.
    void SetDateFromSystem();

    // Driven by the runtime's fixed-step loop.
    void SetFixedTime(double t) { fixedTime_ = t; }
    void SetInFixedStep(bool in) { inFixedStep_ = in; }

  private:
    double time_ = 0;
    float deltaTime_ = 0;
    float timeScale_ = 1;
    float fixedDeltaTime_ = 0.02f;
    float maxDeltaTime_ = 0.3333333f;
    double fixedTime_ = 0;
    bool inFixedStep_ = false;
    double realtime_ = 0;
    float unscaledDeltaTime_ = 0;
    uint64_t frameCount_ = 0;
    int64_t calendarBaseTicks_ = 0;  // local ticks at realtime_ == calendarBaseRealtime_
    double calendarBaseRealtime_ = 0;
};

}  // namespace engine
