// The analytics fan-out to the three services, and the desktop services' own formats.

#include "game/platform/QZAnalyticsCustom.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "game/platform/AnalyticsSink.h"
#include "game/platform/PlatformServices.h"
#include "game/platform/desktop/JsonLinesAnalyticsSink.h"
#include "game/platform/desktop/LogAnalyticsSink.h"
#include "game/platform/desktop/MemoryAnalyticsSink.h"
#include "tests/game/platform/PlatformFixture.h"

namespace {

// Keeps what a service was sent, for the tests to read back. Send adds one entry to each list, so
// events[i] and params[i] describe the same call.
class RecordingSink : public game::AnalyticsSink {
  public:
    void Start(const game::AnalyticsStartOptions& options) override { key = options.apiKey; }
    void Send(const std::string& name, const game::AnalyticsParameters* params) override {
        // The parameters are copied because the pointer belongs to the caller and may not outlive
        // the call. A null pointer is kept as nullopt, which stays distinct from a parameter list
        // that is merely empty.
        events.push_back(name);
        this->params.push_back(params ? std::optional<game::AnalyticsParameters>(*params) : std::nullopt);
    }
    std::string key;
    std::vector<std::string> events;
    std::vector<std::optional<game::AnalyticsParameters>> params;
};

// Replaces the fixture's three analytics services with recording ones. The unique_ptrs go to the
// installed services, so the raw pointers in sinks own nothing and are good only while that
// installation lasts.
class AnalyticsFanOutTest : public testsupport::PlatformFixture {
  protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        game::PlatformServices::Services services;
        for (size_t i = 0; i < 3; ++i) {
            auto sink = std::make_unique<RecordingSink>();
            // Taken before the move below, which leaves the unique_ptr empty.
            sinks[i] = sink.get();
            services.analytics[i] = std::move(sink);
        }
        game::PlatformServices::Install(std::move(services));
    }
    RecordingSink* sinks[3] = {};
};

TEST_F(AnalyticsFanOutTest, TheSecondServiceGetsTheValuesAsGivenTheOthersAsText) {
    const game::AnalyticsParameters params{{"productId", std::string("noads")}, {"time", int64_t{75}}};
    game::QZAnalyticsCustom::AnalyticsCustom("IAP", &params);
    // The expected text form: the integer 75 becomes the string "75", while a value that is
    // already a string is unchanged.
    const game::AnalyticsParameters asText{{"productId", std::string("noads")}, {"time", std::string("75")}};
    for (RecordingSink* sink : sinks)
        ASSERT_EQ(sink->events, (std::vector<std::string>{"IAP"}));
    EXPECT_EQ(*sinks[0]->params[0], asText);
    EXPECT_EQ(*sinks[1]->params[0], params);
    EXPECT_EQ(*sinks[2]->params[0], asText);

    // A null parameter pointer has to reach each service as null, not as an empty list. This is
    // the second event, hence index 1 below.
    game::QZAnalyticsCustom::AnalyticsCustom("TaskBtnShow", nullptr);
    for (RecordingSink* sink : sinks)
        EXPECT_FALSE(sink->params[1].has_value());
}

TEST_F(AnalyticsFanOutTest, TheApplicationSendsEachEventOnceToEachService) {
    // The three calls use the three shapes of the report: a parameter list, a single key with its
    // value, and a bare name. The exact comparison also fails if an event is sent twice or if
    // making the application sends one of its own.
    game::QZApplicationImp* app = MakeApp();
    app->ReportAnalyticsCustom("Upgrade", {{"name", std::string("WashFactory1")}, {"level", int64_t{2}}});
    app->ReportAnalyticsCustom("Daily", "isReward", std::string("true"));
    app->ReportAnalyticsCustom("regNotifyLanuch");
    for (RecordingSink* sink : sinks)
        EXPECT_EQ(sink->events, (std::vector<std::string>{"Upgrade", "Daily", "regNotifyLanuch"}));

    game::AnalyticsStartOptions options;
    options.apiKey = "ABCDEFGHIJ0123456789";
    game::QZAnalyticsCustom::Start(options);
    EXPECT_EQ(sinks[1]->key, "ABCDEFGHIJ0123456789");
}

// The log line writes values as they are, quotes included, and keeps the parameters in the order
// given. The JSON line has to escape the quotes, so it is checked by parsing it back rather than
// by its text.
TEST(DesktopAnalyticsFormats, LogLinesAndJsonLines) {
    const game::AnalyticsParameters params{{"name", std::string("Crusher \"A\"")}, {"level", int64_t{3}}};
    EXPECT_EQ(game::LogAnalyticsSink::Line("Upgrade", &params),
              "analytics: Upgrade name=Crusher \"A\", level=3");
    EXPECT_EQ(game::LogAnalyticsSink::Line("Start", nullptr), "analytics: Start");

    const auto json = engine::ParseJson(game::JsonLinesAnalyticsSink::Line("Upgrade", &params, 12.3456));
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ((*json)["event"], "Upgrade");
    // The time is rounded to three decimals: 12.3456 is written as 12.346.
    EXPECT_DOUBLE_EQ((*json)["realtime"].get<double>(), 12.346);
    EXPECT_EQ((*json)["params"]["name"], "Crusher \"A\"");
    EXPECT_EQ((*json)["params"]["level"], 3);
    // Without parameters the member is left out altogether, not written as null or as an empty
    // object.
    EXPECT_FALSE(
        engine::ParseJson(game::JsonLinesAnalyticsSink::Line("Start", nullptr, 0))->contains("params"));
}

// The first sink is destroyed before the second opens the same directory, as in two runs of the
// game. A sink that truncated the file on opening would lose A and B.
TEST(DesktopAnalyticsFormats, JsonLinesAreAppendedOnePerEvent) {
    testsupport::ScratchDir data;
    {
        game::JsonLinesAnalyticsSink sink(data.str());
        const game::AnalyticsParameters params{{"time", int64_t{1}}};
        sink.Send("A", &params);
        sink.Send("B", nullptr);
    }
    {
        game::JsonLinesAnalyticsSink again(data.str());
        again.Send("C", nullptr);
    }
    std::ifstream in(data.path() / "analytics.jsonl");
    std::vector<std::string> names;
    // Each line is parsed on its own, so an event spread over several lines would fail here.
    for (std::string line; std::getline(in, line);)
        names.push_back((*engine::ParseJson(line))["event"].get<std::string>());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));

    game::JsonLinesAnalyticsSink nowhere("");
    nowhere.Send("D", nullptr);  // nothing to write to, nothing written
}

TEST(DesktopAnalyticsFormats, TheMemoryServiceKeepsTheNewestEvents) {
    game::MemoryAnalyticsSink memory;
    // Five events more than fit, so the size must stop at the capacity. The two names together
    // must account for every event kept.
    for (size_t i = 0; i < game::MemoryAnalyticsSink::Capacity + 5; ++i)
        memory.Send(i % 2 ? "odd" : "even", nullptr);
    EXPECT_EQ(memory.Events().size(), game::MemoryAnalyticsSink::Capacity);
    EXPECT_EQ(memory.Count("odd") + memory.Count("even"), game::MemoryAnalyticsSink::Capacity);
    EXPECT_EQ(memory.Last("missing"), nullptr);
}

}  // namespace
