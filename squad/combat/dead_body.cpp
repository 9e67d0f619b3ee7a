/*
 * Takes a corpse from hidden to ragdoll to sinking. Hit wakes the parts, OnUpdate watches for the
 * lake, and OnFixedUpdate pulls the parts down until the object is switched off. The first entry
 * of parts is the root: it takes the push, and its position decides when sinking starts and ends.
 */
#include "squad/combat/dead_body.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/renderers.h"
#include "platform/tween/tween_shortcuts.h"
#include "squad/units/squad_level_link.h"

namespace Tavik {

namespace {
std::string VectorText(const glm::vec3& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}
}  // namespace

// With the default values the y component is -9.81 x 0.2 = -1.962, a fifth of normal gravity. The
// result is stored, so a later change to gravityScale counts only when this runs again.
void DeadBody::ComputeGravity() {
  waterFallGravity = glm::vec3(0.0f, 1.0f, 0.0f) * globalGravity * gravityScale;
  gravityComputed_ = true;
}

void DeadBody::OnStart() { ComputeGravity(); }

void DeadBody::Hit(engine::Transform* parent, const glm::vec3& force) { HitImpl(parent, force, nullptr); }

void DeadBody::Hit(engine::Transform* parent, const glm::vec3& force, int layer) {
  HitImpl(parent, force, &layer);
}

// A null layer means the parts keep their own layers.
void DeadBody::HitImpl(engine::Transform* parent, const glm::vec3& force, const int* layer) {
  gameObject().SetActive(true);
  transform().SetParent(parent, true);
  // Hit can run before OnStart, because the corpse is inactive until this call.
  if (!gravityComputed_) ComputeGravity();
  // Authored ragdolls (RagdollPart) build their bodies on this first activation.
  if (parts.empty())
    for (engine::Rigidbody* body : gameObject().GetComponentsInChildren<engine::Rigidbody>(true))
      parts.push_back(engine::MakeHandle(body));
  hit_ = true;
  for (auto& handle : parts) {
    engine::Rigidbody* part = handle.get();
    if (!part) continue;
    part->SetIsKinematic(false);
    if (layer) {
      part->gameObject().SetLayer(*layer);
      engine::Log::Info("v: " + VectorText(part->velocity()));
    }
  }
  // Pushed only after the loop, when the root is no longer kinematic and can respond to an
  // impulse.
  if (!parts.empty())
    if (engine::Rigidbody* root = parts.front().get()) root->AddForce(force, engine::ForceMode::Impulse);
}

void DeadBody::OnUpdate() {
  if (falledWater || parts.empty()) return;
  engine::Rigidbody* root = parts.front().get();
  if (!root || root->isKinematic()) return;
  const glm::vec3 p = root->gameObject().transform().position();
  if (p.y < kSinkStartHeight && SquadLevelLink::InWater(p)) {
    for (auto& handle : parts) {
      engine::Rigidbody* part = handle.get();
      if (!part) continue;
      // Without colliders the parts can pass through the ground. Normal gravity goes off so that
      // waterFallGravity sets the slower pull.
      for (engine::Collider* c : part->gameObject().GetComponents<engine::Collider>()) c->SetEnabled(false);
      part->SetUseGravity(false);
    }
    falledWater = true;
  }
}

// Acceleration mode ignores mass, so heavy and light parts are pulled down at the same rate.
void DeadBody::OnFixedUpdate() {
  if (!falledWater) return;
  for (auto& handle : parts)
    if (engine::Rigidbody* part = handle.get()) part->AddForce(waterFallGravity, engine::ForceMode::Acceleration);
  engine::Rigidbody* root = parts.empty() ? nullptr : parts.front().get();
  if (root && root->gameObject().transform().position().y < kDeactivateHeight) gameObject().SetActive(false);
}

void DeadBody::SetTexture(std::shared_ptr<engine::TextureBase> texture) {
  engine::Renderer* r = renderer.get();
  if (!r) return;
  const auto& materials = r->materials();
  // The character's texture sits on the second material; a one-material corpse takes it on its
  // only one.
  const size_t slot = materials.size() >= 2 ? 1 : 0;
  if (materials.empty() || !materials[slot]) return;
  materials[slot]->mainTexture(std::move(texture));
  // White leaves the texture untinted.
  materials[slot]->color(glm::vec4(1.0f));
}

void DeadBody::WhiteEffect() {
  if (IsActivedWhite) return;
  IsActivedWhite = true;
  if (engine::GameObject* w = white.get()) w->SetActive(true);
  // The flag stays set until this timer ends, so a second flash cannot be cut short by the first
  // one's timer. The handle is read again because the object may be gone by then.
  engine::tween::DelayedCall(*this, 0.3f, [this] {
    if (engine::GameObject* w = white.get()) w->SetActive(false);
    IsActivedWhite = false;
  }, true);
}

engine::GameObject* DeadBody::Body() const {
  if (parts.empty()) return nullptr;
  engine::Rigidbody* root = parts.front().get();
  return root ? &root->gameObject() : nullptr;
}

}  // namespace Tavik
