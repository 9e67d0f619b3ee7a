/*
 * Names the engine's layers, then fills the registry it is given with the framework's component
 * and data asset types. It keeps no state of its own.
 */
#include "framework/core/register_core_types.h"

#include "framework/core/game_configs.h"
#include "framework/core/layers.h"
#include "framework/screens/popup_animation.h"
#include "framework/screens/scene_base.h"
#include "framework/screens/scene_manager.h"
#include "framework/screens/scene_shield.h"
#include "platform/data/registry.h"

namespace Tavik {

void RegisterFrameworkCoreTypes(engine::Registry& r) {
  RegisterLayerNames();
  // The registered name is a string apart from the template argument, so renaming a C++ class does
  // not change the name it is registered under.
  r.AddComponent<SceneManager>("SceneManager");
  r.AddComponent<Scene>("Scene");
  r.AddComponent<Popup>("Popup");
  r.AddComponent<PopupAnimation>("PopupAnimation");
  r.AddComponent<PopupFlyingAnimation>("PopupFlyingAnimation");
  r.AddComponent<PopupPoppingAnimation>("PopupPoppingAnimation");
  r.AddComponent<SceneShield>("SceneShield");
  r.AddComponent<LoadingShield>("LoadingShield");
  r.AddComponent<LayerSet>("LayerSet");
  r.AddDataAsset<GameConfig>("GameConfig");
  r.AddDataAsset<CameraConfig>("CameraConfig");
  r.AddDataAsset<FloatData>("FloatData");
}

}  // namespace Tavik
