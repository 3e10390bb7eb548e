/*
 * Carries out the calls on a tween handle by looking up its state in the manager and editing it
 * there. Each method hands TweenManager::With a lambda that receives the manager, the tween's Core
 * and its slot index. Timing and control calls first check whether the tween belongs to a
 * sequence, and leave it alone if so. Option setters return the handle whether or not the change
 * was accepted, so chains never break.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
// Tweens inside a sequence run on the sequence's clock and loops.
bool RefuseNested(uint32_t parent, const char* what) {
    // A parent of 0 means top level. Other values are the parent's slot index plus one, as
    // IsPlaying unpacks them.
    if (parent == 0) return false;
    Log::Warning(std::string("tween: ") + what +
                 " on a tween inside a sequence is ignored; use the sequence");
    return true;
}
}  // namespace

/* OPTIONS */

Tween& Tween::SetEase(Ease ease) {
    // There is no nesting check here: ease, unlike delay and loops, can still be set on a tween
    // inside a sequence.
    TweenManager::With(*this, [&](TweenManager&, TweenManager::Core& c, uint32_t) { c.ease = ease; });
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenManager::With(*this, [&](TweenManager&, TweenManager::Core& c, uint32_t) {
        if (RefuseNested(c.parent, "SetDelay")) return;
        // NaN must be caught by isfinite, since it would pass the comparison with 0. A bad delay
        // replaces any earlier one with 0 rather than keeping it.
        if (!std::isfinite(seconds) || seconds < 0) {
            Log::Warning("tween: bad delay " + std::to_string(seconds) + ", using 0");
            seconds = 0;
        }
        c.delay = seconds;
    });
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    TweenManager::With(*this, [&](TweenManager&, TweenManager::Core& c, uint32_t) {
        if (RefuseNested(c.parent, "SetLoops")) return;
        // Any negative count becomes -1, the forever value that Duration tests for, and 0 becomes
        // 1. So -5 gives -1, 0 gives 1 and 3 stays 3.
        c.loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        c.loopType = type;
    });
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    TweenManager::With(*this, [&](TweenManager&, TweenManager::Core& c, uint32_t) {
        // Relative changes how the end value is read, so it must be settled before the start value
        // is fixed. SetRelative therefore has to come before From in a chain; From takes its own
        // relative argument.
        if (c.started || c.startFixed) {
            Log::Warning("tween: SetRelative after the tween has started (or after From) is ignored");
            return;
        }
        c.relative = relative;
    });
    return *this;
}

Tween& Tween::From(bool relative) {
    TweenManager::With(*this, [&](TweenManager& m, TweenManager::Core& c, uint32_t i) {
        if (c.started || c.startFixed) {
            Log::Warning("tween: From after the tween has started is ignored");
            return;
        }
        if (!m.Alive(i)) return;
        // ApplyFrom returns false for kinds that have no reverse play; the tween is then left to
        // run as made, with a warning.
        if (!m.ApplyFrom(i, relative)) Log::Warning("tween: this kind of tween cannot play From; ignored");
    });
    return *this;
}

Tween& Tween::SetId(int id) {
    TweenManager::With(*this, [&](TweenManager& m, TweenManager::Core&, uint32_t i) {
        // A separate flag is needed because every int, 0 included, is a valid tag. The string tag
        // is stored apart, so setting one leaves the other in place.
        m.extras_[i].hasIntId = true;
        m.extras_[i].intId = id;
    });
    return *this;
}

Tween& Tween::SetId(std::string id) {
    TweenManager::With(*this, [&](TweenManager& m, TweenManager::Core&, uint32_t i) {
        m.extras_[i].stringId = std::move(id);
    });
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    TweenManager::With(*this, [&](TweenManager&, TweenManager::Core& c, uint32_t) {
        if (target == nullptr || target->IsDestroying()) {
            Log::Warning("tween: SetTarget needs a live object; the target is unchanged");
            return;
        }
        // Keeps the object's id, not its pointer, so the tween holds nothing that could dangle
        // once the object is destroyed.
        c.target = target->Id();
    });
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    TweenManager::With(*this, [&](TweenManager& m, TweenManager::Core& c, uint32_t) {
        if (RefuseNested(c.parent, "SetRealTime") || c.realTime == realTime) return;
        // Keep the time already played: only the clock that advances it changes.
        const double played = (c.paused ? c.pauseTime : m.Now(c.realTime)) - c.startTime;
        c.realTime = realTime;
        const double now = m.Now(realTime);
        if (c.paused) c.pauseTime = now;
        // Shifts the start so the time played carries over. Started at 10 with the old clock at
        // 12, 2 s are played; if the new clock reads 50, the start becomes 48. A paused tween gets
        // pauseTime 50 as well, so its difference is also 2.
        c.startTime = now - played;
    });
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    TweenManager::With(*this, [&](TweenManager& m, TweenManager::Core& c, uint32_t i) {
        // The Core goes along with the slot and the event's bit, so the manager can update both in
        // one call. The other callback setters follow the same pattern with their own slot and
        // bit.
        m.SetCallback(c, m.extras_[i].onStart, TweenManager::OnStartBit, std::move(fn));
    });
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    TweenManager::With(*this, [&](TweenManager& m, TweenManager::Core& c, uint32_t i) {
        m.SetCallback(c, m.extras_[i].onUpdate, TweenManager::OnUpdateBit, std::move(fn));
    });
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
    TweenManager::With(*this, [&](TweenManager& m, TweenManager::Core& c, uint32_t i) {
        m.SetCallback(c, m.extras_[i].onStepComplete, TweenManager::OnStepBit, std::move(fn));
    });
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    TweenManager::With(*this, [&](TweenManager& m, TweenManager::Core& c, uint32_t i) {
        m.SetCallback(c, m.extras_[i].onComplete, TweenManager::OnCompleteBit, std::move(fn));
    });
    return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
    TweenManager::With(*this, [&](TweenManager& m, TweenManager::Core& c, uint32_t i) {
        m.SetCallback(c, m.extras_[i].onKill, TweenManager::OnKillBit, std::move(fn));
    });
    return *this;
}

/* CONTROL */

void Tween::Pause() {
    TweenManager::With(*this, [&](TweenManager& m, TweenManager::Core& c, uint32_t i) {
        if (!RefuseNested(c.parent, "Pause")) m.SetPaused(i, true);
    });
}

void Tween::Play() {
    TweenManager::With(*this, [&](TweenManager& m, TweenManager::Core& c, uint32_t i) {
        if (!RefuseNested(c.parent, "Play")) m.SetPaused(i, false);
    });
}

void Tween::TogglePause() {
    TweenManager::With(*this, [&](TweenManager& m, TweenManager::Core& c, uint32_t i) {
        // Reads the tween's own flag, which is enough because nested tweens were refused just
        // before.
        if (!RefuseNested(c.parent, "TogglePause")) m.SetPaused(i, !c.paused);
    });
}

void Tween::Complete() {
    TweenManager::With(*this, [&](TweenManager& m, TweenManager::Core& c, uint32_t i) {
        if (!RefuseNested(c.parent, "Complete")) m.CompleteTween(i);
    });
}

void Tween::Kill(bool complete) {
    TweenManager::With(*this, [&](TweenManager& m, TweenManager::Core& c, uint32_t i) {
        if (RefuseNested(c.parent, "Kill")) return;
        // Completing takes the place of the plain kill: CompleteTween does the removal itself, so
        // Kill isn't called after it.
        if (complete) {
            m.CompleteTween(i);
        } else {
            m.Kill(i, true);
        }
    });
}

/* QUERIES */

bool Tween::IsActive() const {
    // Stays false when the handle is stale, because the lambda then doesn't run. The other queries
    // rely on their starting values in the same way.
    bool active = false;
    TweenManager::With(*this,
                       [&](TweenManager& m, TweenManager::Core& c, uint32_t) { active = m.TargetsAlive(c); });
    return active;
}

bool Tween::IsPlaying() const {
    bool playing = false;
    TweenManager::With(*this, [&](TweenManager& m, TweenManager::Core& c, uint32_t i) {
        uint32_t root = i;
        // Climbs to the outermost sequence, since only its pause flag counts for nested tweens. A
        // parent of 4 means slot 3; the loop ends at a parent of 0.
        while (m.cores_[root].parent != 0)
            root = m.cores_[root].parent - 1;
        playing = m.TargetsAlive(c) && !m.cores_[root].paused;
    });
    return playing;
}

float Tween::Elapsed() const {
    double played = 0;
    TweenManager::With(*this, [&](TweenManager& m, TweenManager::Core& c, uint32_t) {
        // A nested tween has no clock of its own, so lastTime is used. A top-level one measures
        // from startTime, up to pauseTime when paused.
        const double t =
            c.parent != 0 ? c.lastTime : (c.paused ? c.pauseTime : m.Now(c.realTime)) - c.startTime;
        // Clamped so the delay reads as 0: with a 0.5 s delay, 0.3 s after the start gives -0.2,
        // hence 0, and 2 s gives 1.5.
        played = std::max(0.0, t - c.delay);
    });
    return static_cast<float>(played);
}

float Tween::Duration(bool includeLoops) const {
    double length = 0;
    TweenManager::With(*this, [&](TweenManager&, TweenManager::Core& c, uint32_t) {
        if (!includeLoops) {
            length = c.duration;
        } else if (c.loops < 0) {
            length = std::numeric_limits<double>::infinity();
        } else {
            // The delay isn't counted: 1.5 s with 3 loops gives 4.5.
            length = c.duration * c.loops;
        }
    });
    return static_cast<float>(length);
}

}  // namespace engine
