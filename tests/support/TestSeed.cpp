#include "tests/support/TestSeed.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Random.h"

namespace testsupport {

namespace {

uint64_t g_currentSeed = 0;

uint64_t SaltFromEnvironment() {
    const char* text = std::getenv("GH_TEST_SEED_SALT");
    return text ? std::strtoull(text, nullptr, 10) : 0;
}

// Seeds each test as it starts and keeps a trace naming the seed on the trace stack until it ends, so every
// failure inside the test (its fixture's SetUp and TearDown included) says how to draw the same numbers.
class SeedListener : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo& test) override {
        const std::string name = std::string(test.test_suite_name()) + "." + test.name();
        g_currentSeed = TestSeed(name, salt_);
        engine::Random::SetSeed(g_currentSeed);
        std::string note = "random seed " + std::to_string(g_currentSeed) + " (from the test's name";
        note += salt_ != 0 ? ", GH_TEST_SEED_SALT=" + std::to_string(salt_) + ")" : ")";
        trace_ = std::make_unique<::testing::ScopedTrace>(__FILE__, __LINE__, note);
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        trace_.reset();
        engine::Random::Unseed();
    }

  private:
    const uint64_t salt_ = SaltFromEnvironment();
    std::unique_ptr<::testing::ScopedTrace> trace_;
};

// The listener joins before main() runs the tests; gtest owns it from then on.
[[maybe_unused]] const bool g_installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SeedListener);
    return true;
}();

}  // namespace

uint64_t TestSeed(std::string_view fullName, uint64_t salt) {
    // FNV-1a, then a final mix so that names differing in one letter give unrelated seeds.
    uint64_t h = 1469598103934665603ull ^ salt;
    for (const char c : fullName) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

uint64_t CurrentTestSeed() {
    return g_currentSeed;
}

}  // namespace testsupport
