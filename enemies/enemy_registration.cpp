#include "enemies/enemy_registration.h"

#include "enemies/boss/boss.h"
#include "enemies/guards/gun_red_man.h"
#include "enemies/guards/red_man.h"
#include "enemies/hazards/hazard_counters.h"
#include "platform/data/registry.h"

namespace Tavik {

void RegisterEnemyComponents(engine::Registry& r) {
  r.AddComponent<RedMan>("RedMan");
  r.AddComponent<GunRedMan>("GunRedMan");
  r.AddComponent<Boss>("Boss");
  r.AddComponent<::Suicideman>("Suicideman");
  r.AddComponent<Cannon>("Cannon");
  r.AddComponent<UFOShip>("UFOShip");
}

}  // namespace Tavik
