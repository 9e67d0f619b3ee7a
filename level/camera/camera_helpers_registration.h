#pragma once
// Registers the home overlay, the exit popup and the camera rendering helpers with a content
// registry (Home, UIExit, GradientBackground, ShadowCaster, SimpleShadowCaster, ShockWave,
// CameraBillboard), and points the level road's Home.show hook at Home::show.
namespace engine {
class Registry;
}

namespace Tavik {
void RegisterHomeAndCameraHelpers(engine::Registry& registry);
}  // namespace Tavik
