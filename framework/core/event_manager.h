#pragma once
// EventManager: the framework's event bus. Announced events are queued and handed out one per
// frame, in announce order.
//
// Usage:
//   class CoinCounter : public engine::Component {
//     void OnCoinsChanged(const std::any&) { Refresh(); }
//     void OnEnable() override {
//       if (auto* bus = Tavik::EventManager::Instance())
//         bus->Subscribe(Tavik::EventType::CoinAmountChanged,
//                        Tavik::EventCallback::Bind(this, &CoinCounter::OnCoinsChanged));
//     }
//     void OnDisable() override {
//       if (auto* bus = Tavik::EventManager::Instance())
//         bus->Unsubscribe(Tavik::EventType::CoinAmountChanged,
//                          Tavik::EventCallback::Bind(this, &CoinCounter::OnCoinsChanged));
//     }
//   };
//   Tavik::EventManager::Instance()->Annouce(Tavik::EventType::CoinAmountChanged);
//
// EventCallback: a small copyable callable with an identity and a key.
//   - Identity: the function object it holds (copies share it). Subscribe ignores a callback
//     whose very object is already registered for the type.
//   - Key: (target, method). Bind(target, &Class::Method) keys by the target pointer and the
//     member function; EventCallback(target, "name", fn) keys by the target and a name of your
//     choice (for lambdas). Unsubscribe removes the LAST registration with an equal key, so a
//     fresh callback built for the same handler unsubscribes it. A callback built from a bare
//     function has no key and is equal only to copies of itself.
//
// Delivery (Dispatch, run by the bus once per frame in its per-frame step):
//   - dequeues at most one event; when the type has registrations at that moment, calls each of
//     them in subscription order with the event's data; otherwise the event is dropped (a
//     callback subscribed later never sees it);
//   - the list called is a snapshot: subscribing or unsubscribing from inside a callback takes
//     effect from the next delivery;
//   - each callback runs behind the exception barrier: a throwing callback is logged and the
//     others still get the event.
// Annouce never calls a callback. Main thread only.
#include <any>
#include <array>
#include <cstddef>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/core/singleton.h"

namespace Tavik {

enum class EventType {
  IapPurchased = 0,
  ProfileReloaded = 1,
  CharacterSkinChanged = 2,
  ThemeChanged = 3,
  CoinAmountChanged = 4,
  KeyAmountChanged = 5,
  LevelComplete = 6,
  RestartLevel = 7,
  VipChanged = 8,
  ConfigsLoaded = 9,
  AvaibleItem = 10,
  NewItem = 11,
  LevelPregressChanged = 12,
  ShowBackgroundGameplay = 13,
  BuyCharacter = 14,
};
inline constexpr int kEventTypeCount = 15;
const char* ToString(EventType type);

class EventCallback {
 public:
  using Function = std::function<void(const std::any&)>;

  EventCallback() = default;
  // No key: equal only to copies of itself.
  explicit EventCallback(Function fn);
  // Keyed by a target and a method name of the caller's choice.
  EventCallback(const void* target, std::string method, Function fn);
  // Keyed by the target and the member function.
  template <class C>
  static EventCallback Bind(C* target, void (C::*method)(const std::any&)) {
    std::string key = typeid(C).name();
    key += '#';
    char bytes[sizeof(method)];
    std::memcpy(bytes, &method, sizeof(method));
    static const char* hex = "0123456789abcdef";
    for (unsigned char b : bytes) {
      key += hex[b >> 4];
      key += hex[b & 15];
    }
    return EventCallback(target, std::move(key), [target, method](const std::any& data) { (target->*method)(data); });
  }

  void operator()(const std::any& data) const {
    if (fn_ && *fn_) (*fn_)(data);
  }
  explicit operator bool() const { return fn_ && *fn_; }
  // The very same callback object (a copy of this one).
  bool SameObject(const EventCallback& other) const { return fn_ != nullptr && fn_ == other.fn_; }
  // Same target and method (or, without a key, the same object).
  friend bool operator==(const EventCallback& a, const EventCallback& b);

  const void* target() const { return target_; }
  const std::string& method() const { return method_; }

 private:
  std::shared_ptr<const Function> fn_;
  const void* target_ = nullptr;
  std::string method_;  // empty: no key
};

class EventManager : public Singleton<EventManager> {
 public:
  struct Event {
    EventType type = EventType::IapPurchased;
    std::any data;
  };

  EventManager();

  // Adds a registration unless that very callback object is already registered for the type.
  // An out-of-range type is refused (logged).
  void Subscribe(EventType type, EventCallback callback);
  // Removes the last registration equal to `callback` (same target and method); nothing when
  // none is equal.
  void Unsubscribe(EventType type, const EventCallback& callback);
  // Queues an event; returns at once.
  void Annouce(EventType type, std::any data = {});
  // Delivers at most one queued event (see the note above). Run once per frame by the bus.
  void Dispatch();

  std::size_t pendingCount() const { return events_.size(); }
  std::size_t subscriberCount(EventType type) const;

 protected:
  void OnCreate() override;
  void OnUpdate() override { Dispatch(); }

 private:
  std::vector<std::vector<EventCallback>> actions_;  // one entry per EventType
  std::deque<Event> events_;
};

}  // namespace Tavik
