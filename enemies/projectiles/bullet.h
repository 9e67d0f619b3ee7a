#pragma once
// Bullet: the straight enemy bullet of gunmen and bosses.
//
//   engine::GameObject* made = content.Instantiate(bulletTemplate.id, gameplayObject);
//   auto* bullet = made->GetComponent<Tavik::Bullet>();
//   bullet->KillEvent = "gunman_kill_2";
//   bullet->Init(muzzle, direction);       // faces `direction`, flies at `speed`, goes under
//                                           // the level controller keeping its world pose
//
// Its first trigger contact of any kind ends it (the template's physics layers decide what it
// can touch): an IDamage on the touched object takes DamageInfo(Normal, the normalised way from
// where the bullet started to the target, 1); a hit that leaves 0 health or less logs
// "level_{level}_{KillEvent}"; then explodeSound plays, the impact effect shows at the bullet
// (magic2 with magic: the second magic impact; magic alone: the first; else the plain one) and
// the bullet is destroyed. `damage` is kept for content but the hit always deals 1.
// StartPos is taken once before the first frame, after Init placed it.
// Content ("Bullet" fields): speed, damage, magic, magic2, explodeSound.
#include <string>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace engine {
class Rigidbody;
class Collider;
}  // namespace engine

namespace Tavik {

class CannonDamage;

class Bullet : public engine::Component {
 public:
  float speed = 5.0f;
  int damage = 1;
  bool magic = false;
  bool magic2 = false;
  std::string explodeSound;
  std::string KillEvent;

  template <class V>
  void Describe(V& v) {
    v("speed", speed);
    v("damage", damage);
    v("magic", magic);
    v("magic2", magic2);
    v("explodeSound", explodeSound);
  }

  void Init(const glm::vec3& position, const glm::vec3& direction);
  // The first CannonDamage on the bullet or below it (nullptr when none).
  CannonDamage* GetCannonDamage() const { return cannonDamage_.get(); }
  const glm::vec3& StartPos() const { return startPos_; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::ComponentHandle<engine::Rigidbody> rib_;
  engine::ComponentHandle<CannonDamage> cannonDamage_;
  glm::vec3 startPos_{0.0f};
  bool spent_ = false;
};

// The normalised vector from `from` to `to`, or zero when they coincide.
glm::vec3 DirectionBetween(const glm::vec3& from, const glm::vec3& to);

}  // namespace Tavik
