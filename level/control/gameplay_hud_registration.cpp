#include "level/control/gameplay_hud_registration.h"

#include "level/control/kill_streak.h"
#include "level/control/text_fx_controller.h"
#include "level/control/tutorial_trigger.h"
#include "platform/data/registry.h"

namespace Tavik {

void RegisterGameplayHud(engine::Registry& r) {
  r.AddComponent<::KillStreak>("KillStreak");
  r.AddComponent<TextFxController>("TextFxController");
  r.AddComponent<TutorialTrigger>("TutorialTrigger");
  r.AddComponent<::TextFade>("TextFade");
}

}  // namespace Tavik
