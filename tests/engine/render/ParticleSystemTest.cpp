/*
 * Steps particle systems through simulated frames and compares the number of live particles, their
 * positions and the render statistics with values worked out by hand. System creates a component
 * with randomness and steady emission off, each test switches on what it needs, and Seconds moves
 * the runtime forward. Particles come from the rate, from timed bursts or from direct Emit calls,
 * and leave by age, Clear or deactivation. The last test reads bursts from text and needs no
 * runtime.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

class ParticleSystemTest : public testsupport::RenderFixture {
  protected:
    // A system with no steady emission, no randomness and long-lived particles unless the test says
    // otherwise.
    ParticleSystem* System(float rate = 0, float lifetime = 100) {
        // Each call makes its own object, so one test can hold several systems side by side.
        GameObject* go = runtime->CreateObject("Sparks");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->emissionRate = rate;
        ps->startLifetime = lifetime;
        ps->randomness = 0;
        return ps;
    }
    // Time is counted at sixty frames a second. Rounding to the nearest frame matters because a
    // difference such as 0.55 - 0.45 may come out just under 0.1, and cutting it off would lose
    // one of the six frames.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60))); }
};

TEST_F(ParticleSystemTest, RateEmitsThatManyASecond) {
    ParticleSystem* ps = System(10);
    EXPECT_TRUE(ps->IsPlaying());  // playOnAwake
    Seconds(1);
    EXPECT_EQ(ps->ParticleCount(), 10);
    Seconds(2);
    EXPECT_EQ(ps->ParticleCount(), 30);
    // At double speed half a second of frames is one simulated second, which adds 10 particles to
    // the 30.
    ps->simulationSpeed = 2;
    Seconds(0.5f);
    EXPECT_EQ(ps->ParticleCount(), 40);
}

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimesEveryLoop) {
    struct Case {
        std::vector<ParticleBurst> bursts;
        float duration;
        std::vector<std::pair<float, int>> checks;  // seconds from the start, count then
    };
    // A burst lists time, count, cycles and the interval between cycles. {0.5, 5, 3, 0.1} fires at
    // 0.5, 0.6 and 0.7, so 5 are alive at 0.55 and 15 at 0.75. With a duration of 1, the third
    // case fires again each second.
    const Case cases[] = {
        {{{0, 30, 1, 0}}, 5, {{1.0f / 60, 30}, {2, 30}}},
        {{{0.5f, 5, 3, 0.1f}}, 5, {{0.45f, 0}, {0.55f, 5}, {0.75f, 15}, {3, 15}}},
        {{{0, 5, 1, 0}}, 1, {{0.5f, 5}, {1.5f, 10}, {2.5f, 15}}},
        {{{0, 2, 1, 0}, {0.25f, 3, 1, 0}}, 5, {{0.2f, 2}, {0.3f, 5}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        ParticleSystem* ps = System();
        ps->bursts = c.bursts;
        ps->duration = c.duration;
        float at = 0;
        for (auto [seconds, count] : c.checks) {
            // Check times count from the start, so only the part since the previous check is run.
            Seconds(seconds - at);
            at = seconds;
            EXPECT_EQ(ps->ParticleCount(), count) << "case " << n << " at " << seconds;
        }
        // The finished system is removed so that it does not keep running beside the next case.
        runtime->DestroyImmediate(&ps->gameObject());
        ++n;
    }
}

TEST_F(ParticleSystemTest, ParticlesDieAfterTheirLifetime) {
    ParticleSystem* ps = System(0, 0.5f);
    ps->bursts = {{0, 10, 1, 0}};
    Seconds(0.4f);
    EXPECT_EQ(ps->ParticleCount(), 10);
    Seconds(0.2f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsPlaying());  // looping: it plays on with nothing alive
}

TEST_F(ParticleSystemTest, NonLoopingSystemStopsWhenItsLastParticleDies) {
    ParticleSystem* ps = System(10, 0.5f);
    ps->looping = false;
    ps->duration = 1;
    Seconds(0.9f);
    EXPECT_TRUE(ps->IsEmitting());
    // Now at 1.1 seconds, emission ended at 1, but particles born after 0.6 are still alive. That
    // keeps the system playing without emitting.
    Seconds(0.2f);
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_GT(ps->ParticleCount(), 0);
    Seconds(0.5f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    ps->Play();  // plays the loop again from its start
    Seconds(0.5f);
    EXPECT_EQ(ps->ParticleCount(), 5);
}

TEST_F(ParticleSystemTest, StopPauseClearAndDisable) {
    ParticleSystem* ps = System(10, 1);
    Seconds(0.5f);
    ASSERT_EQ(ps->ParticleCount(), 5);
    ps->Pause();
    // The pause lasts as long as a whole lifetime, so particles that still aged would all be gone.
    Seconds(1);
    EXPECT_EQ(ps->ParticleCount(), 5);  // frozen: none born, none died
    ps->Play();
    // Play lifts the pause first, so that the particles age again after Stop.
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    Seconds(0.3f);
    EXPECT_EQ(ps->ParticleCount(), 5);  // no new ones; the old ones live on
    Seconds(0.8f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    // Emit works on a stopped system too.
    ps->Emit(4);
    EXPECT_EQ(ps->ParticleCount(), 4);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
    ps->Play();
    Seconds(0.5f);
    // Unlike Stop, deactivating the object removes the living particles at once.
    ps->gameObject().SetActive(false);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
    ParticleSystem* ps = System();
    ps->maxParticles = 5;
    ps->bursts = {{0, 30, 1, 0}};
    Seconds(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 5);
    // A negative cap lets nothing new in, yet the five already alive are not removed.
    ps->maxParticles = -3;
    ps->Emit(10);
    EXPECT_EQ(ps->ParticleCount(), 5);
}

TEST_F(ParticleSystemTest, GravityPullsWorldParticlesDown) {
    ParticleSystem* ps = System();
    ps->simulationSpace = SimulationSpace::World;
    ps->shape = ParticleShape::Box;
    // A box of no size puts the particle exactly at the transform, so the fall starts from y = 10.
    ps->shapeBoxSize = Vec3(0);
    ps->gravityModifier = 1;
    ps->startSpeed = 0;
    ps->transform().SetPosition({0, 10, 0});
    ps->Emit(1);
    Seconds(1);
    ASSERT_EQ(ps->ParticleCount(), 1);
    const auto& p = ps->Particles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81f, 0.01f);
    // Euler steps of a sixtieth of a second drift by about 9.81 / 120 = 0.08 over one second,
    // which the tolerance covers.
    EXPECT_NEAR(p.position.y, 10 - 0.5f * 9.81f, 0.2f);  // stepwise integration, close to the curve
}

TEST_F(ParticleSystemTest, ShapesPlaceParticlesWhereTheyShould) {
    ParticleSystem* sphere = System();
    sphere->shape = ParticleShape::Sphere;
    sphere->shapeRadius = 2;
    // No frame runs between Emit and the checks, so these are the positions and velocities at
    // birth.
    sphere->Emit(200);
    for (const auto& p : sphere->Particles()) {
        EXPECT_LE(glm::length(p.position), 2.0001f);
        // Outwards from the centre.
        EXPECT_GT(glm::dot(p.velocity, p.position), -1e-4f);
    }

    ParticleSystem* cone = System();
    cone->shape = ParticleShape::Cone;
    cone->shapeAngle = 30;
    // With no base radius, only the direction of the velocity is in question; it is measured from
    // the local z axis.
    cone->shapeRadius = 0;
    cone->Emit(200);
    for (const auto& p : cone->Particles()) {
        const float angle = std::acos(glm::normalize(p.velocity).z) * math::Rad2Deg;
        EXPECT_LE(angle, 30.01f);
    }

    // A mesh on another object: particles on its surface, in this system's local space.
    GameObject* crate = runtime->CreateObject("Crate");
    crate->transform().SetPosition({5, 0, 0});
    auto* mr = crate->AddComponent<MeshRenderer>();
    ParticleSystem* surface = System();
    surface->shape = ParticleShape::Mesh;
    surface->shapeMesh = mr;
    surface->Emit(100);
    for (const auto& p : surface->Particles()) {
        // The system sits at the origin, so its local space equals the world and subtracting the
        // crate's position gives crate coordinates.
        const Vec3 local = p.position - Vec3(5, 0, 0);
        // On the surface of a unit cube the largest coordinate is 0.5 in size, as in (0.5, 0.2,
        // -0.1); a point inside would give less.
        const float outer = std::max({std::abs(local.x), std::abs(local.y), std::abs(local.z)});
        EXPECT_NEAR(outer, 0.5f, 1e-4f);
    }
}

TEST_F(ParticleSystemTest, HeadlessRenderSystemSimulatesAndCountsParticleQuads) {
    ParticleSystem* ps = System(30, 10);
    ps->transform().SetPosition({0, 0, 10});  // in front of the camera
    Seconds(1);
    EXPECT_EQ(ps->ParticleCount(), 30);
    EXPECT_EQ(render->Stats().particles, 30);
    ASSERT_EQ(render->Frame().quadBatches.size(), 1u);
    EXPECT_EQ(render->Frame().quadBatches[0].texture.kind, TextureRef::Kind::ParticleDot);
}

TEST(ParticleBurstTraits, ReadsObjectsAndPairs) {
    ParticleBurst b;
    ASSERT_TRUE(FieldTraits<ParticleBurst>::FromText(R"({"time": 0.5, "count": 12, "cycles": 2})", b));
    // The text names no interval, so the last value is the default of 0.1.
    EXPECT_EQ(b, (ParticleBurst{0.5f, 12, 2, 0.1f}));
    // The short form is a pair of time and count.
    ASSERT_TRUE(FieldTraits<ParticleBurst>::FromText("[1, 7]", b));
    EXPECT_EQ(b.count, 7);
    EXPECT_FLOAT_EQ(b.time, 1);
    // A count is required, while the time may be left out, as the last text here does.
    EXPECT_FALSE(FieldTraits<ParticleBurst>::FromText(R"({"time": 1})", b));
    EXPECT_FALSE(FieldTraits<ParticleBurst>::FromText(R"({"count": "many"})", b));
    ASSERT_TRUE(FieldTraits<ParticleBurst>::FromText(R"({"count": 1e300})", b));
    EXPECT_EQ(b.count, 1000000);  // clamped, never an out-of-range conversion
}

}  // namespace
}  // namespace engine
