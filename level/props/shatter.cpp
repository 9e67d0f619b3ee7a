/*
 * Throws a group of rigid bodies apart at start, then retires them in stages. PieceBurst::OnStart
 * runs the shared sequence and calls Prepare, Impulse and AfterBurst where Shatter and
 * FragmentExplosion differ. The delayed calls it schedules fill `falling_`, and OnUpdate drains
 * that list as pieces sink. ShatterFixColor stands apart and only passes colours down.
 */
#include "level/props/shatter.h"

#include <glm/geometric.hpp>

#include "level/props/obstacle.h"
#include "level/props/prop_services.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween_shortcuts.h"

// ---- PieceBurst ---------------------------------------------------------------------------------

void PieceBurst::OnStart() {
  burst_ = true;
  ribs.clear();
  for (engine::Rigidbody* body : gameObject().GetComponentsInChildren<engine::Rigidbody>(true))
    ribs.push_back(engine::MakeHandle(body));
  const glm::vec3 centre = transform().position();
  engine::Random& rng = world().random();
  engine::ComponentHandle<PieceBurst> self = engine::MakeHandle(this);
  for (const auto& handle : ribs) {
    engine::Rigidbody* piece = handle.get();
    if (piece == nullptr) continue;
    // Runs before the impulse so that an ignored collision is already in place when the piece
    // starts to move.
    Prepare(*piece);
    const glm::vec3 d = piece->transform().position() - centre;
    const float len = glm::length(d);
    const glm::vec3 dir = len > 1e-6f ? d / len : glm::vec3(0.0f, 1.0f, 0.0f);
    // Overwritten for each piece, so after the loop `force` holds the last draw only.
    force = rng.Range(minForce, maxForce);
    piece->AddForce(Impulse(dir, force), engine::ForceMode::Impulse);
    engine::ComponentHandle<engine::Collider> collider = engine::MakeHandle(piece->GetComponent<engine::Collider>());
    // Each piece draws its own delay, so they drop at different moments. The callback looks both
    // objects up again, and switching the collider off does not depend on the burst still being
    // there; only the later hiding does.
    engine::tween::DelayedCall(*this, rng.Range(fallMinDuration, fallMaxDuration), [self, collider] {
      engine::Collider* c = collider.get();
      if (c == nullptr) return;
      c->SetEnabled(false);
      if (PieceBurst* burst = self.get()) burst->falling_.push_back(collider);
    });
  }
  AfterBurst();
}

void PieceBurst::OnUpdate() {
  // A piece without its collider falls for ever: off once it is well below the ground.
  for (std::size_t i = 0; i < falling_.size();) {
    engine::Collider* c = falling_[i].get();
    // This is a world height, so the ground is taken to be at 0; a piece at exactly -3 is kept for
    // now.
    if (c != nullptr && c->transform().position().y >= kSinkDepth) {
      ++i;
      continue;
    }
    if (c != nullptr) c->gameObject().SetActive(false);
    // The last entry fills the gap and `i` stays put so that it is checked too: removing A from A,
    // B, C leaves C, B, with C next. Order carries no meaning here.
    falling_[i] = falling_.back();
    falling_.pop_back();
  }
}

// ---- Shatter ------------------------------------------------------------------------------------

glm::vec3 Shatter::Impulse(const glm::vec3& direction, float drawn) const {
  // Direction (1, 0, 0) with a draw of 2.5 gives (2.5, -2, 0).
  return glm::vec3(0.0f, -1.0f, 0.0f) * 2.0f + direction * drawn;
}

void Shatter::AfterBurst() {
  // Called after the loop, so the sound plays once per burst, not per piece.
  if (!soundName.empty()) Tavik::PropServices::PlaySfx(soundName, 1.0f);
}

// ---- FragmentExplosion --------------------------------------------------------------------------

glm::vec3 FragmentExplosion::Impulse(const glm::vec3& direction, float drawn) const { return direction * drawn; }

void FragmentExplosion::Prepare(engine::Rigidbody& piece) {
  engine::Collider* ignore = ignoreCollider.get();
  engine::Collider* own = piece.GetComponent<engine::Collider>();
  // Both colliders are needed for a pair; otherwise the piece collides as usual.
  if (ignore != nullptr && own != nullptr) engine::Physics::IgnoreCollision(*own, *ignore, true);
}

// ---- ShatterFixColor ----------------------------------------------------------------------------

namespace Tavik {

void ShatterFixColor::OnStart() {
  Obstacle* own = GetComponent<Obstacle>();
  if (own == nullptr) return;
  // Held in a local copy because the loop also writes to this object's own Obstacle.
  const std::vector<glm::vec4> colors = own->Colors();
  for (Obstacle* o : gameObject().GetComponentsInChildren<Obstacle>(true)) {
    o->SetColors(colors);
    o->Refresh();
  }
}

}  // namespace Tavik
