#pragma once
// A fresh runtime per test, driven by hand, with the log captured and quiet. The random numbers are already
// seeded from the test's name when SetUp runs (TestSeed.h).

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace testsupport {

class RuntimeFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::ClearCapture();
        runtime = std::make_unique<engine::Runtime>();
        scene = runtime->CreateScene("Test");
        runtime->SetActiveScene(scene);
    }
    void TearDown() override {
        runtime.reset();
        engine::Log::SetEcho(true);
    }
    /// Runs `n` frames of 1/60 s.
    void Frames(int n = 1) { runtime->StepFrames(n, 1.0 / 60.0); }

    std::unique_ptr<engine::Runtime> runtime;
    engine::Scene* scene = nullptr;
};

}  // namespace testsupport
