#pragma once
// GameManager: the boot component of the first scene, "GameManager".
//
// Usage: the boot scene holds it (with SceneManager and AssetManager); the app loads that scene
// and steps the world. Nothing else calls it; others read GameManager::AnalyticsReady().
//
// Boot, in order:
//   1. OnCreate: the target frame rate becomes 60; the SDK settings stored in the key-value
//      store are applied; the SDK dispatch system is added to the world (continuations of SDK
//      threads run at frame step 8); the primary analytics back end's dependency check starts
//      (its continuation runs on the check's worker thread); the social SDK is initialised.
//   2. The continuation: only the result Available enables analytics collection and sets
//      AnalyticsReady (an atomic flag). Any other result does nothing: no retry, no message.
//   3. OnUpdate, while enabled: in the first frame that finds the flag set, GameManager disables
//      itself and runs, once per game (engine::ResetProcessState starts a new one): Config::Init, AttributionTracker::Init, then the
//      request to open "Gameplay" additively with no data (OpenSceneHook).
//   Never-ready guard: when the flag is still unset after analyticsReadyTimeoutSeconds of real
//   time since OnCreate (sdk_settings.h), the same steps run with the primary back end off (a
//   warning says so). A later Available sets the flag, which enables the back end and lets
//   Analytics flush its (capped) queue; the boot steps do not run again.
//
// Opening goes to SceneManager::OpenScene(SceneID::Gameplay, {}, Additive); a test may put an
// OpenSceneHook in its place to watch the order of the steps.
#include <atomic>
#include <functional>
#include <string>

#include "framework/core/singleton.h"
#include "platform/core/process_reset.h"

namespace engine {
class Registry;
}

namespace Tavik {

class GameManager : public Singleton<GameManager> {
 public:
  static constexpr const char* kGameplayScene = "Gameplay";

  // Set once the primary analytics back end reported its dependencies available.
  static bool AnalyticsReady() { return analyticsReady_.load(std::memory_order_acquire); }
  // The boot steps ran (with or without the primary back end).
  static bool Booted() { return booted_; }
  // The boot went on after the timeout, without the primary back end.
  static bool BootedWithoutAnalytics() { return bootedWithoutAnalytics_; }

  using OpenSceneHook = std::function<void(const std::string& sceneId)>;
  static void SetOpenSceneHook(OpenSceneHook hook);

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  static void OnDependencyCheck(int status);
  void RunBootSteps();
  // The flags and the open-scene hook as a fresh process has them.
  static void ResetBootState();

  static inline std::atomic<bool> analyticsReady_{false};
  static inline bool booted_ = false;
  static inline bool bootedWithoutAnalytics_ = false;
  static inline const engine::ProcessReset resetBootState_{&ResetBootState};
  double createdAt_ = 0.0;
};

// Registers the start-up area's component types (GameManager, AssetManager, StringList,
// SoundManager: the managers the boot scene holds with their data) and
// links the profile's event logging to the analytics facade.
void RegisterStartupComponents(engine::Registry& registry);

}  // namespace Tavik
