/*
 * Sends each line to up to three places: an in-memory capture, standard error and an optional
 * file. All of them hang off one function-local state, created on first use, and the three level
 * methods funnel into Write. The echo settings affect standard error only.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <memory>

namespace engine {
namespace {

struct LogState {
    std::vector<LogLine> lines;
    bool echo = true;
    LogLevel minEcho = LogLevel::Info;
    size_t total = 0;
    std::unique_ptr<std::ofstream> file;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value cast from outside the enum.
    return "?";
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    ++s.total;
    // At 20000 lines the oldest 10000 go, so the capture holds 10001 after the push. This shifts
    // the entries, so don't keep references to captured lines across writes.
    if (s.lines.size() >= CaptureLimit) {
        // Drop the older half at once so that trimming stays rare.
        s.lines.erase(s.lines.begin(), s.lines.begin() + CaptureLimit / 2);
    }
    s.lines.push_back({level, std::string(text)});
    if (s.echo && level >= s.minEcho) {
        // The explicit length is needed because a string_view need not end in a zero byte.
        std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(text.size()), text.data());
    }
    if (s.file) {
        *s.file << '[' << ToString(level) << "] " << text << '\n';
        // Flushing per line keeps earlier lines in the file if the process dies.
        s.file->flush();
    }
}

void Log::SetEcho(bool echo, LogLevel minLevel) {
    State().echo = echo;
    State().minEcho = minLevel;
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    // The old file is closed first, so if the new one fails to open, file logging stays off and
    // the warning goes to the other outputs.
    s.file.reset();
    if (path.empty()) return;
    auto f = std::make_unique<std::ofstream>(path, std::ios::app);
    if (*f) {
        s.file = std::move(f);
    } else {
        Warning("log file cannot be opened: " + path);
    }
}

const std::vector<LogLine>& Log::Captured() {
    return State().lines;
}
void Log::ClearCapture() {
    State().lines.clear();
}
size_t Log::TotalLines() {
    return State().total;
}

bool Log::Contains(std::string_view text) {
    for (const LogLine& l : State().lines) {
        if (l.text.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace engine
