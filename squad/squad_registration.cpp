/*
 * Fills the registry with the names under which content finds the squad's components, together
 * with one data asset type and the run behaviour. Each name is a literal next to its type, and the
 * string is what content has to match: a class can be renamed freely as long as its string stays.
 * The squad's own types are added without a check, while those another module may also register go
 * through AddOnce, which looks the name up first.
 */
#include "squad/squad_registration.h"

#include "level/effects/fade_loop.h"
#include "level/effects/rotate.h"
#include "platform/anim/animator.h"
#include "platform/data/registry.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderers.h"
#include "platform/ui/ui.h"
#include "squad/cage/jump_direction.h"
#include "squad/cage/white_babies.h"
#include "squad/combat/dead_body.h"
#include "squad/combat/dead_fx.h"
#include "squad/combat/ragdoll_part.h"
#include "squad/group/baby_group.h"
#include "squad/input/joystick.h"
#include "squad/runes/gem_rune.h"
#include "squad/runes/powerup_manager.h"
#include "squad/runes/rune_group.h"
#include "squad/runes/rune_kinds.h"
#include "squad/skills/reward_skill.h"
#include "squad/skins/character_model.h"
#include "squad/skins/primitive_shape.h"
#include "squad/skins/skin_controller.h"
#include "squad/skins/skin_texture.h"
#include "squad/skins/skins_fx.h"
#include "squad/units/animator_setup.h"
#include "squad/units/baby.h"
#include "squad/units/baby_antenna.h"
#include "squad/units/shoe_controller.h"
#include "squad/units/baby_attack_collider.h"
#include "squad/units/gameplay_data.h"
#include "squad/units/run_behaviour.h"
#include "squad/weapons/preview_weapon.h"
#include "squad/weapons/weapon.h"
#include "squad/weapons/weapon_controller.h"
#include "squad/weapons/weapon_ui_controller.h"

namespace Tavik {

namespace {
// The check goes by name, not by type: whoever registers a name first keeps it. If "Animator" is
// already known, FindComponent returns non-null and AddComponent isn't reached.
template <class T>
void AddOnce(engine::Registry& r, const char* name) {
  if (r.FindComponent(name) == nullptr) r.AddComponent<T>(name);
}
}  // namespace

void RegisterSquadComponents(engine::Registry& r) {
  // Takes no registry. AnimatorSetup calls it again each time it has a controller to set, so it
  // has to stand repeated calls.
  RegisterRunBehaviour();
  // Plain data rather than a component, hence the different call; LoadSkinTexture reads it back
  // through LoadData<SkinTexture>.
  r.AddDataAsset<SkinTexture>("SkinTexture");
  r.AddComponent<DeadBody>("DeadBody");
  r.AddComponent<DeadFx>("DeadFx");
  r.AddComponent<RagdollPart>("RagdollPart");
  r.AddComponent<PrimitiveShape>("PrimitiveShape");
  r.AddComponent<CharacterModel>("CharacterModel");
  r.AddComponent<SkinMoreItem>("SkinMoreItem");
  r.AddComponent<SkinController>("SkinController");
  // The leading :: picks a type from the global namespace. The registered string carries no
  // qualifier, so content names these types like the others.
  r.AddComponent<::SkinsFx>("SkinsFx");
  r.AddComponent<Baby>("Baby");
  r.AddComponent<BabyAttackCollider>("BabyAttackCollider");
  // Passes the registry on; the names added there don't appear in this list.
  RewardSkills::Register(r);
  r.AddComponent<ShoeController>("ShoeController");
  r.AddComponent<BabyAntenna>("BabyAntenna");
  r.AddComponent<PowerupManager>("PowerupManager");
  r.AddComponent<AddBabyRune>("AddBabyRune");
  r.AddComponent<BombRune>("BombRune");
  r.AddComponent<CoinRune>("CoinRune");
  r.AddComponent<GunRune>("GunRune");
  r.AddComponent<GiantRune>("GiantRune");
  r.AddComponent<FreezeRune>("FreezeRune");
  r.AddComponent<InvisibleRune>("InvisibleRune");
  r.AddComponent<SpeedupRune>("SpeedupRune");
  r.AddComponent<GrassMachineRune>("GrassMachineRune");
  r.AddComponent<RuneGroup>("RuneGroup");
  r.AddComponent<::RuneLink>("RuneLink");
  r.AddComponent<GemRune>("GemRune");
  r.AddComponent<::JumpDirection>("JumpDirection");
  r.AddComponent<::WhiteBabies>("WhiteBabies");
  r.AddComponent<::RescureEventTrigger>("RescureEventTrigger");
  r.AddComponent<AnimatorSetup>("AnimatorSetup");
  r.AddComponent<GameplayData>("GameplayData");
  // Runs once per call of this function, not once per GameplayData component.
  GameplayData::LinkProfile();  // Profile.ChangeSkin / ChangeWeapon reload the scene's definitions
  r.AddComponent<BabyGroup>("BabyGroup");
  r.AddComponent<::Joystick>("Joystick");
  r.AddComponent<::FloatingJoystick>("FloatingJoystick");
  r.AddComponent<::FixedJoystick>("FixedJoystick");
  r.AddComponent<WeaponController>("WeaponController");
  r.AddComponent<WeaponUIController>("WeaponUIController");
  r.AddComponent<::PreviewWeapon>("PreviewWeapon");
  r.AddComponent<::PreviewWeaponHolder>("PreviewWeaponHolder");
  r.AddComponent<MeleeWeapon>("MeleeWeapon");
  r.AddComponent<DragonKickWeapon>("DragonKickWeapon");
  r.AddComponent<RangeWeapon>("RangeWeapon");
  r.AddComponent<Shuriken>("Shuriken");
  r.AddComponent<BoomerangWeapon>("BoomerangWeapon");
  r.AddComponent<ElectricGunWeapon>("ElectricGunWeapon");
  r.AddComponent<GunWeapon>("GunWeapon");
  r.AddComponent<PistolGun>("PistolGun");
  r.AddComponent<LaserGun>("LaserGun");
  r.AddComponent<MachineGun>("MachineGun");
  r.AddComponent<BombWeapon>("BombWeapon");
  // The check only looks back: it finds names added before this point, and can't stop a plain
  // AddComponent of the same name that runs later.
  AddOnce<::FadeLoop>(r, "FadeLoop");  // the unit's footwear and the mower blink
  AddOnce<::Rotate>(r, "Rotate");      // the runes' spinning icons
  AddOnce<engine::Animator>(r, "Animator");
  AddOnce<engine::CapsuleCollider>(r, "CapsuleCollider");
  AddOnce<engine::SphereCollider>(r, "SphereCollider");
  AddOnce<engine::BoxCollider>(r, "BoxCollider");
}

}  // namespace Tavik
