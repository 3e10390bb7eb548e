#pragma once
// Serves table texts from memory for the length of a test and restores the content resources afterwards.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "game/config/ConfigManager.h"

namespace game {

class ConfigTestFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ConfigManager::SetTextSource([this](const std::string& name) -> std::optional<std::string> {
            ++fetches_[name];
            if (missing_.count(name) != 0) return std::nullopt;
            const auto it = texts_.find(name);
            return it == texts_.end() ? std::string() : it->second;
        });
        ConfigManager::Reset();
        fetches_.clear();
        engine::Log::ClearCapture();
    }

    void TearDown() override {
        ConfigManager::SetTextSource({});
        ConfigManager::SetLanguageSource({});
        ConfigManager::onLanguageConvert = nullptr;
        ConfigManager::Reset();
    }

    /// Serves `text` as the table `name` from the next Reset on; resets now.
    void SetText(const std::string& name, std::string text) {
        texts_[name] = std::move(text);
        ConfigManager::Reset();
    }

    /// Number of log lines at `level` captured since the test began.
    static size_t Lines(engine::LogLevel level) {
        size_t n = 0;
        for (const engine::LogLine& line : engine::Log::Captured())
            n += line.level == level ? 1 : 0;
        return n;
    }

    std::map<std::string, std::string> texts_;
    std::map<std::string, int> missing_;
    std::map<std::string, int> fetches_;
};

}  // namespace game
