/*
 * Turns the first finger's touch into a one-time pull of the pin, and drives colour, wobble and
 * grass cutting through tweens. DoFrame passes each touch phase on to TouchDown, TouchMove or
 * TouchUp; the latter two can call Activate, which asks IsBlocked and then picks Wobble or Slide.
 * OnStart must have run first, since DoFrame and Activate refuse until started_ is set. The flags
 * activated, visualBlocking and touched are shared by these steps and decide which of them may
 * run.
 */
#include "level/props/latch.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "framework/core/layers.h"
#include "level/field/field.h"
#include "level/props/prop_services.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderers.h"
#include "platform/render/screen.h"
#include "platform/tween/tween_shortcuts.h"

namespace {

glm::vec3 PositionOf(const engine::ObjectHandle& h) {
  engine::GameObject* o = h.get();
  return o != nullptr ? o->transform().position() : glm::vec3(0.0f);
}

// The accessors use the raw pointer m, so the link watches the material through a weak one; a
// captured shared pointer would keep the material alive. The material is also the tween's target,
// which lets Kill(headMaterial.get()) find it.
engine::TweenHandle ColorTo(const std::shared_ptr<engine::Material>& material, const glm::vec4& to, float duration,
                            const engine::GameObject& owner) {
  engine::Material* m = material.get();
  std::weak_ptr<engine::Material> weak = material;
  return engine::tween::To<glm::vec4>(
             [m] { return m->color(); }, [m](const glm::vec4& c) { m->color(c); }, to, duration)
      .SetTarget(m)
      .SetLink([weak, alive = engine::tween::LinkTo(owner)] { return !weak.expired() && alive(); });
}

}  // namespace

float Latch::distance() const {
  // A box scale z of 0.5, size z of 4 and latch scale z of 1 give a travel of 2; without a box the
  // travel is 0.
  engine::BoxCollider* box = sizeBox.get();
  if (box == nullptr) return 0.0f;
  return box->transform().localScale().z * box->size().z * transform().localScale().z;
}

glm::vec3 Latch::HeadRight() const {
  if (engine::SphereCollider* h = head.get()) return h->transform().right();
  return transform().right();
}

void Latch::OnStart() {
  started_ = true;
  const float sx = transform().localScale().x;
  // The negated comparison also refuses NaN, which fails every ordered test; isfinite refuses
  // infinity.
  if (!(std::abs(sx) > 1e-6f) || !std::isfinite(sx)) {
    // The head's radius is 2 / scale x: nothing sensible can be touched.
    broken_ = true;
    engine::Log::Error("Latch " + gameObject().path() + ": local scale x is 0; the latch cannot be pulled");
    return;
  }
  // 1. The coloured head material: the renderer's own copy of its second slot (the only one when
  //    it has a single material), so the colour changes reach this latch alone.
  if (engine::Renderer* r = headRenderer.get()) {
    const auto& own = r->materials();
    if (!own.empty()) headMaterial = own[std::min<std::size_t>(1, own.size() - 1)];
  }
  if (headMaterial) {
    engine::tween::Kill(headMaterial.get());
    headMaterial->color(activeColor);
    // 3. The resting pulse.
    pulse_ = ColorTo(headMaterial, hightlightColor, hightlightTime, gameObject()).SetLoops(-1, engine::LoopType::Yoyo);
  }
  // 2. The touch target keeps its world reach whatever the latch's scale across.
  if (engine::SphereCollider* h = head.get()) h->SetRadius(2.0f / sx);
  // 4. The spray's child system.
  if (engine::ParticleSystem* fx = grassFx.get()) {
    if (engine::GameObject* child = fx->gameObject().GetChild(0))
      childGrassFx = engine::MakeHandle(child->GetComponent<engine::ParticleSystem>());
  }
}

void Latch::OnDestroy() {
  if (grassFxTween) grassFxTween.Kill();
  if (headMaterial) engine::tween::Kill(headMaterial.get());
}

// ---- Touch --------------------------------------------------------------------------------------

void Latch::DoFrame() {
  if (!started_ || broken_ || !isActiveAndEnabled()) return;
  if (visualBlocking) return;
  const auto& touches = engine::InputState::Current().touches();
  if (touches.empty()) return;
  const engine::Touch& t = touches.front();
  const glm::vec3 p(t.position.x, t.position.y, 0.0f);
  switch (t.phase) {
    case engine::TouchPhase::Began: TouchDown(p); break;
    case engine::TouchPhase::Moved: TouchMove(p); break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled: TouchUp(p); break;
    case engine::TouchPhase::Stationary: break;
  }
}

void Latch::TouchDown(const glm::vec3& position) {
  if (activated) return;
  engine::Camera* cam = Tavik::PropServices::Camera();
  engine::SphereCollider* h = head.get();
  if (cam == nullptr || h == nullptr) return;
  const engine::Ray ray = cam->ScreenPointToRay(position);
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray.origin, ray.direction, kTouchRayLength, &hit, Tavik::Layers::LatchHeadMask))
    return;
  if (hit.collider != h) return;
  touched = true;
  touchPos = position;
}

void Latch::TouchUp(const glm::vec3& position) {
  if (!touched) return;
  touched = false;
  if (activated) return;
  const float width = static_cast<float>(std::max(1, engine::Screen::width()));
  // Dividing by the width makes the limit independent of resolution: at 1080 pixels wide, 8 pixels
  // give 0.0074 and pull, 12 give 0.0111 and do not.
  if (glm::length(position - touchPos) / width < CLICK_THRESHOLD) Activate();
}

void Latch::TouchMove(const glm::vec3& position) {
  if (!touched || activated) return;
  const float width = static_cast<float>(std::max(1, engine::Screen::width()));
  if (glm::length(position - touchPos) / width < SWIPE_THRESHOLD) return;
  engine::Camera* cam = Tavik::PropServices::Camera();
  if (cam == nullptr) return;
  const glm::vec3 s = cam->WorldToScreenPoint(PositionOf(startHitPosTrans));
  const glm::vec3 e = cam->WorldToScreenPoint(PositionOf(endHitPosTrans));
  // Pin and finger are compared as screen directions. With a = (100, 0) on a 1080 pixel wide
  // screen, a finger move of (-300, 0) is 0.28 of the width and 180 degrees off, so it pulls;
  // (-300, 100) is about 162 degrees off and does not.
  const glm::vec2 a(e.x - s.x, e.y - s.y);
  const glm::vec2 b(position.x - touchPos.x, position.y - touchPos.y);
  const float lengths = glm::length(a) * glm::length(b);
  if (lengths < 1e-15f) return;
  // Rounding can push the quotient just past -1, where acos returns NaN and a perfectly straight
  // pull would fail the test.
  const float cosine = std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f);
  const float angle = glm::degrees(std::acos(cosine));
  if (angle >= kSwipeAngle) Activate();
}

// ---- Pull ---------------------------------------------------------------------------------------

bool Latch::IsBlocked() const {
  const glm::vec3 s = PositionOf(startHitPosTrans);
  const glm::vec3 origin(s.x, 0.1f, s.z);
  const float d = distance();
  if (!(d > 0.0f)) return false;
  const engine::Collider* own = sizeBox.get();
  // All hits are examined, since the nearest may be the pin's own box or something untagged in
  // front of a block.
  for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(origin, -HeadRight(), d, engine::kAllLayers)) {
    if (hit.collider == nullptr || hit.collider == own) continue;
    if (hit.collider->gameObject().CompareTag("Block")) return true;
  }
  return false;
}

bool Latch::Activate() {
  if (!started_ || broken_ || activated || visualBlocking) return false;
  if (IsBlocked()) {
    Wobble();
    return false;
  }
  Slide();
  return true;
}

void Latch::Slide() {
  // Set before the event is raised, so a listener that calls Activate gets false instead of
  // starting a second slide.
  activated = true;
  touched = false;
  OnLatchTriggered.Raise();
  if (headMaterial) {
    engine::tween::Kill(headMaterial.get());
    ColorTo(headMaterial, disableColor, moveDuration, gameObject());
  }
  // Axis and both ends are fixed before the tween starts, so the motion cannot alter its own path.
  // From p0 (1, 0, 0) with r (1, 0, 0) and distance 2, p1 is (-1, 0, 0).
  const glm::vec3 r = HeadRight();
  const glm::vec3 p0 = head ? head->transform().position() : transform().position();
  const glm::vec3 p1 = p0 - r * distance();
  engine::ComponentHandle<Latch> self = engine::MakeHandle(this);
  engine::tween::To(0.0f, 1.0f, moveDuration, [self, p0, p1](float t) {
    Latch* latch = self.get();
    if (latch == nullptr) return;
    latch->transform().SetPosition(p0 + (p1 - p0) * std::clamp(t, 0.0f, 1.0f));
    // The strip's ends are read anew at each step, after the move, so points parented to the latch
    // cut where the pin is now. Without a field the pin slides and cuts nothing.
    if (Tavik::Field* field = Tavik::PropServices::CurrentField()) {
      if (field->Carve(PositionOf(latch->startHitPosTrans), PositionOf(latch->endHitPosTrans), kCutHalfWidth))
        latch->ShowGrassSpray();
    }
  })
      .SetTarget(&transform())
      .SetLink(engine::tween::LinkTo(*this))
      .OnComplete([self] {
        Latch* latch = self.get();
        if (latch == nullptr) return;
        latch->slideDone_ = true;
        Tavik::PropServices::RebuildWhole();
      });
}

void Latch::Wobble() {
  engine::SphereCollider* h = head.get();
  if (h == nullptr) return;
  engine::Transform& t = h->transform();
  // Kill has to come before the flag is set: an older wobble's OnKill would clear it again.
  engine::tween::Kill(&t);
  visualBlocking = true;
  touched = false;
  engine::ComponentHandle<Latch> self = engine::MakeHandle(this);
  // Six yoyo loops of 0.05 s last 0.3 s, and the even count brings the head back to where it
  // began.
  engine::tween::Move(t, t.position() - HeadRight() * kWobbleDistance, kWobbleStep)
      .SetLoops(kWobbleLoops, engine::LoopType::Yoyo)
      .OnKill([self] {
        if (Latch* latch = self.get()) latch->visualBlocking = false;
      });
}

// ---- Grass spray ------------------------------------------------------------------------------

void Latch::SetSprayRates(float rate, float childRate) {
  if (engine::ParticleSystem* fx = grassFx.get()) {
    fx->emission.rateOverTime = rate;
    if (rate > 0.0f && !fx->isPlaying()) fx->Play(false);
  }
  if (engine::ParticleSystem* fx = childGrassFx.get()) {
    fx->emission.rateOverTime = childRate;
    if (childRate > 0.0f && !fx->isPlaying()) fx->Play(false);
  }
}

void Latch::ShowGrassSpray() {
  // The timer handle doubles as the sign that the spray is on. Each cut replaces the timer, so
  // cuts at 0 and 0.05 s switch the spray off at 0.25 s; the callback then empties the handle, and
  // the next cut raises the rates again.
  if (grassFxTween) {
    grassFxTween.Kill();
  } else {
    SetSprayRates(kSprayRate, kChildSprayRate);
  }
  engine::ComponentHandle<Latch> self = engine::MakeHandle(this);
  grassFxTween = engine::tween::DelayedCall(
      *this, kSprayOffDelay,
      [self] {
        if (Latch* latch = self.get()) {
          latch->SetSprayRates(0.0f, 0.0f);
          latch->grassFxTween = {};
        }
      },
      /*ignoreTimeScale*/ true);
}
