#include "engine/app/HeadlessDriver.h"

#include <chrono>
#include <thread>

namespace engine {

void HeadlessDriver::Run(const Frame& frame) {
    using SteadyClock = std::chrono::steady_clock;
    const auto period =
        std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(FrameSeconds));
    auto next = SteadyClock::now();
    while (frame(FrameSeconds)) {
        if (!paced_) continue;
        next += period;
        const auto now = SteadyClock::now();
        if (next > now) {
            std::this_thread::sleep_until(next);
        } else if (now - next > 10 * period) {
            // Far behind (a slow frame, a stopped process): start over rather than rush to catch up.
            next = now;
        }
    }
}

}  // namespace engine
