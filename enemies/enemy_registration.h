#pragma once
// Registers the enemy component types that level content names so far: RedMan, GunRedMan,
// Boss, Suicideman, Cannon, UFOShip.
namespace engine {
class Registry;
}

namespace Tavik {
void RegisterEnemyComponents(engine::Registry& registry);
}  // namespace Tavik
