/*
 * Makes this group of components available by name to the registry and connects one level hook to
 * the home overlay.
 */
#include "level/camera/camera_helpers_registration.h"

#include "level/camera/camera_billboard.h"
#include "level/camera/gradient_background.h"
#include "level/camera/shadow_caster.h"
#include "level/camera/shock_wave.h"
#include "level/control/home.h"
#include "level/control/level_hooks.h"
#include "level/control/ui_exit.h"
#include "framework/screens/popup_animation.h"
#include "platform/anim/animator.h"
#include "platform/data/registry.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"

namespace Tavik {

void RegisterHomeAndCameraHelpers(engine::Registry& r) {
  r.AddComponent<Home>("Home");
  r.AddComponent<UIExit>("UIExit");
  r.AddComponent<GradientBackground>("GradientBackground");
  // The leading :: names classes that live outside Tavik.
  r.AddComponent<::ShadowCaster>("ShadowCaster");
  r.AddComponent<::SimpleShadowCaster>("SimpleShadowCaster");
  r.AddComponent<::ShockWave>("ShockWave");
  r.AddComponent<CameraBillboard>("CameraBillboard");
  // The hook is shared by the whole program, not held per registry; registering again just stores
  // an equivalent function.
  LevelHooks::setHomeShow = [](bool value) { Home::show = value; };
}

}  // namespace Tavik
