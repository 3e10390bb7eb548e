// What a facade keeps for a run: made on first use, one per runtime, gone with it.

#include "engine/core/RunState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

struct Remembered {
    std::vector<std::string> seen;
};

// Notes its destruction, to show when a runtime lets its state go.
struct Witness {
    bool* destroyed = nullptr;
    ~Witness() {
        if (destroyed) *destroyed = true;
    }
};

TEST(RunStateTest, EachRuntimeHasItsOwnStateMadeOnFirstUseAndGoneWithIt) {
    EXPECT_EQ(RunState<Remembered>::Current(), nullptr) << "no runtime, no state";

    auto first = std::make_unique<Runtime>();
    EXPECT_EQ(first->GetSystem<RunState<Remembered>>(), nullptr) << "made on first use only";
    RunState<Remembered>::Current()->seen.push_back("first");
    EXPECT_EQ(&RunState<Remembered>::Of(*first), RunState<Remembered>::Current());

    bool destroyed = false;
    RunState<Witness>::Of(*first).destroyed = &destroyed;
    {
        // A runtime made inside another is current while it lives and has states of its own.
        Runtime inner;
        EXPECT_TRUE(RunState<Remembered>::Current()->seen.empty());
        RunState<Remembered>::Current()->seen.push_back("inner");
    }
    EXPECT_EQ(RunState<Remembered>::Current()->seen, std::vector<std::string>{"first"});

    first.reset();
    EXPECT_TRUE(destroyed);
    Runtime second;
    EXPECT_TRUE(RunState<Remembered>::Current()->seen.empty()) << "a new runtime starts clean";
}

}  // namespace
}  // namespace engine
