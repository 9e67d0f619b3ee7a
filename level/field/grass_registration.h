#pragma once
// Registers the grass field's, the cutting shapes' and the effects' types with a content
// registry: data assets GrassSkin and GrassNoise; components GrassRenderer, GrassWalkable,
// CircleCarve, RectangleCarve, Lake, Carve, CarvePoly, FxController and the small behaviours
// (Rotate, RotateX, RotateBehavior, TikTokBehavior, PositionAnimationCurve, ChildFixRotate,
// StarrySky, VatCan, ThrowEvent, TriggerComponent, TriggerDetect, TimeDestroy, SelfDestruct,
// ItemController, FadeLoop, ColorFade, FlickeringLight).
#include <vector>

namespace engine {
class Registry;
}

namespace Tavik {

// The noise table as content ("Grass/GrassNoise"): 4096 values, column + 64 x row.
struct GrassNoiseData {
  std::vector<float> x;
  template <class V>
  void Describe(V& v) {
    v("x", x);
  }
};

void RegisterGrassComponents(engine::Registry& registry);

}  // namespace Tavik
