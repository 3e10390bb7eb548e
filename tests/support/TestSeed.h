#pragma once
// Every test of the binary draws its random numbers from a seed of its own, made from the test's full name:
// a test draws the same numbers whatever ran before it, however often it runs and in whichever shard. The
// seed is set before the fixture's SetUp, and each failure message names it. GH_TEST_SEED_SALT=<n> in the
// environment mixes n into every seed, to try other draws of the same tests.

#include <cstdint>
#include <string_view>

namespace testsupport {

/// The seed of the test named `fullName` ("Suite.Name", "Prefix/Suite.Name/3") under salt `salt`.
uint64_t TestSeed(std::string_view fullName, uint64_t salt = 0);

/// The seed the running test was given.
uint64_t CurrentTestSeed();

}  // namespace testsupport
