/*
 * Emits, moves and retires particles in short steps. Simulate first ages and moves the live
 * particles, then AdvanceEmission walks the loop clock and sends bursts and the steady rate
 * through Emit, which applies the particle cap and calls EmitOne for each new particle. All
 * randomness comes from one generator behind Random01, so a fixed seed repeats a run only while
 * the number and order of draws stay the same. Float settings pass through Finite where they are
 * used, so a NaN in the data cannot spread into positions or the clock.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

constexpr float Gravity = 9.81f;
// With a loop of zero length, a looping system would reach its end without using up any of the
// step, and AdvanceEmission would never return.
constexpr float MinDuration = 0.05f;
// Largest step simulated at once; longer frames are cut into steps of this size.
constexpr float MaxStep = 0.1f;
// Bounds memory and emission work whatever maxParticles or a burst's count says.
constexpr int HardParticleCap = 100000;

float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

// Numbers from data, clamped before any conversion to int (a cast of an out-of-range double is undefined).
double FromData(const FieldJson& j) {
    const double v = j.get<double>();
    return std::isfinite(v) ? std::clamp(v, -1e6, 1e6) : 0.0;
}

}  // namespace

FieldJson FieldTraits<ParticleBurst>::ToJson(const ParticleBurst& b) {
    return FieldJson{{"time", b.time}, {"count", b.count}, {"cycles", b.cycles}, {"interval", b.interval}};
}

// The result is built in a fresh burst and assigned only on success, so a failure leaves `b` as it
// was. Missing keys take the struct's defaults, not the old values of `b`: {"count": 5} gives time
// 0, cycles 1, interval 0.1.
bool FieldTraits<ParticleBurst>::FromJson(const FieldJson& j, ParticleBurst& b, const RefResolver*) {
    ParticleBurst out;
    if (j.is_array()) {
        if (j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
        out.time = static_cast<float>(FromData(j[0]));
        out.count = static_cast<int>(FromData(j[1]));
    } else if (j.is_object()) {
        // A missing key is accepted and a non-number rejected. The cast follows the target's type,
        // so a count of 2.7 becomes 2.
        auto number = [&](const char* key, auto& into) {
            if (!j.contains(key)) return true;
            if (!j[key].is_number()) return false;
            into = static_cast<std::remove_reference_t<decltype(into)>>(FromData(j[key]));
            return true;
        };
        if (!j.contains("count")) return false;
        if (!number("time", out.time) || !number("count", out.count) || !number("cycles", out.cycles) ||
            !number("interval", out.interval))
            return false;
    } else {
        return false;
    }
    b = out;
    return true;
}

bool FieldTraits<ParticleBurst>::FromText(std::string_view s, ParticleBurst& b) {
    // The last argument turns parse exceptions off; bad text comes back as a discarded value
    // instead.
    const FieldJson j = FieldJson::parse(s, nullptr, false);
    return !j.is_discarded() && FromJson(j, b, nullptr);
}

std::string FieldTraits<ParticleBurst>::ToText(const ParticleBurst& b) {
    return ToJson(b).dump();
}

const FieldOps& FieldOpsFor<ParticleBurst>::Get() {
    return detail::TraitsOps<ParticleBurst>::ops;
}

void ParticleSystem::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Current()) rs->Track(*this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Current()) rs->Untrack(*this);
    // Resets the playing state as well as the particles, so Play in the next OnEnable starts from
    // the beginning.
    Stop(true);
}

void ParticleSystem::Play() {
    paused_ = false;
    // Resuming from a pause ends here, with the clock and the accumulated rate kept. A non-looping
    // system whose last particles are still alive also counts as playing, so it is not restarted.
    if (playing_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    rateAccumulator_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    paused_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Pause() {
    if (playing_) paused_ = true;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

float ParticleSystem::Random01() {
    // The seed is read at the first draw, so it can be set after construction; changing it later
    // has no effect. Play and Stop do not reseed, so a replay continues the sequence.
    if (!seeded_) {
        const uint32_t s =
            seed != 0 ? static_cast<uint32_t>(seed) : static_cast<uint32_t>(Id().Packed() * 2654435761u);
        rng_.seed(s);
        seeded_ = true;
    }
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_);
}

void ParticleSystem::Emit(int count) {
    const int cap = std::clamp(maxParticles, 0, HardParticleCap);
    // With a cap of 1000 and 990 alive, a request for 30 emits 10. If maxParticles was lowered
    // below the live count, the result is negative and the loop does not run.
    count = std::min(count, cap - ParticleCount());
    for (int i = 0; i < count; ++i)
        EmitOne();
}

// Picks a point spread evenly over the mesh surface: a triangle in proportion to its area, then a
// point inside it. Returns false with both outputs untouched when there is no renderer, mesh or
// surface area; EmitOne then uses the origin and a random direction.
bool ParticleSystem::SampleMesh(Vec3& position, Vec3& direction) {
    MeshRenderer* mr = shapeMesh.Get();
    if (!mr) mr = GetComponent<MeshRenderer>();
    if (!mr) return false;
    const auto mesh = mr->ResolveMesh();
    if (!mesh || mesh->TriangleCount() == 0) return false;
    // The table is kept between particles so that each emission costs a binary search and not a
    // walk over all triangles.
    if (mesh->Id() != areaMeshId_ || mesh->Version() != areaMeshVersion_) {
        areaMeshId_ = mesh->Id();
        areaMeshVersion_ = mesh->Version();
        cumulativeArea_.clear();
        float total = 0;
        for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
            const Vec3& a = mesh->positions[mesh->indices[t]];
            const Vec3& b = mesh->positions[mesh->indices[t + 1]];
            const Vec3& c = mesh->positions[mesh->indices[t + 2]];
            total += 0.5f * glm::length(glm::cross(b - a, c - a));
            // Zero-area triangles get an entry too, because the position in this table is used as
            // the triangle number.
            cumulativeArea_.push_back(total);
        }
    }
    if (cumulativeArea_.empty() || cumulativeArea_.back() <= 0) return false;
    // Areas 1 and 3 give the table {1, 4}. A draw of 0.5 makes the pick 2, which lands on the
    // second triangle, as three out of four draws do.
    const float pick = Random01() * cumulativeArea_.back();
    const size_t tri =
        std::min(cumulativeArea_.size() - 1,
                 size_t(std::lower_bound(cumulativeArea_.begin(), cumulativeArea_.end(), pick) -
                        cumulativeArea_.begin()));
    float u = Random01(), v = Random01();
    // Folds the far half of the parallelogram back onto the triangle, keeping the spread even: u
    // 0.8 and v 0.7 become 0.2 and 0.3, leaving weight 0.5 for the first corner.
    if (u + v > 1) {
        u = 1 - u;
        v = 1 - v;
    }
    const uint32_t ia = mesh->indices[tri * 3], ib = mesh->indices[tri * 3 + 1],
                   ic = mesh->indices[tri * 3 + 2];
    const Vec3 p = mesh->positions[ia] * (1 - u - v) + mesh->positions[ib] * u + mesh->positions[ic] * v;
    const Vec3 n = mesh->normals[ia] * (1 - u - v) + mesh->normals[ib] * u + mesh->normals[ic] * v;
    // Into this system's local space: the mesh may sit on another object.
    const Mat4 toLocal = transform().WorldToLocalMatrix() * mr->transform().LocalToWorldMatrix();
    position = Vec3(toLocal * Vec4(p, 1));
    // The zero w keeps translation out of the direction. Normals that cancel out fall back to up,
    // since normalizing a zero vector would give NaN.
    const Vec3 d = Vec3(toLocal * Vec4(n, 0));
    direction = glm::length(d) > 1e-6f ? glm::normalize(d) : Vec3(0, 1, 0);
    return true;
}

void ParticleSystem::EmitOne() {
    Vec3 pos(0), dir(0, 0, 1);
    // An even z and an even angle together give directions spread evenly over the sphere, without
    // crowding at the poles.
    auto unitVector = [&] {
        const float z = Random01() * 2 - 1, a = Random01() * 6.2831853f;
        const float r = std::sqrt(std::max(0.0f, 1 - z * z));
        return Vec3(r * std::cos(a), r * std::sin(a), z);
    };
    const float radius = std::max(0.0f, Finite(shapeRadius, 1));
    switch (shape) {
        case ParticleShape::Sphere:
            dir = unitVector();
            // The cube root makes up for volume growing with the cube of the radius; without it
            // particles would crowd at the centre. A draw of 0.5 lands at about 0.79 of the
            // radius.
            pos = dir * radius * std::cbrt(Random01());
            break;
        case ParticleShape::Cone: {
            const float angle = std::clamp(Finite(shapeAngle, 25), 0.0f, 89.0f) * math::Deg2Rad;
            // The square root spreads points evenly over the disc's area, for the same reason.
            const float a = Random01() * 6.2831853f, r = std::sqrt(Random01());
            const Vec2 disc(std::cos(a) * r, std::sin(a) * r);
            pos = Vec3(disc * radius, 0);
            // Particles lean outwards in proportion to how far out on the base they start.
            const float lean = (radius > 0 ? r : Random01()) * std::tan(angle);
            // At 25 degrees a particle on the rim leans the full 25 and one halfway out about 13.
            // With radius 0 all start at one point, so the lean gets a draw of its own.
            dir = glm::normalize(Vec3(Vec2(std::cos(a), std::sin(a)) * lean, 1));
            break;
        }
        case ParticleShape::Box: {
            const Vec3 s(Finite(shapeBoxSize.x, 1), Finite(shapeBoxSize.y, 1), Finite(shapeBoxSize.z, 1));
            pos = Vec3(Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f) * s;
            dir = {0, 0, 1};
            break;
        }
        case ParticleShape::Mesh:
            if (!SampleMesh(pos, dir)) {
                dir = unitVector();
                pos = Vec3(0);
            }
            break;
    }
    const float rnd = std::clamp(Finite(randomness, 0), 0.0f, 1.0f);
    // Each call makes its own draw, so lifetime, size and speed vary independently. Randomness 0.2
    // turns a speed of 5 into 4 to 6.
    auto vary = [&](float v) { return v * (1 + rnd * (Random01() * 2 - 1)); };
    Particle p;
    p.lifetime = std::max(0.01f, vary(Finite(startLifetime, 1)));
    p.size = std::max(0.0f, vary(Finite(startSize, 0.2f)));
    p.color = startColor;
    const float speed = vary(Finite(startSpeed, 5));
    p.position = pos;
    p.velocity = dir * speed;
    // World particles are placed with the object's transform once, at birth, so moving the object
    // later does not drag them along.
    if (simulationSpace == SimulationSpace::World) {
        const Mat4 m = transform().LocalToWorldMatrix();
        p.position = Vec3(m * Vec4(pos, 1));
        // Direction is turned with the object; speed is not scaled with it.
        p.velocity = transform().Rotation() * dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::AdvanceEmission(float dt) {
    const float length = std::max(MinDuration, Finite(duration, 5));
    const float rate = std::max(0.0f, Finite(emissionRate, 0));
    float remaining = dt;
    // Each pass either uses up the rest of the step or reaches the end of the loop, so with the step at most
    // MaxStep and the loop at least MinDuration long this runs a few passes at most.
    while (remaining > 0 && emitting_) {
        const float from = time_;
        const float left = std::max(0.0f, length - time_);
        const bool reachesEnd = remaining >= left;
        const float segment = reachesEnd ? left : remaining;
        // Ends exactly on the loop length, not on a rounded sum. As the end is excluded, a burst
        // timed at or after the duration does not fire.
        const float to = reachesEnd ? length : time_ + segment;
        for (const ParticleBurst& b : bursts) {
            const int cycles = std::clamp(b.cycles, 1, 1000);
            for (int c = 0; c < cycles; ++c) {
                const float at = Finite(b.time, 0) + c * std::max(0.0f, Finite(b.interval, 0));
                // Half-open [from, to): a burst at 0 fires on the first step after Play.
                if (at >= from && at < to) Emit(std::clamp(b.count, 0, HardParticleCap));
            }
        }
        // The fraction carries over between steps and loops: at 10 a second and steps of 0.016
        // each step adds 0.16, and the first particle comes on the seventh.
        rateAccumulator_ += rate * segment;
        // The epsilon stops 60 steps of 10/60 summing to 9.9999 and losing a particle.
        const int n = static_cast<int>(std::floor(rateAccumulator_ + 1e-4));
        if (n > 0) {
            rateAccumulator_ -= n;
            Emit(n);
        }
        // A step crossing the end is split: 0.1 at time 4.95 of a 5 second loop spends 0.05 there
        // and the rest in the next loop, where bursts at 0 fire again.
        remaining = reachesEnd ? remaining - segment : 0;
        time_ = to;
        if (reachesEnd) {
            if (looping) {
                time_ = 0;
            } else {
                emitting_ = false;
            }
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    if (!std::isfinite(dt) || dt <= 0 || paused_) return;
    dt *= std::max(0.0f, Finite(simulationSpeed, 1));
    while (dt > 0) {
        const float step = std::min(dt, MaxStep);
        dt -= step;
        const Vec3 g(0, -Gravity * Finite(gravityModifier, 0), 0);
        Vec3 gravity = g;
        // Local velocities turn with the object, so gravity is brought into its frame to keep
        // pulling down in the world.
        if (simulationSpace == SimulationSpace::Local) gravity = transform().InverseTransformDirection(g);
        size_t w = 0;
        // Survivors slide down over expired particles, in order and in place; `w` never passes
        // `r`, so no unread particle is overwritten.
        for (size_t r = 0; r < particles_.size(); ++r) {
            Particle& p = particles_[r];
            p.age += step;
            if (p.age >= p.lifetime) continue;
            p.velocity += gravity * step;
            p.position += p.velocity * step;
            particles_[w++] = p;
        }
        particles_.resize(w);
        // Runs after the move, so new particles stay at their birth position until the next step.
        // After Stop only this part is skipped, and live particles fly on.
        if (playing_) AdvanceEmission(step);
    }
    // Here a non-looping run ends: emission is over and the last particle has expired.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& type) {
    // Only settings are listed; the clock, the generator and live particles are not part of the
    // reflected data.
    type.Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("randomness", &ParticleSystem::randomness)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("simulationSpeed", &ParticleSystem::simulationSpeed)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeBoxSize", &ParticleSystem::shapeBoxSize)
        .Field("shapeMesh", &ParticleSystem::shapeMesh)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("blend", &ParticleSystem::blend)
        .Field("texture", &ParticleSystem::texture)
        .Field("fadeOut", &ParticleSystem::fadeOut)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("seed", &ParticleSystem::seed);
}

}  // namespace engine
