#pragma once
// Analytics kept in memory (the newest events, at most Capacity): what tests and the console look at.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "game/platform/AnalyticsSink.h"

namespace game {

class MemoryAnalyticsSink : public AnalyticsSink {
  public:
    /// One recorded event; `params` is none for an event sent without parameters.
    struct Event {
        std::string name;
        std::optional<AnalyticsParameters> params;
    };
    static constexpr size_t Capacity = 1000;

    void Start(const AnalyticsStartOptions& options) override;
    void Send(const std::string& eventName, const AnalyticsParameters* params) override;

    const std::deque<Event>& Events() const { return events_; }
    /// The newest event of that name, none when there is none.
    const Event* Last(const std::string& name) const;
    /// Number of recorded events of that name.
    size_t Count(const std::string& name) const;
    /// The recorded events of that name, oldest first, each as its parameters in text
    /// ("name=JunkYard1,level=5"; "" for an event without parameters).
    std::vector<std::string> ParamsOf(const std::string& name) const;
    bool Started() const { return started_; }
    void Clear() { events_.clear(); }

  private:
    std::deque<Event> events_;
    bool started_ = false;
};

}  // namespace game
