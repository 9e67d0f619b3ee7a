/*
 * Decides whether an attempt is won or lost from events that babies raise while this component is
 * enabled. A finish with no active baby left goes through FinishWin, which updates the profile and
 * earnings at once and calls Win after a delay. A death can lead to Lose.
 */
#include "framework/core/tavik_utils.h"
#include "level/control/star_controller.h"

#include "framework/audio/sound_manager.h"
#include "framework/config/config.h"
#include "framework/profile/profile.h"
#include "framework/screens/scene_manager.h"
#include "level/control/gameplay.h"
#include "level/control/home.h"
#include "level/control/level_hooks.h"
#include "level/field/ship.h"
#include "platform/core/game_object.h"
#include "squad/group/baby_group.h"
#include "squad/units/baby.h"

namespace Tavik {

namespace {

// Switch values read through functions so the ReviveEnabled path is compiled and reachable.
bool ReviveEnabled() { return Config::ReviveEnabled; }

// The home overlay's show flag (through the hook when one is set, so the overlay sees it).
void SetHomeShow(bool value) {
  if (LevelHooks::setHomeShow) LevelHooks::setHomeShow(value);
  else Home::show = value;
}

void PlayShip02() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX("ship02", 1.0f);
}

}  // namespace

void StarController::OnEnable() {
  finishSub_ = Baby::OnFinish.Subscribe([this](Baby& b) { HandleFinish(&b); });
  deadSub_ = Baby::OnBlueBabyDead.Subscribe([this](Baby& b) { HandleBabyDead(&b); });
}

void StarController::OnDisable() {
  finishSub_.Reset();
  deadSub_.Reset();
}

void StarController::HandleFinish(Baby*) {
  ++saveAmount_;
  BabyGroup* group = BabyGroup::Instance();
  if (group != nullptr) {
    // An active baby in the group postpones the win, so the finishing one has to be inactive by
    // now. Without a group the first finish wins.
    for (Baby* b : group->Babies())
      if (b != nullptr && b->gameObject().activeInHierarchy()) return;
  }
  FinishWin();
}

void StarController::FinishWin() {
  Gameplay* gp = Gameplay::Instance();
  // Once per attempt; a finished attempt (a loss already shown) is not won afterwards.
  if (finishWin_ || gp == nullptr || gp->gameEnded) return;
  finishWin_ = true;
  gp->MarkFinishWin();
  if (BabyGroup* group = BabyGroup::Instance()) group->GameEnd();
  if (::Ship* ship = gp->Ship()) ship->Fly();
  // Raised before the overlay opens below, because its dots are drawn from the profile level.
  if (Profile* profile = Profile::Instance()) profile->SetLevel(TavikUtils::AddSaturated(profile->Level(), 1));
  gp->CreditEarnings();
  if (!ReviveEnabled()) {
    // The callback looks Gameplay up again, as the instance may be gone after the delay.
    gp->DelayRealtime(1.0f, [] {
      PlayShip02();
      if (Gameplay* now = Gameplay::Instance()) now->Win();
    });
  } else {
    // Has to precede OpenScene: Home reads the flag when enabled and would otherwise show the
    // pre-level display.
    SetHomeShow(false);
    if (SceneManager* sm = SceneManager::Instance()) sm->OpenScene(SceneID::Home, {}, SceneOpenType::Additive);
    gp->DelayRealtime(3.0f, [] {
      SetHomeShow(true);
      if (Gameplay* now = Gameplay::Instance()) now->Win();
    });
    gp->DelayRealtime(1.0f, [] { PlayShip02(); });
  }
}

void StarController::HandleBabyDead(Baby*) {
  Gameplay* gp = Gameplay::Instance();
  if (gp == nullptr) return;
  BabyGroup* group = BabyGroup::Instance();
  const int standing = group != nullptr ? group->ActionBabyCount() : 0;
  const bool imposter = group != nullptr && group->miniImposterActived;
  // A missing group counts as nobody standing, so a death then loses unless WinLevel is set.
  if (standing == 0 && !imposter && !gp->WinLevel) gp->Lose();
}

}  // namespace Tavik
