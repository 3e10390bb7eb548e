#pragma once
// The run's random numbers. Seeded from fresh entropy unless a seed is set (--seed N), which makes a run
// repeatable.

#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace engine {

class Random {
  public:
    /// Makes every later draw repeatable.
    static void SetSeed(uint64_t seed);
    /// Back to fresh entropy.
    static void Unseed();
    static bool IsSeeded();

    /// Integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    /// Float in [min, max].
    static float Range(float min, float max);
    /// Float in [0, 1].
    static float Value();
    static Vec3 InsideUnitSphere();
    static Vec3 OnUnitSphere();
    static Vec2 InsideUnitCircle();
    /// 32 random bits for seeding other generators: the seeded stream when seeded, else the system's entropy.
    static uint32_t Entropy32();

    static std::mt19937_64& Engine();
};

}  // namespace engine
