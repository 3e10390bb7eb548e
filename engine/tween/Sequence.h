#pragma once
// Handle to a sequence: tweens, intervals and callbacks laid out on one timeline that plays as a single
// tween.

#include <functional>
#include <string>

#include "engine/tween/Tween.h"

namespace engine {

/// A timeline of tweens (owned by the sequence: they do not run on their own, and killing the sequence kills
/// them), intervals and callbacks, with its own target, ease (Linear by default) and loops. Build it in the
/// frame it is made; additions after it has started playing are refused. Times are seconds from the
/// sequence's start.
class Sequence : public Tween {
  public:
    Sequence() = default;

    /* BUILDING */
    /// Adds `tween` at the end of the timeline.
    Sequence& Append(const Tween& tween);
    /// Adds `tween` at the start time of the tween last appended, joined or inserted, to run alongside it.
    Sequence& Join(const Tween& tween);
    /// Adds `tween` at `atSeconds`; the timeline grows when it ends later.
    Sequence& Insert(float atSeconds, const Tween& tween);
    /// Adds an empty stretch at the end.
    Sequence& AppendInterval(float seconds);
    /// Adds an empty stretch at the start, moving everything later.
    Sequence& PrependInterval(float seconds);
    /// Calls `fn` when play reaches the current end of the timeline.
    Sequence& AppendCallback(std::function<void()> fn);
    /// Calls `fn` when play passes `atSeconds` (in either direction when yoyoing).
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

    /* OPTIONS (as Tween's, returning the sequence) */
    Sequence& SetEase(Ease ease) { return Self(Tween::SetEase(ease)); }
    Sequence& SetDelay(float seconds) { return Self(Tween::SetDelay(seconds)); }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Self(Tween::SetLoops(loops, type));
    }
    Sequence& SetId(int id) { return Self(Tween::SetId(id)); }
    Sequence& SetId(std::string id) { return Self(Tween::SetId(std::move(id))); }
    Sequence& SetTarget(const Object* target) { return Self(Tween::SetTarget(target)); }
    Sequence& SetRealTime(bool realTime = true) { return Self(Tween::SetRealTime(realTime)); }
    Sequence& OnStart(std::function<void()> fn) { return Self(Tween::OnStart(std::move(fn))); }
    Sequence& OnUpdate(std::function<void()> fn) { return Self(Tween::OnUpdate(std::move(fn))); }
    Sequence& OnStepComplete(std::function<void()> fn) { return Self(Tween::OnStepComplete(std::move(fn))); }
    Sequence& OnComplete(std::function<void()> fn) { return Self(Tween::OnComplete(std::move(fn))); }
    Sequence& OnKill(std::function<void()> fn) { return Self(Tween::OnKill(std::move(fn))); }

  private:
    friend class TweenManager;
    Sequence(uint32_t manager, uint32_t index, uint32_t generation) : Tween(manager, index, generation) {}
    Sequence& Self(Tween&) { return *this; }
};

}  // namespace engine
