#pragma once
// Registers the enemy component types content names: the guards (RedMan, GunRedMan) and their
// colouring (SetRedmanColor, SetDeadColor, SetFloatingReman), the vision sector and its helpers
// (ArcView, ConeView, AgentForward, AgentDebug; the animator behaviour StateBehavior; the data
// asset SectorMaterial), the enemy projectiles (Bullet, Boom, RadialFill, CannonDamage,
// SlowBullet, SlowArea), Boss, Suicideman, Cannon, UFOShip.
namespace engine {
class Registry;
}

namespace Tavik {
void RegisterEnemyComponents(engine::Registry& registry);
}  // namespace Tavik
