/*
 * Ties the type names used in content to the component classes that implement them, all in one
 * call on the given registry. It also brings in the gameplay scene's methods and the debug tools,
 * and ends with a collider that is added only when its name is still free.
 */
#include "level/level_registration.h"

#include "level/camera/camera_controller.h"
#include "level/control/gameplay.h"
#include "level/control/gameplay_scene.h"
#include "level/control/star_controller.h"
#include "level/control/tap_to_play.h"
#include "level/control/win_collision.h"
#include "level/debug/dev_tools.h"
#include "level/field/bus_star.h"
#include "level/field/field.h"
#include "level/field/finish.h"
#include "level/field/game_path.h"
#include "level/field/ground_tile.h"
#include "level/field/ground_walkable_size_controller.h"
#include "level/field/level.h"
#include "level/field/nav_element.h"
#include "level/field/ship.h"
#include "level/pickups/collect_coin_effect.h"
#include "level/props/key.h"
#include "platform/anim/animator.h"
#include "platform/data/registry.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"

namespace Tavik {

// The closing BoxCollider lookup sees only what the registry holds at that moment, so an earlier
// registration stays in place. The other names here are added without such a lookup.
void RegisterLevelComponents(engine::Registry& r) {
  r.AddComponent<Gameplay>("Gameplay");
  r.AddComponent<GameplayScene>("GameplayScene");
  r.AddComponent<TapToPlay>("TapToPlay");
  r.AddComponent<StarController>("StarController");
  r.AddComponent<WinCollision>("WinCollision");
  r.AddComponent<Level>("Level");
  r.AddComponent<Field>("Field");
  // The string is the name content refers to, so changing it cuts off templates that use it, while
  // the C++ class can be renamed freely. The leading :: selects the class from the global
  // namespace.
  r.AddComponent<::Ship>("Ship");
  r.AddComponent<::Finish>("Finish");
  r.AddComponent<::GroundTile>("GroundTile");
  r.AddComponent<::GroundWalkableSizeController>("GroundWalkableSizeController");
  r.AddComponent<GamePath>("GamePath");
  // This type has no fields, so its presence on an object is all the information it carries.
  r.AddComponent<NavElement>("NavElement");
  r.AddComponent<BusStar>("BusStar");
  r.AddComponent<CameraController>("CameraController");
  r.AddComponent<Key>("Key");
  r.AddComponent<::CollectCoinEffect>("CollectCoinEffect");
  RegisterGameplaySceneMethods();  // the debug controls' buttons
  RegisterDebugTools(r);           // the makers' tools (level/debug)
  // The ground strip's collider, for registries without the physics components.
  if (r.FindComponent("BoxCollider") == nullptr) r.AddComponent<engine::BoxCollider>("BoxCollider");
}

}  // namespace Tavik
