#pragma once
// A runtime with a tween manager, frame counting and callback counters for the tween tests.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenFacade.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/RuntimeFixture.h"

namespace testsupport {

/// How often each callback of a tween ran.
struct Calls {
    int start = 0, update = 0, step = 0, complete = 0, kill = 0;
};

/// Counts every callback of `t` into `calls`.
inline engine::Tween Track(engine::Tween t, Calls& calls) {
    t.OnStart([&calls] { ++calls.start; })
        .OnUpdate([&calls] { ++calls.update; })
        .OnStepComplete([&calls] { ++calls.step; })
        .OnComplete([&calls] { ++calls.complete; })
        .OnKill([&calls] { ++calls.kill; });
    return t;
}

class TweenFixture : public RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        tweens = runtime->AddSystem<engine::TweenManager>();
    }
    engine::GameObject* Make(const std::string& name, const engine::Vec3& at = engine::Vec3(0)) {
        engine::GameObject* go = runtime->CreateObject(name);
        go->transform().SetLocalPosition(at);
        return go;
    }
    /// Runs `n` frames of `seconds` each, counting them in `frame`.
    void Step(int n = 1, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) {
            runtime->Step(seconds);
            ++frame;
        }
    }

    engine::TweenManager* tweens = nullptr;
    int frame = 0;
};

}  // namespace testsupport
