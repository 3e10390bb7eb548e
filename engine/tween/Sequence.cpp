/*
 * Builds a sequence's timeline through its handle, while the manager holds the real state. Tweens
 * and callbacks are passed on to TweenManager; intervals edit the duration and entries here. Each
 * call returns the same handle, even when an addition is refused, so chains carry on.
 */
#include "engine/tween/Sequence.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
// A handle that isn't a sequence is refused without a log; only a late change warns.
bool Building(bool isSequence, bool playing) {
    if (!isSequence) return false;
    if (playing) {
        Log::Warning("tween: a sequence cannot change once it plays or is nested; the interval is left out");
        return false;
    }
    return true;
}

bool BadTime(float seconds, const char* what) {
    // NaN and infinity fail isfinite, so they can't reach the duration sum; 0 passes.
    if (std::isfinite(seconds) && seconds >= 0) return false;
    Log::Warning(std::string("tween: ") + what + " needs a time of 0 or more, got " +
                 std::to_string(seconds) + "; ignored");
    return true;
}
}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    // -1 stands for the end of the timeline. It can't clash with a real position, because Insert
    // refuses negative times.
    if (TweenManager* m = TweenManager::FromSerial(manager_)) m->AddToSequence(*this, tween, -1, false);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (TweenManager* m = TweenManager::FromSerial(manager_)) m->AddToSequence(*this, tween, 0, true);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    if (BadTime(atSeconds, "Insert")) return *this;
    if (TweenManager* m = TweenManager::FromSerial(manager_))
        m->AddToSequence(*this, tween, atSeconds, false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (BadTime(seconds, "AppendInterval")) return *this;
    TweenManager::With(*this, [&](TweenManager& m, TweenManager::Core& c, uint32_t i) {
        if (!Building(c.kind == TweenManager::Kind::Sequence, c.started || c.lastTime >= 0 || c.parent != 0))
            return;
        // Taken before duration grows: a 1 s interval on a 2 s timeline leaves lastInsert at 2 and
        // duration at 3.
        m.extras_[i].lastInsert = c.duration;
        c.duration += seconds;
    });
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (BadTime(seconds, "PrependInterval")) return *this;
    TweenManager::With(*this, [&](TweenManager& m, TweenManager::Core& c, uint32_t i) {
        if (!Building(c.kind == TweenManager::Kind::Sequence, c.started || c.lastTime >= 0 || c.parent != 0))
            return;
        // Entries, lastInsert and duration shift together to keep the layout: prepending 0.5 s
        // moves entries at 0 and 1.5 to 0.5 and 2.
        for (TweenManager::Entry& e : m.extras_[i].entries)
            e.start += seconds;
        m.extras_[i].lastInsert += seconds;
        c.duration += seconds;
    });
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (TweenManager* m = TweenManager::FromSerial(manager_))
        m->AddCallbackToSequence(*this, -1, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (BadTime(atSeconds, "InsertCallback")) return *this;
    if (TweenManager* m = TweenManager::FromSerial(manager_)) {
        m->AddCallbackToSequence(*this, atSeconds, std::move(fn));
    }
    return *this;
}

}  // namespace engine
