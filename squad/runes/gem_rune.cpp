/*
 * Hides a heap of gems at creation and gives it back once: creation saves the heap's size and
 * shrinks it, a delay then arms the pickup, and a touch by a tagged collider runs the opening,
 * which grows the heap and cuts the field around it.
 */
#include "squad/runes/gem_rune.h"

#include "framework/core/extension_methods.h"
#include "framework/profile/profile.h"
#include "framework/services/analytics.h"
#include "level/control/gameplay.h"
#include "level/field/field.h"
#include "level/field/level.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween_shortcuts.h"

namespace Tavik {

float GemRune::radius() const {
  // World scale x 2 with a sphere radius of 1.5 gives 3; without a collider the result is 0.
  engine::SphereCollider* sphere = collider.get();
  return transform().lossyScale().x * (sphere ? sphere->radius() : 0.0f);
}

void GemRune::OnCreate() {
  if (!collider) collider = engine::MakeHandle(GetComponent<engine::SphereCollider>());
  if (engine::GameObject* heap = gemGroup.get()) {
    // Has to be read before the shrink below: taken afterwards it would be 0, and the opening
    // would tween the heap to nothing.
    scale = heap->transform().localScale().x;
    heap->transform().SetLocalScale(glm::vec3(0.0f));
  }
  canTake = false;
  ExtensionMethods::DelayRoutine(*this, canTakeDuration, [this] { canTake = true; });
}

void GemRune::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().CompareTag("Baby")) Open();
}

bool GemRune::Open() {
  if (!canTake || opened_) return false;
  opened_ = true;
  const int level = Profile::Instance() ? Profile::Instance()->Level() : 0;
  if (Analytics* a = Analytics::Instance()) a->LogEvent("level_" + std::to_string(level) + "_enviroment_gemrune");
  if (engine::SphereCollider* sphere = collider.get()) sphere->SetEnabled(false);
  if (engine::GameObject* heap = gemGroup.get()) engine::tween::Scale(heap->transform(), scale, scaleDuration);
  Gameplay* gameplay = Gameplay::Instance();
  Tavik::Level* l = gameplay ? gameplay->Level() : nullptr;
  if (Field* field = l ? l->Field() : nullptr) field->Carve(transform().position(), radius());
  return true;
}

}  // namespace Tavik
