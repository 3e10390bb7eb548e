// Owned callbacks: listeners bound to an owner or held by a connection never fire after they are gone.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Event.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using engine::Connection;
using engine::Event;

class EventTest : public testsupport::RuntimeFixture {};

TEST_F(EventTest, EmptyEventRaisesNothing) {
    Event<int> e;
    e.Raise(3);
    EXPECT_TRUE(e.Empty());
}

TEST_F(EventTest, ConnectionDisconnectsWhenDestroyed) {
    Event<int> e;
    int sum = 0;
    {
        Connection c = e.Connect([&](int v) { sum += v; });
        e.Raise(2);
    }
    e.Raise(5);
    EXPECT_EQ(sum, 2);
}

TEST_F(EventTest, OwnedListenerStopsWithItsOwner) {
    Event<> e;
    int calls = 0;
    engine::GameObject* owner = runtime->CreateObject("Owner");
    e.Connect(owner, [&] { ++calls; });
    e.Raise();
    runtime->Destroy(owner);
    e.Raise();  // dying owners are not called either
    Frames(1);
    e.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.ListenerCount(), 0u);
}

TEST_F(EventTest, ListenersChangedDuringRaise) {
    Event<> e;
    std::vector<std::string> log;
    Connection second;
    Connection added;
    Connection first = e.Connect([&] {
        log.push_back("first");
        second.Disconnect();                                 // removed before its turn: not called
        added = e.Connect([&] { log.push_back("added"); });  // called from the next raise on
    });
    second = e.Connect([&] { log.push_back("second"); });
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    first.Disconnect();
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"added"}));
}

TEST_F(EventTest, EventDestroyedByItsOwnListener) {
    auto e = std::make_unique<Event<>>();
    int after = 0;
    e->Connect(nullptr, [&] { e.reset(); });
    e->Connect(nullptr, [&] { ++after; });
    e->Raise();
    EXPECT_EQ(e, nullptr);
    // The raise carried on over the kept state: the second listener still ran, and nothing was freed twice.
    EXPECT_EQ(after, 1);
}

TEST_F(EventTest, ConnectionOutlivesEvent) {
    Connection c;
    {
        Event<> e;
        c = e.Connect([] {});
        EXPECT_TRUE(c.Connected());
    }
    EXPECT_FALSE(c.Connected());
    c.Disconnect();
}

}  // namespace
