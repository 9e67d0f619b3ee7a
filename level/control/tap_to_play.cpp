/*
 * Polls for the qualifying touch and hands the screen from the home overlay to the running
 * attempt. The subscription sets the flag that the update checks.
 */
#include "level/control/tap_to_play.h"

#include "framework/device/utils.h"
#include "framework/screens/scene_manager.h"
#include "level/control/gameplay.h"
#include "level/control/home.h"
#include "level/field/field.h"
#include "level/field/level.h"
#include "platform/core/game_object.h"
#include "squad/group/baby_group.h"
#include "squad/input/joystick.h"

namespace Tavik {

void TapToPlay::OnCreate() {
  shownSub_ = Home::OnShownForPlay.Subscribe([this] { Arm(); });
}

void TapToPlay::OnUpdate() {
  if (fired_ || !armed_ || !Utils::NonUITapped()) return;
  // Set before the hand-over, so that no later update can start the attempt a second time.
  fired_ = true;
  gameObject().SetActive(false);
  SetEnabled(false);
  if (SceneManager* sm = SceneManager::Instance()) sm->CloseScene(SceneID::Home);
  Gameplay* gp = Gameplay::Instance();
  if (gp == nullptr) return;
  gp->LevelStart();
  if (Level* level = gp->Level())
    if (Field* field = level->Field()) field->DoFrame();
  if (BabyGroup* group = BabyGroup::Instance())
    if (::Joystick* joystick = group->Joystick()) joystick->DoFrame();
}

}  // namespace Tavik
