/*
 * Binds type names to the C++ types of the grass, the cutting shapes and the effects in a content
 * registry.
 */
#include "level/field/grass_registration.h"

#include "level/effects/fade_loop.h"
#include "level/effects/fx_controller.h"
#include "level/effects/rotate.h"
#include "level/effects/small_behaviours.h"
#include "level/effects/trigger_event.h"
#include "level/field/base_carve.h"
#include "level/field/carve.h"
#include "level/field/grass_renderer.h"
#include "level/field/grass_skin.h"
#include "level/field/grass_walkable.h"
#include "level/field/lake.h"
#include "platform/data/registry.h"

namespace Tavik {

// The templates are instantiated here with the real types, so a new entry also needs its header
// included above. The strings are separate from the C++ names: renaming a class leaves content
// untouched, while changing a string breaks assets that name the type, such as a "GrassSkin" data
// asset.
void RegisterGrassComponents(engine::Registry& r) {
  r.AddDataAsset<GrassSkin>("GrassSkin");
  // The one entry whose string differs from its type: GrassNoiseData is the content form of the
  // table, and the plain name GrassNoise belongs to the class with the compiled-in copy.
  r.AddDataAsset<GrassNoiseData>("GrassNoise");
  r.AddComponent<GrassRenderer>("GrassRenderer");
  r.AddComponent<GrassWalkable>("GrassWalkable");
  r.AddComponent<CircleCarve>("CircleCarve");
  r.AddComponent<RectangleCarve>("RectangleCarve");
  r.AddComponent<Lake>("Lake");
  r.AddComponent<Carve>("Carve");
  r.AddComponent<CarvePoly>("CarvePoly");
  r.AddComponent<FxController>("FxController");
  r.AddComponent<Rotate>("Rotate");
  r.AddComponent<RotateX>("RotateX");
  r.AddComponent<RotateBehavior>("RotateBehavior");
  r.AddComponent<TikTokBehavior>("TikTokBehavior");
  r.AddComponent<PositionAnimationCurve>("PositionAnimationCurve");
  r.AddComponent<ChildFixRotate>("ChildFixRotate");
  r.AddComponent<StarrySky>("StarrySky");
  r.AddComponent<VatCan>("VatCan");
  r.AddComponent<ThrowEvent>("ThrowEvent");
  r.AddComponent<TriggerComponent>("TriggerComponent");
  r.AddComponent<TriggerDetect>("TriggerDetect");
  r.AddComponent<TimeDestroy>("TimeDestroy");
  r.AddComponent<SelfDestruct>("SelfDestruct");
  r.AddComponent<ItemController>("ItemController");
  r.AddComponent<FadeLoop>("FadeLoop");
  r.AddComponent<ColorFade>("ColorFade");
  r.AddComponent<FlickeringLight>("FlickeringLight");
}

}  // namespace Tavik
