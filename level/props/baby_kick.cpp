/*
 * Decides on each contact whether a prop breaks or gets pushed. Creation caches the body, the
 * pieces and the mode; the trigger and collision handlers then classify the other object and end
 * in DoShatter or Push. Breaking happens at most once, while pushes can repeat.
 */
#include "level/props/baby_kick.h"

#include <glm/geometric.hpp>

#include "enemies/projectiles/boom.h"
#include "framework/config/config.h"
#include "level/props/gas_bomb.h"
#include "level/props/prop_services.h"
#include "level/props/shatter.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "squad/units/baby.h"

namespace {

bool IsBomb(const engine::GameObject& o) {
  return o.GetComponent<Tavik::Boom>() != nullptr || o.GetComponent<Tavik::DamageBoom>() != nullptr;
}

}  // namespace

void BabyKick::OnCreate() {
  mRib = engine::MakeHandle(GetComponent<engine::Rigidbody>());
  shatter = engine::MakeHandle(gameObject().GetComponentInChildren<::Shatter>(true));
  usingShatter = applyShatter || Tavik::Config::UsingShatter;
}

void BabyKick::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  const bool bossBullet = o.CompareTag("BossBullet");
  if (usingShatter) {
    // In shatter mode a trigger never falls through to a push, even for a prop without pieces; the
    // collision handler does fall through.
    if (!HasPieces()) return;
    bool hit = bossBullet || IsBomb(o) || o.GetComponent<HitEnemyCollider>() != nullptr;
    if (!hit) {
      engine::Rigidbody* body = other.attachedRigidbody();
      hit = body != nullptr && !body->isKinematic() && glm::length(body->velocity()) > kMovingSpeed;
    }
    if (hit) DoShatter();
    return;
  }
  if (!bossBullet) return;
  glm::vec3 dir = transform().position() - o.transform().position();
  if (engine::Rigidbody* body = other.attachedRigidbody(); body != nullptr && !body->isKinematic()) {
    const glm::vec3 v = body->velocity();
    // A bullet at rest has no direction of travel, so the bullet-to-prop direction is kept.
    if (glm::length(v) > 0.0f) dir = v;
  }
  Push(o, dir);
}

void BabyKick::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* o = collision.gameObject;
  if (o == nullptr) return;
  Tavik::Baby* unit = o->GetComponent<Tavik::Baby>();
  if (usingShatter && HasPieces()) {
    if (IsBomb(*o) || o->CompareTag("ForceBomb") || unit != nullptr || o->CompareTag("RedmanDead")) DoShatter();
    return;
  }
  if (unit != nullptr) Push(*o, o->transform().forward());
}

void BabyKick::DoShatter() {
  if (shattered_) return;
  ::Shatter* pieces = shatter.get();
  if (pieces == nullptr) return;
  // Set only once pieces are known to exist, so a call without them does not use up the single
  // break.
  shattered_ = true;
  engine::GameObject& piecesObject = pieces->gameObject();
  // The pieces start out under this prop, so they have to be moved out before it is deactivated
  // below, or they would be hidden with it.
  Tavik::PropServices::KeepLoose(piecesObject);
  piecesObject.SetActive(true);
  if (auto* c = GetComponent<engine::Collider>()) c->SetEnabled(false);
  if (shattedModel) {
    engine::GameObject* before = beforeModel.get();
    engine::GameObject* after = afterModel.get();
    if (before != nullptr && after != nullptr) {
      before->SetActive(false);
      after->SetActive(true);
    }
  } else {
    gameObject().SetActive(false);
  }
}

void BabyKick::Push(engine::GameObject& attacker, const glm::vec3& direction) {
  engine::Rigidbody* body = mRib.get();
  const float len = glm::length(direction);
  // Written as a negated comparison so that a NaN length is rejected along with zero, before the
  // division by it.
  if (body == nullptr || !(len > 0.0f)) return;
  const auto* scale = attacker.GetComponent<Tavik::ForceScale>();
  const float k = scale != nullptr ? scale->Scale : 1.0f;
  // Only the direction's heading counts, not its length: (3, 0, 4) becomes (0.6, 0, 0.8), and with
  // a Scale of 0.4 the impulse is 6 x 0.4 = 2.4 along it. Applying it at the attacker's position
  // can also make the prop spin.
  body->AddForceAtPosition(direction / len * static_cast<float>(forceValue) * k, attacker.transform().position(),
                           engine::ForceMode::Impulse);
}
