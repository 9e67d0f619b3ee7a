/*
 * Binds the type names written in content to the enemy classes, so that a scene or level can
 * create them by string. The registry gets the components and one data asset, while the methods
 * callable by name go into a separate table, engine::Methods, keyed by the same type name.
 */
#include "enemies/enemy_registration.h"

#include "enemies/boss/boss.h"
#include "enemies/guards/guard_colors.h"
#include "enemies/guards/gun_red_man.h"
#include "enemies/guards/red_man.h"
#include "enemies/hazards/hazard_counters.h"
#include "enemies/projectiles/boom.h"
#include "enemies/projectiles/bullet.h"
#include "enemies/projectiles/cannon_damage.h"
#include "enemies/projectiles/slow_shell.h"
#include "enemies/vision/arc_view.h"
#include "enemies/vision/nav_helpers.h"
#include "enemies/vision/state_behavior.h"
#include "level/field/game_path.h"
#include "platform/anim/animator.h"
#include "platform/core/message.h"
#include "platform/data/registry.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderers.h"
#include "squad/combat/dead_body.h"

namespace Tavik {

// Each string is the name content uses, so renaming a class is free but changing its string breaks
// the content that names it. A new enemy component needs its line here before content can use it.
void RegisterEnemyComponents(engine::Registry& r) {
  RegisterStateBehavior();
  r.AddDataAsset<SectorMaterial>("SectorMaterial");
  r.AddComponent<::ArcView>("ArcView");
  r.AddComponent<::ConeView>("ConeView");
  r.AddComponent<::AgentForward>("AgentForward");
  r.AddComponent<::AgentDebug>("AgentDebug");
  r.AddComponent<RedMan>("RedMan");
  r.AddComponent<GunRedMan>("GunRedMan");
  r.AddComponent<::SetRedmanColor>("SetRedmanColor");
  r.AddComponent<::SetDeadColor>("SetDeadColor");
  r.AddComponent<::SetFloatingReman>("SetFloatingReman");
  r.AddComponent<Bullet>("Bullet");
  r.AddComponent<Boom>("Boom");
  r.AddComponent<RadialFill>("RadialFill");
  r.AddComponent<CannonDamage>("CannonDamage");
  r.AddComponent<SlowBullet>("SlowBullet");
  r.AddComponent<::SlowArea>("SlowArea");
  // What animation events and action lists may call by name.
  engine::Methods::For<::AgentForward>("AgentForward").Add("UpdateRotate", &::AgentForward::UpdateRotate);
  // The method is entered once for each guard type, because the table is keyed by type name: an
  // entry for RedMan alone would not answer for a GunRedMan.
  engine::Methods::For<RedMan>("RedMan").Add("SlowMoveSpeed", &RedMan::SlowMoveSpeed);
  engine::Methods::For<GunRedMan>("GunRedMan").Add("SlowMoveSpeed", &GunRedMan::SlowMoveSpeed);
  engine::Methods::For<::SetRedmanColor>("SetRedmanColor").Add("UpdateColor", &::SetRedmanColor::UpdateColor);
  r.AddComponent<Boss>("Boss");
  r.AddComponent<::Suicideman>("Suicideman");
  r.AddComponent<Cannon>("Cannon");
  r.AddComponent<UFOShip>("UFOShip");
}

}  // namespace Tavik
