/*
 * Turns a landing shell into a patch of ground that slows squad units, then fades that patch out.
 * SlowBullet creates the area and destroys itself; SlowArea keeps a list of the units inside,
 * slows them on each stay contact and undoes this on exit. Release does the same for units left in
 * the list when the area is disabled or destroyed.
 */
#include "enemies/projectiles/slow_shell.h"

#include <algorithm>

#include "enemies/enemy_services.h"
#include "platform/core/game_object.h"
#include "platform/data/content.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/renderers.h"
#include "platform/tween/tween_shortcuts.h"
#include "squad/units/baby.h"

namespace Tavik {

void SlowBullet::OnCreate() { rib_ = engine::MakeHandle(GetComponent<engine::Rigidbody>()); }

void SlowBullet::OnTriggerEnter(engine::Collider& other) {
  if (landed_ || !other.gameObject().CompareTag("Ground")) return;
  landed_ = true;
  const glm::vec3 p = transform().position();
  if (engine::Content* content = engine::Content::Current(); content != nullptr && !slowArea.empty()) {
    if (engine::GameObject* area = content->Instantiate(slowArea.id, EnemyServices::GameplayObject())) {
      area->transform().SetPosition({p.x, 0.0f, p.z});
      // Read before the scale is overwritten: a template of scale 4 starts at 1 and grows back to
      // 4.
      const glm::vec3 full = area->transform().localScale();
      area->transform().SetLocalScale(glm::vec3(1.0f));
      engine::tween::Scale(area->transform(), full, 0.5f);
      made_ = engine::MakeHandle(area);
    }
  }
  engine::Destroy(gameObject());
}

}  // namespace Tavik

std::size_t SlowArea::InsideCount() const {
  return static_cast<std::size_t>(std::count_if(inside_.begin(), inside_.end(), [](const auto& h) { return h.get() != nullptr; }));
}

void SlowArea::OnCreate() {
  render_ = engine::MakeHandle(GetComponent<engine::Renderer>());
  engine::Renderer* r = render_.get();
  engine::Material* m = r != nullptr ? r->material() : nullptr;
  if (m == nullptr) {
    // With no material to fade, the area still switches off at the same moment: 3 + 0.5 = 3.5 s by
    // default.
    fade_ = engine::tween::DelayedCall(*this, lifeTime + 0.5f, [this] { gameObject().SetActive(false); });
    return;
  }
  fade_ = engine::tween::ToAlpha([m] { return m->color(); }, [m](const glm::vec4& c) { m->color(c); }, 0.0f, 0.5f)
              .SetDelay(lifeTime)
              .SetTarget(this)
              .SetLink(engine::tween::LinkTo(*this))
              .OnComplete([this] { gameObject().SetActive(false); });
}

// Called from both enter and stay, so a unit already listed must not be added twice. Entries of
// destroyed units are dropped before a new one is added.
void SlowArea::Track(Tavik::Baby& unit) {
  for (const auto& h : inside_)
    if (h.get() == &unit) return;
  std::erase_if(inside_, [](const auto& h) { return h.get() == nullptr; });
  inside_.push_back(engine::MakeHandle(&unit));
}

void SlowArea::OnTriggerEnter(engine::Collider& other) {
  if (Tavik::Baby* unit = other.gameObject().GetComponent<Tavik::Baby>()) Track(*unit);
}

void SlowArea::OnTriggerStay(engine::Collider& other) {
  if (Tavik::Baby* unit = other.gameObject().GetComponent<Tavik::Baby>()) {
    Track(*unit);
    // Repeating this each stay slows a unit again after it leaves one area while still inside
    // another.
    unit->CheckSlow(true);
  }
}

void SlowArea::OnTriggerExit(engine::Collider& other) {
  Tavik::Baby* unit = other.gameObject().GetComponent<Tavik::Baby>();
  if (unit == nullptr) return;
  std::erase_if(inside_, [unit](const auto& h) { return h.get() == nullptr || h.get() == unit; });
  unit->CheckSlow(false);
}

void SlowArea::Release() {
  for (const auto& h : inside_)
    if (Tavik::Baby* unit = h.get()) unit->CheckSlow(false);
  // Emptied so that OnDestroy after OnDisable does not reset the same units a second time.
  inside_.clear();
}

void SlowArea::OnDisable() { Release(); }

void SlowArea::OnDestroy() {
  Release();
  fade_.Kill();
}
