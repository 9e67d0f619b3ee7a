#pragma once
// Registers the framework core's content types: the screen manager, screen base classes, popup
// animations, shields, LayerSet, and the data assets GameConfig, CameraConfig and FloatData; and
// names the engine's layers after the game's table (RegisterLayerNames), so content read after it
// can name layers. Call once at start-up with the content registry (the app's
// RegisterAllComponents list).
namespace engine {
class Registry;
}

namespace Tavik {
void RegisterFrameworkCoreTypes(engine::Registry& registry);
}
