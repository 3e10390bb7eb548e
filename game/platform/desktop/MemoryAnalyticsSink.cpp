/*
 * Records events in a bounded queue and answers questions about them by scanning it, so counts and
 * lists cover only what is still held.
 */
#include "game/platform/desktop/MemoryAnalyticsSink.h"

#include <algorithm>

namespace game {

void MemoryAnalyticsSink::Start(const AnalyticsStartOptions& /*options*/) {
    started_ = true;
}

void MemoryAnalyticsSink::Send(const std::string& eventName, const AnalyticsParameters* params) {
    // Makes room first, so the size never passes Capacity: event 1001 pushes out the first.
    if (events_.size() >= Capacity) events_.pop_front();
    events_.push_back({eventName, params ? std::optional<AnalyticsParameters>(*params) : std::nullopt});
}

// Searches from the newest end. The pointer stays valid until that event is pushed out or Clear is
// called.
const MemoryAnalyticsSink::Event* MemoryAnalyticsSink::Last(const std::string& name) const {
    for (auto it = events_.rbegin(); it != events_.rend(); ++it) {
        if (it->name == name) return &*it;
    }
    return nullptr;
}

size_t MemoryAnalyticsSink::Count(const std::string& name) const {
    return static_cast<size_t>(
        std::count_if(events_.begin(), events_.end(), [&](const Event& e) { return e.name == name; }));
}

std::vector<std::string> MemoryAnalyticsSink::ParamsOf(const std::string& name) const {
    std::vector<std::string> out;
    for (const Event& event : events_) {
        if (event.name != name) continue;
        std::string text;
        if (event.params) {
            for (const auto& [key, value] : *event.params) {
                // Text already written means this is not the first parameter, so a comma goes in
                // between.
                if (!text.empty()) text += ',';
                text += key + '=' + AnalyticsValueText(value);
            }
        }
        out.push_back(text);
    }
    return out;
}

}  // namespace game
