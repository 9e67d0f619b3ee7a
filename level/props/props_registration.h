#pragma once
// Registers the level props' component types and the material resource type with a content
// registry: Latch, Door, CardDoor, AutoDoor2, InteractOpenClose, AnimatorPoseDriver, ForceDoor,
// FixPhysicDoor, GlassWall, GlassWall02, BreakGlass, Prison, GrassMachine,
// GrassMachineCollision, Wheel, Switcher, Vents, Teleport, TeleportIn, Portal, MovePath,
// SpikeTrap, SpikeDamage, GasBomb, TriggerGasBomb, HitEnemyCollider, DamageBoom, Shatter,
// FragmentExplosion, ShatterFixColor, Obstacle, BabyKick, ForceScale, Crane, Propeller; data
// "PropMaterial".
namespace engine {
class Registry;
}

namespace Tavik {
void RegisterPropComponents(engine::Registry& registry);
}  // namespace Tavik
