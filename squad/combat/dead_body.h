#pragma once
// DeadBody: the ragdoll corpse a character swaps in for its living model when it dies.
//
// The corpse object is authored inside the character, inactive, with kinematic parts joined by
// cone-twist joints (engine::CharacterJoint); the character keeps a handle and calls Hit.
//
//   deadGo->Hit(gameplayTransform, force);                  // squad unit
//   deadGo->Hit(gameplayTransform, force, Layers::RedmanDead);   // guards, gunmen, bosses
//
// Hit: the object is activated and re-parented under `parent` keeping its world pose; every part
// becomes dynamic (with `layer`: moved to that layer, "v: <velocity>" logged); the first part is
// pushed with `force` as an impulse.
// Sinking, each frame once hit: when the root part's position is in a lake and below height 0.1,
// every part's collider is disabled and its gravity switched off (falledWater). Each physics step
// after that adds waterFallGravity (world up x -9.81 x gravityScale) as an acceleration to every
// part; once the root is below -1.5 the corpse object is deactivated. A corpse on dry ground
// stays where it rests.
// SetTexture: the main texture of the renderer's second material, with that material white.
// WhiteEffect: shows `white` for 0.3 s of real time; ignored while showing.
// With no parts listed, Hit takes every Rigidbody below the corpse (hierarchy order) as the parts
// (authored with RagdollPart).
// Content ("DeadBody" fields): parts, renderer, white, gravityScale.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/process_reset.h"

namespace engine {
class Rigidbody;
class Renderer;
class Transform;
class GameObject;
class TextureBase;
}  // namespace engine

namespace Tavik {

class DeadBody : public engine::Component {
 public:
  static inline float globalGravity = -9.81f;
  static inline const engine::ProcessReset resetGravity_{[] { globalGravity = -9.81f; }};
  static constexpr float kSinkStartHeight = 0.1f;
  static constexpr float kDeactivateHeight = -1.5f;

  std::vector<engine::ComponentHandle<engine::Rigidbody>> parts;
  engine::ComponentHandle<engine::Renderer> renderer;
  engine::ObjectHandle white;
  bool falledWater = false;
  bool IsActivedWhite = false;
  float gravityScale = 0.2f;
  glm::vec3 waterFallGravity{0.0f};

  template <class V>
  void Describe(V& v) {
    v("parts", parts);
    v("renderer", renderer);
    v("white", white);
    v("gravityScale", gravityScale);
  }

  void Hit(engine::Transform* parent, const glm::vec3& force);
  void Hit(engine::Transform* parent, const glm::vec3& force, int layer);
  void SetTexture(std::shared_ptr<engine::TextureBase> texture);
  void WhiteEffect();
  // The object of the first part (nullptr without parts).
  engine::GameObject* Body() const;
  bool WasHit() const { return hit_; }

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnFixedUpdate() override;

 private:
  void HitImpl(engine::Transform* parent, const glm::vec3& force, const int* layer);
  void ComputeGravity();
  bool hit_ = false;
  bool gravityComputed_ = false;
};

}  // namespace Tavik
