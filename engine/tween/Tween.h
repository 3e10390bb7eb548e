#pragma once
// Handle to a tween: a value animated over time towards an end value, bound to a target object.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Object;
class TweenManager;

/// Refers to a running tween by id (no pointer): once the tween has finished or been killed, the handle reads
/// as inactive and every call on it does nothing. Cheap to copy and keep in a component. Options are meant
/// for the frame in which the tween is made; a tween's timing is fixed once it is put into a sequence.
class Tween {
  public:
    Tween() = default;

    /* OPTIONS */
    /// Shape of the progress (default OutQuad; Linear for sequences).
    Tween& SetEase(Ease ease);
    /// Seconds to wait before the first loop; later loops start at once.
    Tween& SetDelay(float seconds);
    /// Number of loops (1 plays once, -1 loops forever) and how each new loop starts.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// The end value is an offset from the start value rather than an absolute value.
    Tween& SetRelative(bool relative = true);
    /// Plays the other way: jumps to the given value now (an offset from the current one when `relative`) and
    /// animates back to the current value.
    Tween& From(bool relative = false);
    /// Tags the tween for KillById, PauseById and PlayById.
    Tween& SetId(int id);
    /// Tags the tween with a name for KillById, PauseById and PlayById (a tween may have both tags).
    Tween& SetId(std::string id);
    /// Binds the tween to `target` instead: it is killed silently when `target` is destroyed (a transform
    /// tween still stops when the object it moves is destroyed).
    Tween& SetTarget(const Object* target);
    /// Counts real time (ignoring the time scale) instead of game time.
    Tween& SetRealTime(bool realTime = true);
    /// Called once when the tween starts (after its delay).
    Tween& OnStart(std::function<void()> fn);
    /// Called every frame the tween changes its value, after the change.
    Tween& OnUpdate(std::function<void()> fn);
    /// Called at the end of each loop (the last one included).
    Tween& OnStepComplete(std::function<void()> fn);
    /// Called once when the last loop ends, at the exact end value.
    Tween& OnComplete(std::function<void()> fn);
    /// Called once when the tween goes away: after completing or when killed, but never once its target is
    /// destroyed.
    Tween& OnKill(std::function<void()> fn);

    /* CONTROL */
    /// Stops the clock of the tween where it is.
    void Pause();
    /// Resumes a paused tween from where it stopped.
    void Play();
    /// Pauses a playing tween, resumes a paused one.
    void TogglePause();
    /// Jumps to the end value (the end of the current loop when looping forever), calls back and removes it.
    void Complete();
    /// Removes the tween (calling OnKill), first completing it when `complete`.
    void Kill(bool complete = false);

    /* QUERIES */
    /// True until the tween completes, is killed or its target is destroyed.
    bool IsActive() const;
    /// Active and not paused (a tween in its delay is playing).
    bool IsPlaying() const;
    /// Seconds played since the delay ended, loops included.
    float Elapsed() const;
    /// Length in seconds without the delay: one loop, or every loop (infinity when looping forever).
    float Duration(bool includeLoops = true) const;
    /// IsActive().
    explicit operator bool() const { return IsActive(); }
    /// The same tween (a stale handle to an earlier tween of the same slot compares unequal).
    bool operator==(const Tween&) const = default;

  protected:
    friend class TweenManager;
    Tween(uint32_t manager, uint32_t index, uint32_t generation)
        : manager_(manager), index_(index), generation_(generation) {}

    uint32_t manager_ = 0;  // serial of the manager that runs it; 0 is none
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
