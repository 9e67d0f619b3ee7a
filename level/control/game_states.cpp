/*
 * Carries out what happens when a level is set up, played, won or lost. InitState builds the level
 * through the owning Gameplay and moves on to PlayState, whose Execute ticks the field. WinState
 * and LoseState stop the music, update the profile and the analytics, and lead to the next screen.
 * They share the static StartPlayTime, DieCount and FailCountByLevel of Gameplay, so their counts
 * carry over from one attempt to the next.
 */
#include <string>

#include "framework/core/tavik_utils.h"
#include "framework/audio/sound_manager.h"
#include "framework/config/config.h"
#include "framework/config/preference.h"
#include "framework/profile/profile.h"
#include "framework/screens/scene_manager.h"
#include "framework/services/ads.h"
#include "framework/services/analytics.h"
#include "framework/services/game_event_controller.h"
#include "level/control/game_state.h"
#include "level/control/gameplay.h"
#include "level/control/level_hooks.h"
#include "level/field/field.h"
#include "level/field/level.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "squad/group/baby_group.h"

namespace Tavik {

namespace {

// A missing controller, level or field counts as no boss, so PlayState then picks the ordinary
// track.
bool BossField(Gameplay* gp) {
  Level* level = gp != nullptr ? gp->Level() : nullptr;
  Field* field = level != nullptr ? level->Field() : nullptr;
  return field != nullptr && field->IsBoss();
}

// Stops both tracks PlayState can start, so the end states need not know which one was playing.
void StopLevelMusic() {
  if (SoundManager* sound = SoundManager::Instance()) {
    sound->StopMusic1();
    sound->StopMusic3();
  }
}

void LogEvent(const std::string& name) {
  if (Analytics* analytics = Analytics::Instance()) analytics->LogEvent(name);
}

}  // namespace

// ---- InitState ---------------------------------------------------------------------------------

void InitState::Enter() {
  if (SceneManager* sm = SceneManager::Instance()) {
    sm->HideSplash();
    sm->HideLoading();
  }
  // Init comes before Play because PlayState's Enter reads the new level's field to choose the
  // music.
  owner_->Init();
  // Nothing to collect here: resources are shared pointers that go when their last user goes.
  // A set-up that already ended the attempt (a squad with no unit is lost at once) stays lost.
  if (owner_->gameEnded) return;
  owner_->Play();
}

// ---- PlayState ---------------------------------------------------------------------------------

void PlayState::Enter() {
  if (Ads* ads = Ads::Instance()) ads->SetInterstitialAllowed(false);
  if (SoundManager* sound = SoundManager::Instance()) {
    if (BossField(owner_)) {
      sound->PlayMusic3();
    } else {
      sound->StopAllMusic();
      sound->PlayMusic1();
    }
  }
  const Preference* pref = Preference::Instance();
  const bool sfxOn = pref != nullptr && pref->SfxOn();
  engine::AudioSystem* audio = engine::AudioSystem::Current();
  // No audio system counts as muted, so "sound_play_on" needs both the preference switched on and
  // a device that is heard.
  const bool muted = audio == nullptr || audio->DeviceMuted();
  LogEvent(!sfxOn || muted ? "sound_play_off" : "sound_play_on");
}

void PlayState::Exit() {
  if (Ads* ads = Ads::Instance()) ads->SetInterstitialAllowed(true);
}

void PlayState::Execute() {
  Level* level = owner_->Level();
  if (Field* field = level != nullptr ? level->Field() : nullptr) field->DoFrame();
}

// ---- WinState ----------------------------------------------------------------------------------

void WinState::Enter() {
  StopLevelMusic();
  Profile* profile = Profile::Instance();
  if (profile != nullptr) profile->SetPlayCount(TavikUtils::AddSaturated(profile->PlayCount(), 1));
  if (LevelHooks::resetLoseReviveCount) LevelHooks::resetLoseReviveCount();
  if (BabyGroup* group = BabyGroup::Instance()) group->GameEnd();
  if (profile != nullptr) {
    profile->SetFailSceneAppearCount(0);
    profile->SetFailSceneReviveCount(0);
    profile->SetFailSceneReviveByAdsCount(0);
    profile->SetFailSceneReviveByGemCount(0);
  }
  // The profile already stands on the next level at this point: with Level() at 8 the event names
  // level 7.
  const std::string won = std::to_string((profile != nullptr ? profile->Level() : 1) - 1);
  Level* level = owner_->Level();
  const bool allRunes = level != nullptr && level->NumberPowerUp == 0;
  LogEvent(allRunes ? "level_" + won + "_pickallrune_true" : "level_" + won + "_false");
  const bool skills = Config::ShowSkillEveryReplay || Config::ShowSkillOneTime;
  // The hook runs only when a skill switch is on and the hook is set; the reward screen opens here
  // unless the hook reports that it showed something itself.
  const bool rewardSkillShown = skills && LevelHooks::requestShowRewardSkill && LevelHooks::requestShowRewardSkill();
  if (!rewardSkillShown) owner_->ShowRewardUI();
  Gameplay::StartPlayTime = owner_->world().time().realtimeSinceStartup();
  // FailCountByLevel survives a win that followed a loss and is cleared by a win with no loss
  // since the previous one, so DieCount must be tested before it is zeroed.
  if (Gameplay::DieCount < 1) Gameplay::FailCountByLevel = 0;
  Gameplay::DieCount = 0;
}

// ---- LoseState ---------------------------------------------------------------------------------

void LoseState::Enter() {
  SceneManager* sm = SceneManager::Instance();
  if (sm != nullptr) sm->ClosePopup();
  StopLevelMusic();
  // One reading serves both the logged time and the new start, so no time is lost between the two
  // spans.
  const float now = owner_->world().time().realtimeSinceStartup();
  GameEventController* events = GameEventController::Instance();
  if (events != nullptr) {
    events->LogEventPlayingTime(now - Gameplay::StartPlayTime);
    events->LoseLevelTime(owner_->LevelPlayTime());
  }
  Gameplay::StartPlayTime = now;
  if (Profile* profile = Profile::Instance()) profile->SetPlayCount(TavikUtils::AddSaturated(profile->PlayCount(), 1));
  // The popup is chosen when the delay ends, from the switches and revive count of that moment.
  owner_->DelayRealtime(1.5f, [] {
    if (SceneManager* m = SceneManager::Instance()) m->OpenPopup(static_cast<SceneID>(Gameplay::ChooseLosePopup()));
  });
  // Only the first loss since DieCount was last zero counts as a failure: three losses in a row
  // give a FailCountByLevel of 1 and a DieCount of 3.
  if (Gameplay::DieCount == 0) ++Gameplay::FailCountByLevel;
  ++Gameplay::DieCount;
  if (events != nullptr) events->LogEventFailCountByLevel(Gameplay::FailCountByLevel);
}

}  // namespace Tavik
