/*
 * Boots the game in two stages. OnCreate starts the SDKs and an asynchronous analytics check;
 * OnUpdate then polls until the check has succeeded or the wait has run out, disables the
 * component and runs the boot steps. The check's callback passes its result to the frame loop
 * through an atomic flag. Registration of the start-up component types is done here too, along
 * with the link from profile events to analytics.
 */
#include "framework/core/game_manager.h"

#include "framework/assets/asset_manager.h"
#include "framework/assets/string_list.h"
#include "framework/audio/sound_manager.h"
#include "framework/config/config.h"
#include "framework/profile/profile_links.h"
#include "framework/screens/scene_manager.h"
#include "framework/services/analytics.h"
#include "framework/services/attribution_tracker.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/registry.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/sdk_runtime.h"
#include "platform/sdk/sdk_settings.h"
#include "platform/sdk/social_sdk.h"
#include "platform/storage/key_value_store.h"

namespace Tavik {

namespace {
GameManager::OpenSceneHook& OpenHook() {
  static GameManager::OpenSceneHook hook;
  return hook;
}
}  // namespace

void GameManager::SetOpenSceneHook(OpenSceneHook hook) { OpenHook() = std::move(hook); }

void GameManager::ResetBootState() {
  analyticsReady_ = false;
  booted_ = false;
  bootedWithoutAnalytics_ = false;
  OpenHook() = nullptr;
}

void GameManager::OnDependencyCheck(int status) {
  if (static_cast<engine::sdk::DependencyStatus>(status) != engine::sdk::DependencyStatus::Available) return;
  engine::sdk::PrimaryAnalytics::Shared().SetAnalyticsCollectionEnabled(true);
  // This release store pairs with the acquire load in AnalyticsReady, so a thread that sees true
  // also sees what was done before it. The flag comes last because the boot may go on as soon as
  // it is set.
  analyticsReady_.store(true, std::memory_order_release);
}

void GameManager::OnCreate() {
  world().time().SetTargetFrameRate(60);
  // Stored settings are applied first, so that the SDK calls below run with them in place.
  engine::sdk::ApplyStoredSettings(engine::KeyValueStore::Shared());
  engine::sdk::EnsureDispatch(world());
  createdAt_ = world().time().realtimeSinceStartupAsDouble();
  engine::sdk::PrimaryAnalytics::Shared().CheckDependenciesAsync(
      [](engine::sdk::DependencyStatus s) { OnDependencyCheck(static_cast<int>(s)); });
  engine::sdk::SocialSdk::Shared().Init();
}

void GameManager::OnUpdate() {
  // The flag is static, so a second GameManager, for instance after the boot scene is loaded
  // again, turns itself off here without repeating the steps.
  if (booted_) {
    SetEnabled(false);
    return;
  }
  if (!AnalyticsReady()) {
    const double waited = world().time().realtimeSinceStartupAsDouble() - createdAt_;
    // With a timeout of 5 seconds, a wait of 4.9 returns and tries again next frame, while 5.0
    // goes on to boot.
    if (waited < engine::sdk::Settings().analyticsReadyTimeoutSeconds) return;
    bootedWithoutAnalytics_ = true;
    engine::Log::Warning("GameManager: the primary analytics back end did not report ready within " +
                         InvariantNumber(engine::sdk::Settings().analyticsReadyTimeoutSeconds) +
                         " s; starting without it (its events stay queued)");
  }
  SetEnabled(false);
  RunBootSteps();
}

void GameManager::RunBootSteps() {
  // Set before the steps, so a step that fails midway does not make a later frame run them all
  // again. A manager whose Instance is null is skipped and the rest still run.
  booted_ = true;
  if (Config* config = Config::Instance()) config->Init();
  if (AttributionTracker* tracker = AttributionTracker::Instance()) tracker->Init();
  if (OpenHook()) {
    OpenHook()(kGameplayScene);
  } else if (SceneManager* screens = SceneManager::Instance()) {
    screens->OpenScene(SceneID::Gameplay, {}, SceneOpenType::Additive);
  }
}

void RegisterStartupComponents(engine::Registry& registry) {
  registry.AddComponent<GameManager>("GameManager");
  registry.AddComponent<AssetManager>("AssetManager");
  registry.AddComponent<StringList>("StringList");
  registry.AddComponent<SoundManager>("SoundManager");
  // The profile's owned-count events go through the analytics facade.
  GetProfileLinks().logEvent = [](const std::string& name) {
    // The facade is looked up at each event, not when the link is made, so registration may come
    // before it exists. An event logged while there is no facade is dropped.
    if (Analytics* analytics = Analytics::Instance()) analytics->LogEvent(name);
  };
}

}  // namespace Tavik
