#pragma once
// Multicast events with owned connections. Raising an event with no listeners does nothing.
//
// A listener is either held by a Connection (disconnected when the connection is destroyed or
// Disconnect()ed) or bound to an owner object (dropped once the owner is destroyed). Listeners added while
// the event is being raised are first called on the next raise; listeners removed while it is being raised
// are not called again, even later in the same raise. The event may be destroyed by one of its own
// listeners: the raise stops safely.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

namespace detail {
struct EventStateBase {
    virtual ~EventStateBase() = default;
    virtual void Remove(uint64_t token) = 0;
};
}  // namespace detail

/// Handle to one listener; disconnects when destroyed. Move-only.
class Connection {
  public:
    Connection() = default;
    Connection(std::weak_ptr<detail::EventStateBase> state, uint64_t token)
        : state_(std::move(state)), token_(token) {}
    Connection(Connection&& o) noexcept : state_(std::move(o.state_)), token_(std::exchange(o.token_, 0)) {}
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            state_ = std::move(o.state_);
            token_ = std::exchange(o.token_, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    /// Removes the listener; safe to call twice and after the event is gone.
    void Disconnect() {
        if (token_ != 0) {
            if (auto s = state_.lock()) s->Remove(token_);
            token_ = 0;
        }
    }
    /// Keeps the listener alive for the event's lifetime (or until its owner dies, if it has one).
    void Release() { token_ = 0; }
    bool Connected() const { return token_ != 0 && !state_.expired(); }

  private:
    std::weak_ptr<detail::EventStateBase> state_;
    uint64_t token_ = 0;
};

/// A set of connections that all disconnect together (e.g. a component's subscriptions).
class ConnectionSet {
  public:
    void Add(Connection c) { connections_.push_back(std::move(c)); }
    ConnectionSet& operator+=(Connection c) {
        Add(std::move(c));
        return *this;
    }
    void Clear() { connections_.clear(); }
    size_t Size() const { return connections_.size(); }

  private:
    std::vector<Connection> connections_;
};

template <typename... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds a listener held by the returned connection.
    [[nodiscard]] Connection Connect(Handler fn) {
        const uint64_t token = AddSlot(std::move(fn), {}, false);
        return Connection(state_, token);
    }
    /// Adds a listener that lives as long as `owner` (an object of this engine) and never after.
    void Connect(const Object* owner, Handler fn) {
        AddSlot(std::move(fn), owner ? owner->Id() : ObjectId{}, owner != nullptr);
    }
    /// Calls every listener in the order they were added.
    void Raise(Args... args) {
        if (!state_ || state_->slots.empty()) return;
        std::shared_ptr<State> keep = state_;  // the event may be destroyed by a listener
        ++keep->raising;
        const size_t count = keep->slots.size();
        for (size_t i = 0; i < count && i < keep->slots.size(); ++i) {
            Slot& s = keep->slots[i];
            if (s.token == 0) continue;
            if (s.owned) {
                Object* o = Object::Find(s.owner);
                if (o == nullptr || o->IsDestroying()) {
                    s.token = 0;
                    continue;
                }
            }
            // Copy: the handler may remove itself (and the slot vector may grow) while running.
            Handler h = s.fn;
            h(args...);
        }
        if (--keep->raising == 0) keep->Compact();
    }
    void operator()(Args... args) { Raise(args...); }
    /// Number of listeners that may still be called.
    size_t ListenerCount() const {
        if (!state_) return 0;
        size_t n = 0;
        for (const Slot& s : state_->slots) {
            if (s.token == 0) continue;
            if (s.owned) {
                const Object* o = Object::Find(s.owner);
                if (o == nullptr || o->IsDestroying()) continue;
            }
            ++n;
        }
        return n;
    }
    bool Empty() const { return ListenerCount() == 0; }
    /// Removes every listener.
    void Clear() {
        if (!state_) return;
        for (Slot& s : state_->slots)
            s.token = 0;
        if (state_->raising == 0) state_->Compact();
    }

  private:
    struct Slot {
        uint64_t token;
        Handler fn;
        ObjectId owner;
        bool owned;
    };
    struct State : detail::EventStateBase {
        std::vector<Slot> slots;
        uint64_t nextToken = 1;
        int raising = 0;
        void Remove(uint64_t token) override {
            for (Slot& s : slots) {
                if (s.token == token) s.token = 0;
            }
            if (raising == 0) Compact();
        }
        void Compact() {
            std::erase_if(slots, [](const Slot& s) { return s.token == 0; });
        }
    };

    uint64_t AddSlot(Handler fn, ObjectId owner, bool owned) {
        if (!state_) state_ = std::make_shared<State>();
        const uint64_t token = state_->nextToken++;
        state_->slots.push_back({token, std::move(fn), owner, owned});
        return token;
    }

    std::shared_ptr<State> state_;
};

}  // namespace engine
