#pragma once
// Tavik::Singleton<T>: the one reachable instance of a manager component.
//
// Usage:
//   class EventManager : public Tavik::Singleton<EventManager> { ... };
//   if (auto* bus = Tavik::EventManager::Instance()) bus->Annouce(Tavik::EventType::CoinAmountChanged);
//
// Instance():
//   1. Once T is shutting down (the application quit), logs the warning
//      "[Singleton] Instance 'Tavik.EventManager' already destroyed. Returning null."
//      and returns nullptr, every time it is asked. This test takes no lock.
//   2. Takes T's lock (recursive: a creation step may ask again on the same thread).
//   3. Returns the cached instance while it is alive (a generation-checked handle, so a
//      destroyed instance is never handed out).
//   4. Otherwise searches the loaded scenes (the DontDestroyOnLoad scene included) of the current
//      world for a component of type T on an active object and caches the first one found.
//      Found instances are not moved or renamed.
//   5. Otherwise creates an object named after T's full type name with the namespace,
//      dot-separated, plus " (Singleton)" ("Tavik.EventManager (Singleton)", "SoundManager
//      (Singleton)"), moves it to the DontDestroyOnLoad scene and adds T to it. T's creation
//      step runs inside; when it asks Instance() of its own type, the search finds the component
//      being created, never a second object. Asking from T's constructor (before the component
//      is on its object) gets nullptr and an error.
//   With no current world, Instance() logs an error and returns nullptr.
//
// Shutdown: OnApplicationQuit of a live instance marks T as shutting down. Destroying a
// component of type T (the cached one, a duplicate, or one that goes with its screen) never does;
// when the cached instance is destroyed, the next Instance() searches or creates again.
// A derived class that overrides OnApplicationQuit must call Singleton<T>::OnApplicationQuit().
// Managers that carry content data (SceneManager, AssetManager, SoundManager, ShopManager,
// GachaController) live in the boot scene, which is never unloaded.
//
// engine::ResetProcessState() (platform/core/process_reset.h) clears the shutdown flag and the
// cache of every singleton type used so far: each type registers its reset on first use.
//
// Main thread only, apart from the lock around the search and creation.
#include <mutex>
#include <string>
#include <typeinfo>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"

namespace Tavik {

namespace detail {
// "Tavik.EventManager" for Tavik::EventManager, "SoundManager" for ::SoundManager.
std::string SingletonTypeName(const std::type_info& type);
}  // namespace detail

template <class T>
class Singleton : public engine::Component {
 public:
  // The one instance of T, found or created (see the note above); nullptr once shutting down.
  static T* Instance();
  // True once the application quit (until engine::ResetProcessState).
  static bool IsShuttingDown() { return State().shuttingDown; }
  // The cached live instance, without searching or creating (nullptr when none).
  static T* CachedInstance() { return State().instance.get(); }
  // T's full type name as used in the object name and the warning.
  static const std::string& TypeFullName() {
    static const std::string name = detail::SingletonTypeName(typeid(T));
    return name;
  }

 protected:
  void OnApplicationQuit() override { State().shuttingDown = true; }

 private:
  struct StateData {
    bool shuttingDown = false;
    int creating = 0;  // nesting depth of step 5
    std::recursive_mutex lock;
    engine::ComponentHandle<T> instance;
  };
  // Registers T's reset the first time anything touches T's state (also a shutdown of a
  // component never asked for through Instance()).
  static StateData& State() {
    static StateData s;
    static const bool registered = (engine::RegisterProcessReset(&Singleton<T>::Reset), true);
    (void)registered;
    return s;
  }
  static void Reset() {
    StateData& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    s.shuttingDown = false;
    s.instance.Reset();
  }
};

template <class T>
T* Singleton<T>::Instance() {
  StateData& s = State();
  if (s.shuttingDown) {
    engine::Log::Warning("[Singleton] Instance '" + TypeFullName() + "' already destroyed. Returning null.");
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  if (T* cached = s.instance.get()) return cached;

  engine::World* world = engine::World::Current();
  if (world == nullptr) {
    engine::Log::Error("[Singleton] no world to find or create '" + TypeFullName() + "' in");
    return nullptr;
  }
  if (T* found = world->template FindObjectOfType<T>(false)) {
    s.instance = engine::MakeHandle(found);
    return found;
  }
  if (s.creating > 0) {
    // Asked from T's own constructor: the component is not on its object yet.
    engine::Log::Error("[Singleton] '" + TypeFullName() + "' asked for itself before it exists");
    return nullptr;
  }
  engine::GameObject* object = world->CreateObject(TypeFullName() + " (Singleton)");
  engine::DontDestroyOnLoad(*object);
  ++s.creating;
  T* made = nullptr;
  try {
    made = &object->template AddComponent<T>();
  } catch (...) {
    --s.creating;
    engine::Destroy(object);
    throw;
  }
  --s.creating;
  s.instance = engine::MakeHandle(made);
  return s.instance.get();
}

}  // namespace Tavik
