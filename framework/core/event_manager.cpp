/*
 * Queues announced events and hands them to the callbacks registered for their type, one event per
 * Dispatch call. Registrations sit in one list per type, indexed by the enum's integer value.
 * Types are checked on entry, before an event is queued, so Dispatch indexes the lists without a
 * check of its own.
 */
#include "framework/core/event_manager.h"

#include "platform/core/guard.h"
#include "platform/core/log.h"

namespace Tavik {

const char* ToString(EventType type) {
  // The names stand in enum order because the value is the index: LevelComplete is 6 and picks the
  // seventh entry. A new event type needs its name at the matching position and a larger
  // kEventTypeCount.
  static constexpr const char* kNames[kEventTypeCount] = {
      "IapPurchased", "ProfileReloaded", "CharacterSkinChanged", "ThemeChanged", "CoinAmountChanged",
      "KeyAmountChanged", "LevelComplete", "RestartLevel", "VipChanged", "ConfigsLoaded",
      "AvaibleItem", "NewItem", "LevelPregressChanged", "ShowBackgroundGameplay", "BuyCharacter"};
  const int i = static_cast<int>(type);
  return (i >= 0 && i < kEventTypeCount) ? kNames[i] : "Unknown";
}

EventCallback::EventCallback(Function fn) : fn_(std::make_shared<const Function>(std::move(fn))) {}

EventCallback::EventCallback(const void* target, std::string method, Function fn)
    : fn_(std::make_shared<const Function>(std::move(fn))), target_(target), method_(std::move(method)) {}

bool operator==(const EventCallback& a, const EventCallback& b) {
  // Without a key on both sides, only a shared function object counts as equal. A
  // default-constructed callback holds none, so it is not equal even to itself.
  if (a.method_.empty() || b.method_.empty()) return a.SameObject(b);
  return a.target_ == b.target_ && a.method_ == b.method_;
}

EventManager::EventManager() : actions_(kEventTypeCount) {}

void EventManager::OnCreate() {
  // One (empty) registration list per event type.
  actions_.assign(kEventTypeCount, {});
}

namespace {
bool ValidType(EventType type, const char* what) {
  const int i = static_cast<int>(type);
  if (i >= 0 && i < kEventTypeCount) return true;
  engine::Log::Error(std::string("EventManager.") + what + ": unknown event type " + std::to_string(i));
  return false;
}
}  // namespace

void EventManager::Subscribe(EventType type, EventCallback callback) {
  if (!ValidType(type, "Subscribe") || !callback) return;
  auto& list = actions_[static_cast<std::size_t>(type)];
  // Compares by object, not by key: two callbacks bound separately to the same handler are both
  // added and both called, and each needs its own Unsubscribe.
  for (const EventCallback& existing : list)
    if (existing.SameObject(callback)) return;
  list.push_back(std::move(callback));
}

void EventManager::Unsubscribe(EventType type, const EventCallback& callback) {
  if (!ValidType(type, "Unsubscribe")) return;
  auto& list = actions_[static_cast<std::size_t>(type)];
  // The test comes before the decrement, so the unsigned index never wraps inside the loop: with 3
  // entries it visits 2, 1, 0.
  for (std::size_t i = list.size(); i-- > 0;) {
    if (list[i] == callback) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

void EventManager::Annouce(EventType type, std::any data) {
  if (!ValidType(type, "Annouce")) return;
  events_.push_back(Event{type, std::move(data)});
}

void EventManager::Dispatch() {
  if (events_.empty()) return;
  // The event leaves the queue before callbacks run, so one announced from inside a callback joins
  // the back and waits for a later Dispatch.
  Event event = std::move(events_.front());
  events_.pop_front();
  const auto& list = actions_[static_cast<std::size_t>(event.type)];
  if (list.empty()) return;
  // Snapshot: changes made by the callbacks count from the next delivery.
  const std::vector<EventCallback> snapshot = list;
  for (const EventCallback& callback : snapshot) {
    engine::Guarded(std::string("EventManager callback for ") + ToString(event.type),
                    [&] { callback(event.data); });
  }
}

std::size_t EventManager::subscriberCount(EventType type) const {
  const int i = static_cast<int>(type);
  return (i >= 0 && i < kEventTypeCount) ? actions_[static_cast<std::size_t>(i)].size() : 0;
}

}  // namespace Tavik
