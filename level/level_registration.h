#pragma once
// Registers the level spine's component types with a content registry: Gameplay, GameplayScene,
// TapToPlay, StarController, WinCollision, Level, Field, Ship, Finish, GroundTile,
// GroundWalkableSizeController, GamePath, NavElement, BusStar, CameraController, Key,
// CollectCoinEffect.
namespace engine {
class Registry;
}

namespace Tavik {
void RegisterLevelComponents(engine::Registry& registry);
}  // namespace Tavik
