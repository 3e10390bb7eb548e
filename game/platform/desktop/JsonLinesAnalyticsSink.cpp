/*
 * Turns each event into one JSON object and appends it to a file that is opened on the first event
 * and then kept open. A failed open silences the sink for the rest of its life.
 */
#include "game/platform/desktop/JsonLinesAnalyticsSink.h"

#include <cmath>
#include <filesystem>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/Json.h"

namespace game {

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::string dataDir) : dataDir_(std::move(dataDir)) {}

std::string JsonLinesAnalyticsSink::Line(const std::string& eventName, const AnalyticsParameters* params,
                                         double realtime) {
    engine::Json line = engine::Json::object();
    line["event"] = eventName;
    // Rounds to whole milliseconds: 12.34567 becomes 12346 / 1000 = 12.346.
    line["realtime"] = std::round(realtime * 1000.0) / 1000.0;
    if (params != nullptr) {
        engine::Json values = engine::Json::object();
        for (const auto& [key, value] : *params) {
            // Integers stay JSON numbers and the rest must be strings: std::get throws on another
            // type, so a new kind of value needs its own branch.
            if (const int64_t* i = std::get_if<int64_t>(&value)) {
                values[key] = *i;
            } else {
                values[key] = std::get<std::string>(value);
            }
        }
        line["params"] = std::move(values);
    }
    return engine::DumpJson(line);
}

void JsonLinesAnalyticsSink::Send(const std::string& eventName, const AnalyticsParameters* params) {
    // Checking failed_ keeps the error below to one log entry instead of one per event.
    if (dataDir_.empty() || failed_) return;
    if (!out_.is_open()) {
        const std::filesystem::path path = std::filesystem::path(dataDir_) / FileName;
        // Append mode keeps the lines of earlier sessions.
        out_.open(path, std::ios::binary | std::ios::app);
        if (!out_) {
            failed_ = true;
            engine::Log::Error("analytics: cannot write " + path.string());
            return;
        }
    }
    const engine::Runtime* rt = engine::Runtime::Current();
    out_ << Line(eventName, params, rt ? rt->clock().RealtimeSinceStartup() : 0.0) << '\n';
    // One whole line per event even if the game is killed right after.
    out_.flush();
}

}  // namespace game
