#pragma once
// Plain-text log lines at three levels, echoed to standard error and kept in a capture that tests read.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    /// Writes one information line ("DelayStartGame Start").
    static void Info(std::string_view text);
    /// Writes one warning line.
    static void Warning(std::string_view text);
    /// Writes one error line.
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    /// Echo to standard error (on by default); lines below `minLevel` are not echoed but still captured.
    static void SetEcho(bool echo, LogLevel minLevel = LogLevel::Info);
    /// Appends every line to this file as well (empty closes it).
    static void SetFile(const std::string& path);

    /// The capture keeps the newest lines (at most `CaptureLimit`).
    static const std::vector<LogLine>& Captured();
    static void ClearCapture();
    /// True when a captured line contains `text`.
    static bool Contains(std::string_view text);
    /// Number of lines written since start-up (not reset by ClearCapture).
    static size_t TotalLines();

    static constexpr size_t CaptureLimit = 20000;
};

const char* ToString(LogLevel level);

}  // namespace engine
