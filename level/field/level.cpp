/*
 * Gathers a level's counts and lists once at creation and answers questions from them while the
 * level runs. CountLevel searches under the root for runes, key, lakes, guards and units, and the
 * whole world for tagged enemies, then derives the totals. RemoveEnemy later takes entries out of
 * the enemy list, and OnDestroy ends the subscription to guard deaths.
 */
#include "level/field/level.h"

#include <algorithm>

#include "enemies/boss/boss.h"
#include "enemies/guards/gun_red_man.h"
#include "enemies/guards/red_man.h"
#include "enemies/hazards/hazard_counters.h"
#include "level/control/gameplay.h"
#include "level/control/star_controller.h"
#include "level/field/field.h"
#include "level/field/lake.h"
#include "level/props/key.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "squad/runes/rune.h"
#include "squad/units/baby.h"

namespace Tavik {

const char* Level::ShipTypeName(ShipType type) {
  const int i = static_cast<int>(type);
  if (i < 0 || i >= kShipTypeCount) return "";
  // EnumNames returns the array by value, but its entries point at string literals, so the pointer
  // stays valid after the temporary array is gone.
  return EnumNames(ShipType{})[static_cast<std::size_t>(i)];
}

Tavik::Field* Level::Field() const {
  // The content handle wins; the root's own component serves when the handle yields nothing.
  if (Tavik::Field* f = field.get()) return f;
  return gameObject().GetComponent<Tavik::Field>();
}

Tavik::StarController* Level::StarController() const { return starController_.get(); }

bool Level::Bonus() const {
  const std::string& n = gameObject().name();
  return n.find("bonus") != std::string::npos || n.find("Bonus") != std::string::npos;
}

void Level::OnCreate() {
  // An empty name marks a value outside the range. It is logged and the counts are still taken.
  if (ShipTypeName(shipName)[0] == '\0')
    engine::Log::Error("Level " + gameObject().name() + ": shipName " + std::to_string(static_cast<int>(shipName)) +
                       " is out of range (0.." + std::to_string(kShipTypeCount - 1) + ")");
  CountLevel();
}

// The handler captures this, so it must not outlive the level.
void Level::OnDestroy() { deadSub_.Reset(); }

void Level::CountLevel() {
  // A direct call followed by OnCreate counts and subscribes once.
  if (counted_) return;
  counted_ = true;
  engine::GameObject& root = gameObject();

  // 1. The finish watcher and the runes.
  Tavik::StarController* stars = root.GetComponent<Tavik::StarController>();
  NumberPowerUp = static_cast<int>(root.GetComponentsInChildren<Rune>().size());
  if (stars == nullptr) stars = &root.AddComponent<Tavik::StarController>();
  starController_ = engine::MakeHandle(stars);

  // 2. The key.
  hasKey_ = root.GetComponentInChildren<Key>() != nullptr;

  // 3. Lakes and guards.
  // A lake stays water even when its cut switched its object off (disableAfterCarve).
  lakes_ = root.GetComponentsInChildren<Lake>(true);
  redmans_ = root.GetComponentsInChildren<RedMan>();
  gunRedmans_ = root.GetComponentsInChildren<GunRedMan>();

  // 4. The living enemies: every active object tagged "Enemy" in the loaded scenes.
  livingEnemies_.clear();
  for (engine::GameObject* o : world().FindGameObjectsWithTag("Enemy"))
    if (o != nullptr && o->activeInHierarchy()) livingEnemies_.push_back(engine::MakeHandle(o));

  // 5. The bonus group.
  bonusGroupPosition_ = glm::vec3(0.0f);
  // The emptiness check also keeps the mean from dividing by zero. Red men at x = 2 and x = 6 give
  // a mean of x = 4.
  if (Bonus() && !redmans_.empty()) {
    glm::vec3 sum(0.0f);
    for (RedMan* r : redmans_) sum += r->transform().position();
    bonusGroupPosition_ = sum / static_cast<float>(redmans_.size());
  }

  // 6. The units.
  Babies = root.GetComponentsInChildren<Baby>();
  MaxBabyNumber = static_cast<int>(Babies.size());
  blueBabies_.clear();
  for (Baby* b : Babies)
    if (!b->IsWhite()) blueBabies_.push_back(b);
  // With 10 units of which 7 are blue, 3 are white.
  MaxWhiteBabyNumber = MaxBabyNumber - static_cast<int>(blueBabies_.size());

  // 7. The kill total: the level boss counts as the 5 kills its death reports.
  Tavik::Field* f = Field();
  // A boss field with 6 red men, 2 gunmen, 1 suicide man and 1 mini-boss gives 5 + 8 + 1 + 1 = 15.
  // The loop below skips a boss with isBoss set, so it is not counted on top of the 5.
  int total = (f != nullptr && f->IsBoss()) ? Boss::RedmanValue : 0;
  total += static_cast<int>(redmans_.size() + gunRedmans_.size());
  total += static_cast<int>(root.GetComponentsInChildren<Suicideman>().size());
  for (Boss* b : root.GetComponentsInChildren<Boss>())
    if (!b->isBoss) ++total;
  MaxRedmanNumber = total;

  // 8. The release-to-hide hint at each guard's death.
  deadSub_ = RedMan::OnDead.Subscribe([this](engine::Transform&) {
    if (engine::GameObject* hint = textReleaseToHide.get()) hint->SetActive(true);
  });
}

// The conditional has type GameObject*, so this calls the other overload, also for null, which
// returns there at once.
void Level::RemoveEnemy(engine::Transform* enemy) { RemoveEnemy(enemy ? &enemy->gameObject() : nullptr); }

void Level::RemoveEnemy(engine::GameObject* enemy) {
  if (enemy == nullptr) return;
  const engine::HandleId id = enemy->handleId();
  auto it = std::find_if(livingEnemies_.begin(), livingEnemies_.end(),
                         [&](const engine::ObjectHandle& h) { return h.id() == id; });
  if (it != livingEnemies_.end()) livingEnemies_.erase(it);
}

void Level::ShowTextTutorial() {
  if (engine::GameObject* hint = textReachToAttack.get()) hint->SetActive(true);
}

bool Level::InWater(const glm::vec3& position) const {
  if (lakes_.empty()) return false;
  Gameplay* gp = Gameplay::Instance();
  // Without Gameplay, or while it holds no level, this level's own lakes are searched.
  const Level* current = gp != nullptr ? gp->Level() : this;
  if (current == nullptr) current = this;
  for (Lake* lake : current->lakes_)
    if (lake != nullptr && lake->Contains(position)) return true;
  return false;
}

void Level::DoFrame() {
  if (Tavik::Field* f = Field()) f->DoFrame();
}

}  // namespace Tavik
