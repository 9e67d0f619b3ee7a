/*
 * Puts process-wide state back to its starting values, so that a later boot in the same process
 * does not inherit counters, flags, listeners or shared SDK objects from the one before. It works
 * from the SDK services through the singletons to the plain static members of the game classes.
 */
#include "app/process_state.h"

#include "enemies/guards/gun_red_man.h"
#include "enemies/guards/red_man.h"
#include "framework/assets/asset_manager.h"
#include "framework/config/config.h"
#include "framework/config/profile_hooks.h"
#include "framework/core/game_manager.h"
#include "framework/core/singleton.h"
#include "framework/profile/profile.h"
#include "framework/services/game_event_controller.h"
#include "level/control/gameplay.h"
#include "level/control/level_hooks.h"
#include "level/field/grass_field.h"
#include "level/props/grass_machine.h"
#include "level/props/latch.h"
#include "level/props/prop_services.h"
#include "meta/lose/ui_lose_variants.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/attribution_sdk.h"
#include "platform/sdk/remote_config.h"
#include "platform/sdk/sdk_runtime.h"
#include "platform/sdk/sdk_settings.h"
#include "platform/sdk/social_sdk.h"
#include "squad/runes/rune_flags.h"
#include "platform/ui/sprite.h"

namespace Tavik {

// A new static that a run changes needs its own line here, or its last value carries over into the
// next boot.
void ResetGameProcessState() {
  engine::sdk::PrimaryAnalytics::ResetShared();
  engine::sdk::RemoteConfig::ResetShared();
  engine::sdk::DesignAnalytics::ResetShared();
  engine::sdk::EngineAnalytics::ResetShared();
  engine::sdk::AttributionSdk::ResetShared();
  engine::sdk::SocialSdk::ResetShared();
  // Emptied after the SDK objects are reset, so work queued up to this point is dropped as well.
  engine::sdk::MainThreadQueue::Shared().Clear();
  engine::sdk::ResetSettings();
  engine::AdNetwork::Get().Reset();
  // Comes before the static members below, so whatever this step changes in them is overwritten by
  // the starting values.
  ResetSingletons();
  Profile::SetWriteInBackground(false);
  GameManager::ResetBootState();
  ResetStartupProfileHooks();
  GameEventController::Replay = false;
  AssetManager::ForgetLevelList();
  Gameplay::StartPlayTime = 0.0f;
  Gameplay::FailCountByLevel = 0;
  Gameplay::DieCount = 0;
  Gameplay::IsBonus = false;
  Gameplay::ReplayClicked = false;
  LevelHooks::Reset();
  UILose::ReviveCount = 0;
  UILoseC::ReviveCount = 0;
  Config::ResetReviveSwitches();
  ExperimentManager::WatchAdsToPlayBonus = false;
  GrassField::noGrass = false;
  // Unlike the flags around it, this one starts out true.
  GrassField::grassDisplayUpdated = true;
  GrassField::Nav() = {};
  ::GrassMachine::GrassMachineCount = 0;
  ::Latch::OnLatchTriggered.Clear();
  PropServices::OnRebuildAsked.Clear();
  // Static counts outlive the objects they count: one left at 3 would make the next run count on
  // from 3.
  RedMan::RedmanCount = 0;
  GunRedMan::GunRedmanCount = 0;
  RedMan::OnDead.Clear();
  FreezeRune::CurrentType = FreezeRune::FreezeType::Snow;
  // The icon folder belongs to the content of the last boot.
  engine::ui::SpriteLibrary::SetRoot({});
}

}  // namespace Tavik
