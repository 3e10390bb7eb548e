/*
 * Shares one process-wide Mersenne Twister among the draws, so after seeding, the order of calls
 * decides the results. The shape samplers redraw until a point fits and so use a varying number of
 * draws.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {
struct RandomState {
    std::mt19937_64 engine{std::random_device{}()};
    bool seeded = false;
};
RandomState& St() {
    static RandomState s;
    return s;
}
}  // namespace

void Random::SetSeed(uint64_t seed) {
    St().engine.seed(seed);
    St().seeded = true;
}

void Random::Unseed() {
    std::random_device rd;
    St().engine.seed((uint64_t(rd()) << 32) ^ rd());
    St().seeded = false;
}

bool Random::IsSeeded() {
    return St().seeded;
}
std::mt19937_64& Random::Engine() {
    return St().engine;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(St().engine);
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // The distribution excludes its upper bound, so the bound is nudged towards max + 1 to let max
    // come up. For 1 it becomes the next float above 1.
    std::uniform_real_distribution<float> d(min, std::nextafter(max, max + 1.0f));
    float v = d(St().engine);
    return v > max ? max : v;
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

Vec3 Random::InsideUnitSphere() {
    while (true) {
        const Vec3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

Vec3 Random::OnUnitSphere() {
    while (true) {
        const Vec3 v = InsideUnitSphere();
        const float len2 = glm::dot(v, v);
        // Near-zero vectors are redrawn, since dividing by a tiny length gives no reliable
        // direction.
        if (len2 > 1e-6f) return v / std::sqrt(len2);
    }
}

Vec2 Random::InsideUnitCircle() {
    while (true) {
        const Vec2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

uint32_t Random::Entropy32() {
    // Takes the upper half of one 64-bit draw, which advances the shared stream.
    if (St().seeded) return static_cast<uint32_t>(St().engine() >> 32);
    std::random_device rd;
    return rd();
}

}  // namespace engine
