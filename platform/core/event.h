#pragma once
// Static multicast events with scoped subscriptions.
//
//   class Baby : public engine::Component {
//   public:
//     static inline engine::Event<Baby&> OnBabyDie;      // raised by the class
//   };
//   class Counter : public engine::Component {
//     engine::Subscription dieSub_;
//     void OnEnable() override { dieSub_ = Baby::OnBabyDie.Subscribe([this](Baby& b) { ... }); }
//     void OnDisable() override { dieSub_.Reset(); }     // or let the member's destructor do it
//   };
//   Baby::OnBabyDie.Raise(*this);
//
// Semantics:
// - Handlers run in subscription order, each behind the exception barrier (a throwing handler
//   is logged and the others still run).
// - Raising iterates a snapshot of the handler list: a handler subscribed during a raise is first
//   called by the next raise; a handler unsubscribed during a raise (also by destroying its
//   Subscription or the object owning it) is not called any more, even later in the same raise.
// - Raising again from inside a handler (recursion) is allowed.
// - A Subscription may outlive its Event (static destruction order) and vice versa.
// - No allocation when raising. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/guard.h"

namespace engine {

namespace detail {
// Anything a Subscription can detach from (events, the world's frame hooks).
class SubscriptionTarget {
public:
  virtual ~SubscriptionTarget() = default;
  virtual void Unsubscribe(std::uint64_t id) = 0;
};
}  // namespace detail

// Move-only token; unsubscribes when destroyed or Reset().
class [[nodiscard]] Subscription {
public:
  Subscription() = default;
  Subscription(std::weak_ptr<detail::SubscriptionTarget> target, std::uint64_t id)
      : target_(std::move(target)), id_(id) {}
  Subscription(Subscription&& other) noexcept : target_(std::move(other.target_)), id_(other.id_) {
    other.id_ = 0;
  }
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      target_ = std::move(other.target_);
      id_ = other.id_;
      other.id_ = 0;
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (id_ != 0) {
      if (auto t = target_.lock()) t->Unsubscribe(id_);
    }
    target_.reset();
    id_ = 0;
  }
  // Keeps the handler subscribed for the event's lifetime (no token to hold).
  void Detach() {
    target_.reset();
    id_ = 0;
  }
  bool active() const { return id_ != 0 && !target_.expired(); }

private:
  std::weak_ptr<detail::SubscriptionTarget> target_;
  std::uint64_t id_ = 0;
};

template <class... Args>
class Event {
public:
  using Handler = std::function<void(Args...)>;

  Event() : state_(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  Subscription Subscribe(Handler handler) {
    std::uint64_t id = ++state_->nextId;
    state_->entries.push_back(Entry{id, std::move(handler), true});
    return Subscription(state_, id);
  }

  void Raise(Args... args) {
    std::shared_ptr<State> keep = state_;  // the event may be destroyed by a handler
    State& s = *keep;
    const std::size_t count = s.entries.size();
    ++s.raising;
    for (std::size_t i = 0; i < count && i < s.entries.size(); ++i) {
      Entry& e = s.entries[i];  // deque: references survive push_back
      if (!e.alive || !e.fn) continue;
      Guarded(s.name, [&] { e.fn(args...); });
    }
    if (--s.raising == 0 && s.dead > 0) s.Compact();
  }
  void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

  // The name used in the log when a handler throws (default "event handler"). Must outlive the
  // event (a string literal).
  void SetName(const char* name) { state_->name = name; }

  // Number of live handlers.
  std::size_t handlerCount() const { return state_->entries.size() - state_->dead; }
  // Drops every handler (their Subscriptions become inert).
  void Clear() {
    for (auto& e : state_->entries) {
      if (e.alive) {
        e.alive = false;
        ++state_->dead;
      }
    }
    if (state_->raising == 0) state_->Compact();
  }

private:
  struct Entry {
    std::uint64_t id;
    Handler fn;
    bool alive;
  };
  struct State final : detail::SubscriptionTarget {
    std::deque<Entry> entries;
    std::uint64_t nextId = 0;
    std::size_t dead = 0;
    int raising = 0;
    const char* name = "event handler";
    void Unsubscribe(std::uint64_t id) override {
      for (auto& e : entries) {
        if (e.id == id && e.alive) {
          e.alive = false;
          ++dead;
          break;
        }
      }
      if (raising == 0) Compact();
    }
    void Compact() {
      std::erase_if(entries, [](const Entry& e) { return !e.alive; });
      dead = 0;
    }
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine
