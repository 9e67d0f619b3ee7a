#pragma once
// The runtime: scenes, objects, the frame loop, time, the shared random generator.
//
// One World per process in the game; tests make their own. World::Current() is the most recently
// constructed live world (cleared when it is destroyed); during Step() and the destructor it is
// the world being stepped or torn down. Main thread only.
//
//   engine::World world;                        // fake clock, 1/60 s per Step, seed 0x5EED
//   auto* obj = world.CreateObject("Player");
//   obj->AddComponent<Mover>();
//   for (int i = 0; i < 60; ++i) world.Step();  // one frame each
//   world.Step(0.5);                            // one frame with 0.5 s of real time
//
// The frame (Step):
//   0 time: the clock is read, deltas computed (time.h)
//   1 Input hooks (platform/input samples here)
//   2 OnStart of components created or enabled since the last frame (a component created during
//     this step waits for the next frame)
//   3 fixed steps, as many as the scaled time allows (none at time scale 0), each:
//     systems OnBeforeFixedStep, components OnFixedUpdate, systems OnFixedStep,
//     systems OnAfterFixedStep, FixedStepDone hooks
//   4 OnUpdate of components, in creation order
//   5 Sequences hooks            6 TweensAndDelays hooks
//   7 systems OnAnimate, then OnLateUpdate of components
//   8 systems OnApplyAsyncResults
//   9 systems OnRender, EndOfFrame hooks, then deferred destroys (and timed destroys that are due)
// Component loops visit, in creation order, the components that are enabled, active, started
// and not destroyed when their turn comes, and whose class has the hook (component.h): each loop
// walks a list of its own, kept current as components are started, enabled, disabled, activated,
// deactivated and destroyed, so it costs what it calls, not what the world holds. A component
// enabled or activated during a loop runs in it when it comes later in creation order than the
// one that enabled it (next frame otherwise); one created during a loop runs from the next frame.
// The loops do not allocate in steady state.
//
// Building a tree so its created calls run together (content templates):
//   world.Instantiate(&parent, "Enemy", true, [&](engine::GameObject& root) {
//     root.AddComponent<Enemy>();              // nothing is called yet: the root is inactive
//     auto* body = world.CreateObject("Body", &root); ...
//   });                                        // OnCreate/OnEnable run here, parents first
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/world_system.h"

namespace engine {

// Hook slots of the frame for libraries that are not world systems.
enum class FramePhase {
  Input,            // step 1
  Sequences,        // step 5
  TweensAndDelays,  // step 6
  EndOfFrame,       // step 9, after rendering, before deferred destroys
  FixedStepDone,    // end of each fixed step (waits for the next physics step)
};

struct WorldOptions {
  // The real-time source. nullptr: a FakeClock that Step() advances by fixedRealDelta.
  std::shared_ptr<Clock> clock;
  double fixedRealDelta = 1.0 / 60.0;
  std::uint64_t seed = 0x5EEDu;
};

class World {
public:
  World();
  explicit World(WorldOptions options);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current();
  void MakeCurrent();

  // --- Frame loop ---
  // Runs one frame (steps above).
  void Step();
  // Advances the world's fake clock by realDelta seconds, then runs one frame. With a real
  // clock this logs an error and runs a normal frame.
  void Step(double realDelta);
  // True while Step() runs.
  bool inFrame() const { return inFrame_; }

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Clock& clock() { return *clock_; }
  // The fake clock when the world runs on one, else nullptr.
  FakeClock* fakeClock() { return fakeClock_; }

  // Registers a hook for a phase; hooks of a phase run in order of addition, behind the barrier.
  // Removing (Reset of the Subscription) is safe from inside a hook.
  Subscription AddFrameHook(FramePhase phase, std::function<void()> hook);

  // --- Systems ---
  template <class T>
  T& AddSystem(std::unique_ptr<T> system) {
    static_assert(std::is_base_of_v<WorldSystem, T>);
    T& ref = *system;
    AddSystemImpl(std::move(system));
    return ref;
  }
  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems_)
      if (T* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // --- Objects ---
  // An active object under `parent` (same scene), or a root of the active scene.
  GameObject* CreateObject(std::string_view name, GameObject* parent = nullptr);
  GameObject* CreateObject(std::string_view name, Scene& scene);
  // Builds a tree with its created calls deferred: the root is created inactive under `parent`
  // (or as a root of the active scene when parent is nullptr), `build` fills it, then the root's
  // active flag is set to rootActive, which runs OnCreate/OnEnable of the whole tree at once in
  // hierarchy order (with each type's create order) when it is active in the hierarchy.
  // An exception from build destroys the partial tree and propagates.
  GameObject* Instantiate(GameObject* parent, std::string_view rootName, bool rootActive,
                          const std::function<void(GameObject& root)>& build);
  GameObject* Instantiate(Scene& scene, std::string_view rootName, bool rootActive,
                          const std::function<void(GameObject& root)>& build);

  // Runs pending deferred destroys now (the frame does this at its end). Not from inside hooks
  // of objects being destroyed.
  void FlushDestroyed();

  // --- Finds (across loaded scenes, including the DontDestroyOnLoad scene; scene order, then
  // hierarchy order; destroyed objects skipped) ---
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    VisitObjects(includeInactive, [&](GameObject& o) {
      if (found) return;
      found = o.GetComponent<T>();
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitObjects(includeInactive, [&](GameObject& o) { o.GetComponents<T>(out); });
    return out;
  }
  // First active object with the tag, or nullptr.
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // First active object with the name, or with the path "Root/Child" from a scene root.
  GameObject* Find(std::string_view nameOrPath) const;
  // Visits every object (pre-order); inactive subtrees only when includeInactive.
  void VisitObjects(bool includeInactive, const std::function<void(GameObject&)>& visit) const;

  // --- Scenes ---
  Scene& activeScene();
  void SetActiveScene(Scene& scene);
  Scene& dontDestroyOnLoadScene() { return *dontDestroyOnLoad_; }
  // Loaded scenes in load order, without the DontDestroyOnLoad scene.
  std::vector<Scene*> loadedScenes() const;
  Scene* GetSceneByName(std::string_view name) const;
  // An empty loaded scene (not made active).
  Scene& CreateScene(std::string_view name);

  // Fills a fresh scene from content; returns false with a message on failure.
  using SceneLoader = std::function<bool(Scene& ioScene, std::string& outError)>;
  void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
  // Loads a scene by name next to the loaded ones, synchronously (the created calls of its
  // objects run inside). A failing or throwing loader, or no loader, logs the error, drops the
  // partial scene and returns nullptr. The first scene loaded into a world with no other scene
  // becomes the active one. Restarts timeSinceLevelLoad.
  Scene* LoadSceneAdditive(std::string_view name);
  // Unloads every loaded scene except DontDestroyOnLoad, then loads and activates `name`.
  Scene* LoadScene(std::string_view name);
  // Destroys the scene's objects (deferred) and removes it from the loaded list at once;
  // systems get OnSceneUnloaded when its objects are gone. The DontDestroyOnLoad scene cannot be
  // unloaded. Returns false for an unknown scene.
  bool UnloadScene(std::string_view name);
  bool UnloadScene(Scene& scene);
  // Moves a root object to another loaded scene. Refused (logged) for non-root objects.
  bool MoveObjectToScene(GameObject& object, Scene& scene);

  // Raised after a scene finished loading / after it was removed from the loaded list.
  Event<Scene&> sceneLoaded;
  Event<Scene&> sceneUnloaded;

  // --- Application ---
  // OnApplicationQuit on every created component of every loaded scene.
  void SendApplicationQuit();
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);

  // Number of live (not destroyed) objects / components, for tests and diagnostics.
  std::size_t objectCount() const { return liveObjects_; }
  std::size_t componentCount() const { return liveComponents_; }

private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend class Scene;
  friend struct detail::Lifecycle;
  friend void Destroy(GameObject*);
  friend void Destroy(Component*);
  friend void Destroy(GameObject*, float);
  friend void DestroyImmediate(GameObject*);
  friend void DestroyImmediate(Component*);

  struct HookTable;
  // The components one per-frame hook is called on (see the note on top), in creation order.
  struct DispatchList {
    std::vector<Component*> items;   // by sequence; nullptr: left since the last merge
    std::vector<Component*> joined;  // started or enabled since the last merge, any order
    std::vector<Component*> scratch; // reused by the merge
    bool holes = false;
  };
  struct TimedDestroy {
    ObjectHandle object;
    double dueTime;
  };

  void AddSystemImpl(std::unique_ptr<WorldSystem> system);
  void RunHooks(FramePhase phase);
  void RunStarts();
  void RunFixedSteps();
  void RunComponentLoop(int hook);
  void ProcessDestroyQueue();
  void CompactComponentList();
  void ReleaseScene(Scene& scene);
  GameObject* NewObject(std::string_view name, Scene& scene, GameObject* parent, bool active);
  void RegisterComponent(Component& component);

  std::shared_ptr<Clock> clock_;
  FakeClock* fakeClock_ = nullptr;
  double fixedRealDelta_;
  Time time_;
  Random random_;
  bool inFrame_ = false;
  bool tearingDown_ = false;
  bool autoAdvance_ = false;     // Step() advances the world's own fake clock
  World* previousCurrent_ = nullptr;
  Scene* implicitScene_ = nullptr;  // made on demand when objects need a scene

  std::vector<std::unique_ptr<WorldSystem>> systems_;
  std::shared_ptr<HookTable> hooks_;

  std::vector<std::unique_ptr<Scene>> scenes_;   // loaded ones and unloading ones
  Scene* dontDestroyOnLoad_ = nullptr;
  Scene* activeScene_ = nullptr;
  std::vector<Scene*> unloading_;
  SceneLoader sceneLoader_;

  std::vector<std::unique_ptr<GameObject>> objects_;  // ownership; index = objectIndex_
  std::vector<Component*> order_;                     // creation order (nullptr: released)
  std::uint64_t nextSequence_ = 0;                    // of the next component
  std::array<DispatchList, 3> dispatch_;              // fixed update, update, late update
  bool orderHasHoles_ = false;
  std::vector<ComponentHandle<Component>> startQueue_;
  std::vector<ComponentHandle<Component>> startBatch_;  // reused
  std::vector<GameObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;
  std::vector<TimedDestroy> timedDestroys_;
  std::size_t liveObjects_ = 0;
  std::size_t liveComponents_ = 0;
};

}  // namespace engine
