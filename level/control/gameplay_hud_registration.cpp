/*
 * Makes the HUD component types creatable by name and gives the controller the material it later
 * switches. The component and the controller share one material object, so a change made through
 * either shows in both.
 */
#include "level/control/gameplay_hud_registration.h"

#include "level/control/gameplay.h"
#include "level/control/kill_streak.h"
#include "level/control/text_fx_controller.h"
#include "level/control/tutorial_trigger.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/registry.h"
#include "platform/render/material.h"

namespace Tavik {

void HiddenUnitMaterial::OnCreate() {
  Gameplay* gameplay = gameObject().GetComponent<Gameplay>();
  if (gameplay == nullptr) {
    engine::Log::Error("HiddenUnitMaterial on " + gameObject().name() + ": no Gameplay on this object; nothing to draw with");
    return;
  }
  // The fields shader and color are read only here, so changing them after creation leaves the
  // material as it is.
  material_ = engine::Material::Create(shader);
  material_->SetColor("_Color", color);
  material_->SetFloat("_show", 0.0f);
  gameplay->babyHidenMaterial = material_;
}

void RegisterGameplayHud(engine::Registry& r) {
  r.AddComponent<::KillStreak>("KillStreak");
  r.AddComponent<TextFxController>("TextFxController");
  r.AddComponent<TutorialTrigger>("TutorialTrigger");
  r.AddComponent<::TextFade>("TextFade");
  r.AddComponent<HiddenUnitMaterial>("HiddenUnitMaterial");
}

}  // namespace Tavik
