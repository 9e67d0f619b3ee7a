/*
 * Ties each level prop type to the text name that content uses for it, one registry call per type,
 * and keeps no state of its own.
 */
#include "level/props/props_registration.h"

#include "level/props/baby_kick.h"
#include "level/props/crane.h"
#include "level/props/door.h"
#include "level/props/gas_bomb.h"
#include "level/props/glass_wall.h"
#include "level/props/grass_machine.h"
#include "level/props/latch.h"
#include "level/props/move_path.h"
#include "level/props/obstacle.h"
#include "level/props/physics_door.h"
#include "level/props/prison.h"
#include "level/props/proximity_door.h"
#include "level/props/shatter.h"
#include "level/props/spike_trap.h"
#include "level/props/teleport.h"
#include "level/props/vents.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/data/registry.h"
#include "platform/nav/nav_mesh_modifier.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderers.h"

namespace Tavik {

// The name is spelled out apart from the C++ type, so renaming a class leaves its content name
// alone, while changing the string breaks content that still uses the old one. A leading :: picks
// the type from the global namespace; a name without it is looked up in Tavik first, where
// AnimatorPoseDriver and ShatterFixColor are declared.
void RegisterPropComponents(engine::Registry& r) {
  // Doors, latches, glass walls and the prison.
  r.AddComponent<::Latch>("Latch");
  r.AddComponent<::Door>("Door");
  r.AddComponent<CardDoor>("CardDoor");
  r.AddComponent<::AutoDoor2>("AutoDoor2");
  r.AddComponent<::InteractOpenClose>("InteractOpenClose");
  // Often a partner for InteractOpenClose, which only writes the animator's "Blend" value: this
  // type reads a parameter of that name by default and turns it into a pose.
  r.AddComponent<AnimatorPoseDriver>("AnimatorPoseDriver");
  r.AddComponent<::ForceDoor>("ForceDoor");
  r.AddComponent<::FixPhysicDoor>("FixPhysicDoor");
  r.AddComponent<GlassWall>("GlassWall");
  r.AddComponent<GlassWall02>("GlassWall02");
  r.AddComponent<::BreakGlass>("BreakGlass");
  r.AddComponent<::Prison>("Prison");
  // The mowing machine and the squad's traversals.
  r.AddComponent<::GrassMachine>("GrassMachine");
  r.AddComponent<GrassMachineCollision>("GrassMachineCollision");
  r.AddComponent<::Wheel>("Wheel");
  r.AddComponent<Switcher>("Switcher");
  r.AddComponent<::Vents>("Vents");
  r.AddComponent<::Teleport>("Teleport");
  r.AddComponent<TeleportIn>("TeleportIn");
  r.AddComponent<Portal>("Portal");
  r.AddComponent<::MovePath>("MovePath");
  // Hazards, breakables and blasts.
  r.AddComponent<::SpikeTrap>("SpikeTrap");
  // Has its own entry because SpikeTrap only moves the spike and does no damage itself.
  r.AddComponent<::SpikeDamage>("SpikeDamage");
  r.AddComponent<::GasBomb>("GasBomb");
  r.AddComponent<::TriggerGasBomb>("TriggerGasBomb");
  r.AddComponent<::HitEnemyCollider>("HitEnemyCollider");
  r.AddComponent<DamageBoom>("DamageBoom");
  // This type and FragmentExplosion share the base PieceBurst, which has no entry: its Impulse is
  // pure virtual, so it cannot be instantiated.
  r.AddComponent<::Shatter>("Shatter");
  r.AddComponent<::FragmentExplosion>("FragmentExplosion");
  r.AddComponent<ShatterFixColor>("ShatterFixColor");
  r.AddComponent<Obstacle>("Obstacle");
  // A data asset, not a component, hence the different call.
  r.AddDataAsset<PropMaterial>("PropMaterial");
  r.AddComponent<::BabyKick>("BabyKick");
  r.AddComponent<ForceScale>("ForceScale");
  r.AddComponent<::Crane>("Crane");
  r.AddComponent<::Propeller>("Propeller");
}

}  // namespace Tavik
