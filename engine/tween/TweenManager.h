#pragma once
// The tween service: runs every tween and sequence of a runtime once a frame, in the Animate phase (after
// Update and the scheduler, before LateUpdate).
//
// Index
//   [CREATION]  tweens are made by the facade in TweenFacade.h, which fills in a Request
//   [CONTROL]   kill, pause and play by id or by target
//   [STORAGE]   slots in two chunked arrays (hot timing state, cold callbacks and curves) reused through a
//   free
//               list; handles are slot + generation, so a stale handle never reaches a reused slot
//
// Rules every tween follows:
//  - It is bound to a target object (and a transform tween also to the object it moves). Once either is
//  destroyed
//    (or its destruction is pending), the tween is dropped: it never writes again and calls no callback.
//  - A tween's value is computed from its elapsed time (clock time now minus its start, pauses taken out),
//  never
//    accumulated, so it does not drift. Made in frame k, it starts counting from frame k's clock time and
//    reaches its exact end value (calling OnComplete once) in the first frame in which its duration (plus
//    delay, times loops) has elapsed. A delay counts before the first loop only.
//  - Callbacks may destroy the target, kill any tween (itself included) or start new ones: a tween made while
//  the
//    manager is running starts at the next frame, a killed tween is never called again, and slots are only
//    reused after the frame's run.
//  - Start values are read when the tween starts (after its delay), so a tween picks up from wherever the
//  object
//    is by then.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/ObjectId.h"
#include "engine/core/System.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenFwd.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Clock;
class GameObject;
class Object;
class Runtime;

class TweenManager final : public System {
  public:
    /// What a tween animates.
    enum class Kind : uint8_t {
        Sequence,
        Move,
        LocalMove,
        Jump,
        LocalJump,
        Rotate,
        LocalRotate,
        LookAt,
        Scale,
        Color,
        Fade,
        Float,
        Vec2,
        Vec3,
        Int,
        ShakePosition,
        ShakeRotation,
        ShakeScale,
        Path,
    };

    /// Description of a new tween, filled in by the facade.
    struct Request {
        Kind kind = Kind::Move;
        const Object* target = nullptr;  // owner: the tween dies with it
        GameObject* subject = nullptr;   // the object whose transform is written (transform kinds)
        float duration = 0;
        Vec4 end{
            0};  // end value: position, Euler angles, scale, colour, float in x, Vec2 in xy, look-at point
        int endInt = 0;   // Int: end value
        int fromInt = 0;  // Int with a fixed start (no getter)
        Vec4 params{0};   // Jump: power, jumps; Shake: strength xyz, randomness w; LookAt: up xyz
        int vibrato = 10;
        bool fadeOut = true;
        RotateMode rotateMode = RotateMode::Fast;
        std::function<Vec4()> get;  // Color, Fade, Float, Vec2, Vec3 (values packed in a Vec4)
        std::function<void(const Vec4&)> set;
        std::function<int()> getInt;
        std::function<void(int)> setInt;
        std::vector<Vec3> points;  // Path
        PathOptions path;
    };

    /// Belongs to `runtime` (the current one when null); add it with runtime.AddSystem<TweenManager>().
    explicit TweenManager(Runtime* runtime = nullptr);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// The current runtime's manager, added to it on first use; nullptr (logged) when no runtime is current.
    static TweenManager* Current();

    /// Advances every playing tween (the runtime calls this once a frame).
    void Animate(float dt, float unscaledDt) override;
    /// Tweens run before the other animating systems, as they do before an animator would.
    int Order() const override { return -100; }

    /* CREATION */
    /// Starts the tween `request` describes; an inactive handle (logged) when it is unusable.
    Tween Start(Request request);
    /// Starts an empty sequence bound to `target`.
    Sequence StartSequence(const Object* target);

    /* CONTROL */
    // Top-level tweens and sequences only (a tween inside a sequence follows it); each returns how many it
    // hit.
    /// Kills the tweens tagged `id` (calling OnKill), completing them first when `complete`.
    int KillById(int id, bool complete = false);
    /// Kills the tweens tagged with the string `id`, completing them first when `complete`.
    int KillById(std::string_view id, bool complete = false);
    /// Kills the tweens bound to `target` or moving it, completing them first when `complete`.
    int KillTarget(const Object* target, bool complete = false);
    /// Kills every tween, completing them first when `complete`.
    int KillAll(bool complete = false);
    /// Pauses the tweens tagged `id`.
    int PauseById(int id);
    /// Pauses the tweens tagged with the string `id`.
    int PauseById(std::string_view id);
    /// Resumes the tweens tagged `id`.
    int PlayById(int id);
    /// Resumes the tweens tagged with the string `id`.
    int PlayById(std::string_view id);
    /// Pauses the tweens bound to `target` or moving it.
    int PauseTarget(const Object* target);
    /// Resumes the tweens bound to `target` or moving it.
    int PlayTarget(const Object* target);

    /* QUERIES */
    /// Active, unpaused top-level tweens and sequences.
    int PlayingCount() const;
    /// Active top-level tweens and sequences, paused or not.
    int ActiveCount() const;
    /// True when an active tween is bound to `target` or moves it.
    bool IsTweening(const Object* target) const;

  private:
    friend class Tween;
    friend class Sequence;

    enum class State : uint8_t { Free, Active, Killed };
    enum Callback : uint8_t {
        OnStartBit = 1,
        OnUpdateBit = 2,
        OnStepBit = 4,
        OnCompleteBit = 8,
        OnKillBit = 16
    };

    // Read every frame for every tween: keep it small.
    struct Core {
        uint32_t generation = 1;
        State state = State::Free;
        Kind kind = Kind::Move;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        RotateMode rotateMode = RotateMode::Fast;
        uint8_t callbacks = 0;  // Callback bits of the callbacks that are set
        bool paused = false;
        bool started = false;
        bool realTime = false;
        bool relative = false;
        bool startFixed = false;  // From() has set the start and end values already
        bool completeFired = false;
        bool fadeOut = true;
        int32_t loops = 1;
        int32_t lastLoop = -1;
        int32_t completedLoops = 0;
        uint32_t parent = 0;  // slot + 1 of the sequence that owns this tween
        int32_t fromInt = 0;
        int32_t toInt = 0;
        int32_t vibrato = 10;
        double duration = 0;  // one loop; a sequence's whole timeline
        float delay = 0;
        ObjectId target;
        ObjectId subject;
        double startTime = 0;  // clock time at which the tween's own time was 0
        double pauseTime = 0;
        double lastTime = -1;  // own time at the last evaluation; -1 before the first
        double seqPos = 0;     // Sequence: timeline position reached
        Vec4 from{0};
        Vec4 to{0};
        Vec4 params{0};
    };

    struct Entry {
        uint32_t index = 0;  // child tween slot, unless this is a callback
        uint32_t generation = 0;
        double start = 0;
        double length = 0;
        std::function<void()> callback;
    };

    // Touched only when a tween has callbacks, getters, curves or children.
    struct Extras {
        std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
        std::function<Vec4()> get;
        std::function<void(const Vec4&)> set;
        std::function<int()> getInt;
        std::function<void(int)> setInt;
        bool hasIntId = false;
        int intId = 0;
        std::string stringId;
        std::vector<Vec3> points;  // Path: the points asked for; Shake: the offsets of each shake
        PathOptions pathOptions;
        CatmullRomPath path;
        std::vector<Entry> entries;  // Sequence
        double lastInsert = 0;       // Sequence: where Join puts the next tween
    };

    // Storage in fixed-size chunks: an element never moves (callbacks may add tweens while one runs) and
    // indexing is a shift and a mask.
    template <typename T>
    class Chunked {
      public:
        T& operator[](size_t i) { return chunks_[i >> Shift][i & Mask]; }
        const T& operator[](size_t i) const { return chunks_[i >> Shift][i & Mask]; }
        size_t size() const { return size_; }
        void grow() {
            if ((size_ & Mask) == 0) chunks_.push_back(std::make_unique<T[]>(ChunkSize));
            ++size_;
        }

      private:
        static constexpr size_t Shift = 8;
        static constexpr size_t ChunkSize = size_t{1} << Shift;
        static constexpr size_t Mask = ChunkSize - 1;
        std::vector<std::unique_ptr<T[]>> chunks_;
        size_t size_ = 0;
    };

    struct Phase {
        int32_t loop = 0;
        double pos = 0;  // seconds into the loop
        bool done = false;
    };

    static TweenManager* FromSerial(uint32_t serial);
    static void SetCallback(Core& c, std::function<void()>& slot, Callback bit, std::function<void()> fn) {
        slot = std::move(fn);
        c.callbacks =
            slot ? static_cast<uint8_t>(c.callbacks | bit) : static_cast<uint8_t>(c.callbacks & ~bit);
    }
    // Runs fn(manager, core, slot) when `t` refers to an active tween; handles use it for every call.
    template <typename F>
    static void With(const Tween& t, F&& fn) {
        TweenManager* m = FromSerial(t.manager_);
        if (m == nullptr) return;
        if (Core* c = m->Resolve(t)) fn(*m, *c, t.index_);
    }
    Core* Resolve(const Tween& t);
    const Core* Resolve(const Tween& t) const;
    double Now(bool realTime) const;
    uint32_t Allocate();
    Tween HandleOf(uint32_t i) const { return Tween(serial_, i, cores_[i].generation); }

    bool TargetsAlive(const Core& c) const;
    bool Alive(uint32_t i);
    bool Fire(uint32_t i, Callback which, bool silent);
    bool GoTo(uint32_t i, double t, bool silent, bool checked = false);
    Phase PhaseAt(const Core& c, double local) const;
    void Startup(uint32_t i);
    void Apply(uint32_t i, int32_t loop, double pos);
    void Write(uint32_t i, float e, int32_t step);
    void Rewind(uint32_t i);
    bool DriveSequence(uint32_t i, const Phase& ph, int32_t prevLoop, bool silent);
    bool Drive(uint32_t i, double from, double to, bool silent);
    void BuildShake(uint32_t i);
    void BuildPath(uint32_t i);
    void CompleteTween(uint32_t i);
    void Kill(uint32_t i, bool fireOnKill);
    void SetPaused(uint32_t i, bool paused);
    bool ApplyFrom(uint32_t i, bool relative);
    bool AddToSequence(const Sequence& seq, const Tween& child, double at, bool join);
    bool AddCallbackToSequence(const Sequence& seq, double at, std::function<void()> fn);
    template <typename Match, typename Action>
    int ForEachTopLevel(Match&& match, Action&& action);
    void Reclaim();

    uint32_t serial_ = 0;
    const Clock* clock_ = nullptr;
    double ownGameTime_ = 0;  // time bases when no runtime clock is available
    double ownRealTime_ = 0;
    Chunked<Core> cores_;
    Chunked<Extras> extras_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> order_;       // top-level tweens in the order they were made
    std::vector<uint32_t> reclaim_;     // killed this frame, freed after the run
    std::vector<uint32_t> reclaiming_;  // the batch being freed
    bool orderDirty_ = false;
};

}  // namespace engine
