#pragma once
// Particles emitted from a shape at its object: bursts at set times and a steady rate while playing, each
// particle flying from its birth with a start speed under gravity for its lifetime, drawn as camera-facing
// quads. Simulated by the RenderSystem in the Animate phase with game time, in headless runs too, so game
// logic can rely on IsPlaying() and ParticleCount().

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/ReflectFwd.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class MeshRenderer;
class RenderSystem;

/// `count` particles at `time` seconds after the start of each loop, repeated `cycles` times `interval`
/// seconds apart.
struct ParticleBurst {
    float time = 0;
    int count = 10;
    int cycles = 1;
    float interval = 0.1f;
    bool operator==(const ParticleBurst&) const = default;
};

/// Bursts are written as {"time": 0, "count": 30, "cycles": 1, "interval": 0.1} (only "count" needed) or as
/// [time, count].
template <>
struct FieldTraits<ParticleBurst> {
    static constexpr FieldKind kind = FieldKind::Other;
    static FieldJson ToJson(const ParticleBurst& b);
    static bool FromJson(const FieldJson& j, ParticleBurst& b, const RefResolver*);
    static std::string ToText(const ParticleBurst& b);
    static bool FromText(std::string_view s, ParticleBurst& b);
};
template <>
struct FieldOpsFor<ParticleBurst> {
    static const FieldOps& Get();
};

class ParticleSystem : public Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(TypeBuilder<ParticleSystem>& type);
    /// A live particle. Position and velocity are in the system's local space (SimulationSpace::Local) or
    /// in world space (World).
    struct Particle {
        Vec3 position{0, 0, 0};
        Vec3 velocity{0, 0, 0};
        float age = 0;
        float lifetime = 1;
        float size = 1;
        Color color;
    };

    void OnEnable() override;
    void OnDisable() override;

    /* CONTROL */
    /// Starts emitting from the beginning of the loop; does nothing while already playing (unpauses).
    void Play();
    /// Stops emitting; live particles finish their lives unless `clear` is set.
    void Stop(bool clear = false);
    /// Freezes the simulation (particles stay as they are) until Play().
    void Pause();
    /// Removes every live particle.
    void Clear();
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    /// Advances the system by `dt` seconds of game time times simulationSpeed (the RenderSystem calls this).
    void Simulate(float dt);

    /* STATE */
    /// From Play() until Stop(), or, when not looping, until the duration has passed and the last particle
    /// has died.
    bool IsPlaying() const { return playing_; }
    bool IsPaused() const { return paused_; }
    /// Playing and still within the duration (or looping).
    bool IsEmitting() const { return playing_ && emitting_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    /// Seconds into the current loop.
    float Time() const { return time_; }
    const std::vector<Particle>& Particles() const { return particles_; }

    /* FIELDS */
    bool playOnAwake = true;
    bool looping = true;
    /// Length of one loop in seconds.
    float duration = 5;
    /// Seconds a particle lives.
    float startLifetime = 1;
    /// Units a second along the emission direction.
    float startSpeed = 5;
    /// Width of a particle in world units.
    float startSize = 0.2f;
    Color startColor = Color::White();
    /// Fraction 0..1 by which each particle's lifetime, speed and size vary at random.
    float randomness = 0.2f;
    /// Times the world's gravity (9.81 down).
    float gravityModifier = 0;
    float simulationSpeed = 1;
    /// Particles a second while emitting.
    float emissionRate = 10;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    /// Sphere and cone radius.
    float shapeRadius = 1;
    /// Cone half-angle in degrees (the cone opens along +z).
    float shapeAngle = 25;
    Vec3 shapeBoxSize{1, 1, 1};
    /// Mesh shape: the renderer whose surface emits (none: a MeshRenderer on this object).
    Ref<MeshRenderer> shapeMesh;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    ParticleBlend blend = ParticleBlend::Alpha;
    /// Texture resource path; "" for a soft round dot.
    std::string texture;
    /// Fade to transparent over each particle's life.
    bool fadeOut = true;
    /// Size at the end of a particle's life as a multiple of its start size.
    float endSize = 1;
    int maxParticles = 1000;
    /// Random seed; 0 seeds from the object's id.
    int seed = 0;

  private:
    friend class RenderSystem;
    void AdvanceEmission(float dt);
    void EmitOne();
    bool SampleMesh(Vec3& position, Vec3& direction);
    float Random01();

    int renderSlot_ = -1;
    std::vector<Particle> particles_;
    std::mt19937 rng_;
    bool seeded_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    float time_ = 0;
    double rateAccumulator_ = 0;
    // Surface-area table of the mesh shape, by triangle; rebuilt when the mesh changes.
    uint64_t areaMeshId_ = 0;
    uint32_t areaMeshVersion_ = 0;
    std::vector<float> cumulativeArea_;
};

}  // namespace engine
