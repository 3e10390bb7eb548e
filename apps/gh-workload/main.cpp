// gh-workload: a fixed, headless workload of moving scene objects, tweens, trigger volumes and physics
// bodies, timed frame by frame. We run it beside other engines doing the same work.
//
//   gh-workload [n=1000] [m=100] [kin=16] [rig=16] [frames=600] [seed=1]
//
// A 100 x 100 m field (x, z in [-50, 50]) stepped at exactly 1/60 s per frame, one physics step per frame,
// with no real-time wait:
//   - n movers (plain scene objects) at random (x, 0, z): the first half tweened to a random offset within
//     3 m and back to the start over 2 s, sine in-out, repeating; the other half circling their start
//     (radius 2 m, random speed and phase) from a per-frame component;
//   - m static trigger boxes (4 m cubes, centre y = 1) on a ceil(sqrt m) grid over the field, counting every
//     enter and exit of a body;
//   - kin kinematic spheres (r = 0.5) sweeping the field on sine paths, and rig dynamic spheres (r = 0.5, no
//     gravity, never asleep) bouncing off the field's edges; all spheres collide with each other.
// It prints one line: BENCH frames=K mean_ms=.. median_ms=.. p99_ms=.. enter=.. exit=..
// where the times are wall time per Runtime::Step, by std::chrono::steady_clock.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/TweenFacade.h"

namespace {

using engine::Vec3;

constexpr double FrameSeconds = 1.0 / 60.0;
constexpr float Half = 50.0f;

uint64_t g_enters = 0;
uint64_t g_exits = 0;

float Dt() {
    return engine::Runtime::Current()->clock().DeltaTime();
}

// Circles its start point, 2 m out, every frame.
class Orbiter : public engine::Component {
  public:
    Vec3 origin{0, 0, 0};
    float t = 0;
    float speed = 1;
    void Update() override {
        t += Dt() * speed;
        transform().SetPosition(origin + Vec3(2 * std::cos(t), 0, 2 * std::sin(t)));
    }
};

// Moves a kinematic sphere along (50 sin(ax t + ph), 1, 50 sin(az t)).
class Sweeper : public engine::Component {
  public:
    float ax = 0.1f, az = 0.1f, ph = 0;
    float t = 0;
    static Vec3 At(float ax, float az, float ph, float t) {
        return {Half * std::sin(ax * t + ph), 1, Half * std::sin(az * t)};
    }
    void FixedUpdate() override {
        t += Dt();
        if (auto* rb = GetComponent<engine::Rigidbody>()) rb->MovePosition(At(ax, az, ph, t));
    }
};

// Turns a dynamic sphere back into the field when it passes an edge.
class Bouncer : public engine::Component {
  public:
    void FixedUpdate() override {
        auto* rb = GetComponent<engine::Rigidbody>();
        if (rb == nullptr) return;
        const Vec3 p = rb->position();
        Vec3 v = rb->velocity();
        bool turned = false;
        if ((p.x > Half && v.x > 0) || (p.x < -Half && v.x < 0)) {
            v.x = -v.x;
            turned = true;
        }
        if ((p.z > Half && v.z > 0) || (p.z < -Half && v.z < 0)) {
            v.z = -v.z;
            turned = true;
        }
        if (turned) rb->SetVelocity(v);
    }
};

class TriggerCounter : public engine::Component {
  public:
    void OnTriggerEnter(engine::Collider&) override { ++g_enters; }
    void OnTriggerExit(engine::Collider&) override { ++g_exits; }
};

struct Options {
    int n = 1000;
    int m = 100;
    int kin = 16;
    int rig = 16;
    int frames = 600;
    uint64_t seed = 1;
};

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const size_t eq = arg.find('=');
        if (eq == std::string_view::npos) {
            std::fprintf(stderr, "gh-workload: expected key=value, got '%s'\n", argv[i]);
            return false;
        }
        const std::string key(arg.substr(0, eq));
        const std::string value(arg.substr(eq + 1));
        char* end = nullptr;
        const long long v = std::strtoll(value.c_str(), &end, 10);
        if (value.empty() || *end != '\0' || v < 0 || v > 100000000) {
            std::fprintf(stderr, "gh-workload: bad value in '%s'\n", argv[i]);
            return false;
        }
        if (key == "n") {
            o.n = static_cast<int>(v);
        } else if (key == "m") {
            o.m = static_cast<int>(v);
        } else if (key == "kin") {
            o.kin = static_cast<int>(v);
        } else if (key == "rig") {
            o.rig = static_cast<int>(v);
        } else if (key == "frames") {
            o.frames = static_cast<int>(v);
        } else if (key == "seed") {
            o.seed = static_cast<uint64_t>(v);
        } else {
            std::fprintf(stderr, "gh-workload: unknown option '%s' (n, m, kin, rig, frames, seed)\n",
                         key.c_str());
            return false;
        }
    }
    if (o.frames < 1) {
        std::fprintf(stderr, "gh-workload: frames must be at least 1\n");
        return false;
    }
    return true;
}

void Build(engine::Runtime& rt, const Options& o) {
    using engine::Random;
    for (int i = 0; i < o.n; ++i) {
        engine::GameObject* go = rt.CreateObject("Mover" + std::to_string(i));
        const Vec3 origin(Random::Range(-Half, Half), 0, Random::Range(-Half, Half));
        go->transform().SetPosition(origin);
        if (i < o.n / 2) {
            const Vec3 to = origin + Vec3(Random::Range(-3.0f, 3.0f), 0, Random::Range(-3.0f, 3.0f));
            engine::tween::Move(go, to, 2.0f).SetEase(engine::Ease::InOutSine).SetLoops(-1);
        } else {
            auto* orbit = go->AddComponent<Orbiter>();
            orbit->origin = origin;
            orbit->speed = Random::Range(0.5f, 2.0f);
            orbit->t = Random::Range(0.0f, 6.28f);
        }
    }
    const int grid = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(o.m))));
    const float cell = grid > 0 ? 2 * Half / static_cast<float>(grid) : 0;
    for (int i = 0; i < o.m; ++i) {
        engine::GameObject* go = rt.CreateObject("Trigger" + std::to_string(i));
        go->transform().SetPosition({-Half + (static_cast<float>(i % grid) + 0.5f) * cell, 1,
                                     -Half + (static_cast<float>(i / grid) + 0.5f) * cell});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = {4, 4, 4};
        box->isTrigger = true;
        go->AddComponent<TriggerCounter>();
    }
    for (int i = 0; i < o.kin; ++i) {
        engine::GameObject* go = rt.CreateObject("Kinematic" + std::to_string(i));
        auto* sweep = go->AddComponent<Sweeper>();
        sweep->ax = Random::Range(0.05f, 0.3f);
        sweep->az = Random::Range(0.05f, 0.3f);
        sweep->ph = Random::Range(0.0f, 6.28f);
        go->transform().SetPosition(Sweeper::At(sweep->ax, sweep->az, sweep->ph, 0));
        go->AddComponent<engine::SphereCollider>()->radius = 0.5f;
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->isKinematic = true;
    }
    for (int i = 0; i < o.rig; ++i) {
        engine::GameObject* go = rt.CreateObject("Dynamic" + std::to_string(i));
        go->transform().SetPosition({Random::Range(-Half, Half), 1, Random::Range(-Half, Half)});
        go->AddComponent<engine::SphereCollider>()->radius = 0.5f;
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->useGravity = false;
        rb->sleepThreshold = 0;
        rb->SetVelocity({Random::Range(-8.0f, 8.0f), 0, Random::Range(-8.0f, 8.0f)});
        go->AddComponent<Bouncer>();
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) return 2;
    engine::Log::SetEcho(true, engine::LogLevel::Warning);
    engine::Random::SetSeed(o.seed);

    engine::Runtime rt;
    rt.SetActiveScene(rt.CreateScene("Workload"));
    rt.clock().SetFixedDeltaTime(static_cast<float>(FrameSeconds));
    Build(rt, o);

    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(o.frames));
    for (int f = 0; f < o.frames; ++f) {
        const auto t0 = std::chrono::steady_clock::now();
        rt.Step(FrameSeconds);
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }

    double sum = 0;
    for (double v : ms)
        sum += v;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const size_t k = sorted.size();
    const double median = k % 2 ? sorted[k / 2] : 0.5 * (sorted[k / 2 - 1] + sorted[k / 2]);
    const size_t p99 = std::min(k - 1, static_cast<size_t>(std::ceil(0.99 * static_cast<double>(k))) - 1);
    std::printf("BENCH frames=%d mean_ms=%.4f median_ms=%.4f p99_ms=%.4f enter=%llu exit=%llu\n", o.frames,
                sum / static_cast<double>(k), median, sorted[p99], static_cast<unsigned long long>(g_enters),
                static_cast<unsigned long long>(g_exits));
    return 0;
}
