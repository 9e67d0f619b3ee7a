/*
 * Takes a bomb from its first ground contact through a tweened countdown to the explosion, and
 * builds the pie mesh that shows the countdown. OnTriggerEnter either strikes a unit at once or
 * calls StartCountdown, which chains the marking's pop, the fill tween and Explode through
 * completion callbacks. The flags actived_, landed_ and exploded_ keep a later contact or callback
 * from repeating a stage. The fill tween drives RadialFill through SetFillAmount, and each changed
 * amount regenerates its mesh.
 */
#include "enemies/projectiles/boom.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "enemies/enemy_services.h"
#include "enemies/projectiles/cannon_damage.h"
#include "platform/core/game_object.h"
#include "platform/data/content.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"
#include "platform/tween/tween_shortcuts.h"
#include "squad/units/baby.h"

namespace Tavik {

namespace {
void Show(const engine::ObjectHandle& h, bool on) {
  if (engine::GameObject* o = h.get()) o->SetActive(on);
}
}  // namespace

void Boom::OnCreate() {
  rib_ = engine::MakeHandle(GetComponent<engine::Rigidbody>());
  Show(damageArea, false);
  Show(fillProgessGroup, false);
  if (ExplosionAwake) Explode();
}

void Boom::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  if (o.CompareTag("Baby") && killWhenTouchBaby) {
    if (actived_) return;
    // Set before the unit is hurt, so a second unit's contact is ignored and Explode returns
    // early.
    actived_ = true;
    EnemyServices::ShakeCamera();
    EnemyServices::PlaySfx(boomSound, 1.0f);
    gameObject().SetActive(false);
    if (Baby* unit = o.GetComponent<Baby>()) unit->TakeDamage(DamageInfo(DamageType::Normal, glm::vec3(0.0f, 1.0f, 0.0f), 1000));
    fillTwen_.Kill();
    pulse_.Kill();
    // StartCountdown moves the marking out from under the bomb, so hiding the bomb does not hide
    // it. Its pop tween is killed too, because its completion would start the countdown.
    if (engine::GameObject* area = damageArea.get()) {
      area->SetActive(false);
      engine::tween::Kill(&area->transform());
    }
    return;
  }
  // landed_ also covers the 0.2 s pop, when fillTwen_ is not active yet.
  if (o.CompareTag("Ground") && !fillTwen_.IsActive() && !actived_ && !landed_) StartCountdown();
}

void Boom::StartCountdown() {
  landed_ = true;
  if (engine::Rigidbody* rb = rib_.get()) rb->SetIsKinematic(true);
  const glm::vec3 p = transform().position();
  engine::GameObject* area = damageArea.get();
  if (area != nullptr) area->transform().SetPosition({p.x, 0.0f, p.z});
  Show(fillProgessGroup, true);
  // Read before the scale is zeroed below, otherwise the pop would grow to 0. This is a world
  // scale used as a local one under the new parent, so the size matches when that parent has scale
  // 1.
  const float s = area != nullptr ? area->transform().lossyScale().x : 1.0f;
  EnemyServices::PlaySfx(boomSound, 1.0f);
  auto startFill = [this] {
    if (RadialFill* fill = fillImage.get()) {
      fillTwen_ = engine::tween::To<float>([fill] { return fill->FillAmount(); }, [fill](const float& v) { fill->SetFillAmount(v); },
                                           1.0f, activeTime)
                      .SetLink(engine::tween::LinkTo(*fill))
                      .OnComplete([this] { Explode(); });
    } else {
      fillTwen_ = engine::tween::DelayedCall(*this, activeTime, [this] { Explode(); });
    }
    if (engine::GameObject* group = fillProgessGroup.get()) {
      const glm::vec3 q = transform().position();
      group->transform().SetPosition({q.x, 0.3f, q.z});
      group->SetActive(true);
    }
  };
  if (area != nullptr) {
    area->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    area->transform().SetParent(EnemyServices::PlayParent(transform()), true);
    area->SetActive(true);
    // The landing pop: the marking grows from nothing to its size.
    area->transform().SetLocalScale(glm::vec3(0.0f));
    engine::tween::Scale(area->transform(), s, 0.2f).SetEase(engine::Ease::OutBounce).OnComplete(startFill);
  } else {
    startFill();
  }
  // With a local x scale of 2 and the default factor 1.1 the bomb swings between 2 and 2.2 until
  // the endless tween is killed.
  const float pulseTo = transform().localScale().x * scale;
  pulse_ = engine::tween::Scale(transform(), pulseTo, 0.1f).SetLoops(-1, engine::LoopType::Yoyo);
}

void Boom::Explode() {
  if (actived_ || exploded_) return;
  exploded_ = true;
  EnemyServices::ShakeCamera();
  Show(fillProgessGroup, false);
  Show(damageArea, false);
  pulse_.Kill();
  const glm::vec3 at = transform().position();
  gameObject().SetActive(false);
  if (engine::Content* content = engine::Content::Current(); content != nullptr && !explosion.empty()) {
    if (engine::GameObject* made = content->Instantiate(explosion.id, EnemyServices::GameplayObject())) {
      made->transform().SetPosition(at);
      for (CannonDamage* d : made->GetComponentsInChildren<CannonDamage>(true)) d->KillEvent = KillEvent;
      explosion_ = engine::MakeHandle(made);
    }
  }
  EnemyServices::PlaySfx(explodeSound, 1.0f);
}

void Boom::OnDestroy() {
  // The callbacks capture this, and the marking can outlive the bomb under its other parent, so
  // its pop must be stopped here as well.
  fillTwen_.Kill();
  pulse_.Kill();
  if (engine::GameObject* area = damageArea.get()) engine::tween::Kill(&area->transform());
}

// ---- RadialFill --------------------------------------------------------------------------------

void RadialFill::OnCreate() { Rebuild(); }

void RadialFill::SetFillAmount(float amount) {
  const float clamped = std::clamp(amount, 0.0f, 1.0f);
  if (clamped == fillAmount_) return;
  fillAmount_ = clamped;
  Rebuild();
}

void RadialFill::Rebuild() {
  auto* filter = GetComponent<engine::MeshFilter>();
  if (filter == nullptr) return;
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "RadialFill";
  const int total = std::max(segments, 3);
  // A fill of 0.3 with 32 segments gives 9.6, rounded up to 10 wedges that share a 108 degree
  // sweep, so the edge moves smoothly instead of jumping a whole segment.
  const int count = static_cast<int>(std::ceil(fillAmount_ * static_cast<float>(total)));
  if (count > 0) {
    mesh->vertices.push_back(glm::vec3(0.0f));
    const float sweep = fillAmount_ * 6.2831853f;
    // One more rim point than wedges: the centre is vertex 0 and the rim takes 1 to count + 1, the
    // highest index used below.
    for (int i = 0; i <= count; ++i) {
      const float a = sweep * static_cast<float>(i) / static_cast<float>(count);
      mesh->vertices.push_back({std::sin(a) * radius, 0.0f, std::cos(a) * radius});
    }
    std::vector<std::uint32_t> triangles;
    for (int i = 1; i <= count; ++i) {
      triangles.push_back(0);
      triangles.push_back(static_cast<std::uint32_t>(i));
      triangles.push_back(static_cast<std::uint32_t>(i + 1));
    }
    mesh->normals.assign(mesh->vertices.size(), glm::vec3(0.0f, 1.0f, 0.0f));
    mesh->SetTriangles(std::move(triangles));
  }
  mesh->RecalculateBounds();
  filter->sharedMesh = mesh;
}

}  // namespace Tavik
