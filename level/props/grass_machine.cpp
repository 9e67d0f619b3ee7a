/*
 * Drives a mowing machine along a route, cutting the field and hurting what it touches. A run
 * begins in Trigger, called at creation or through the Switcher's OnTriggered event, and actived_
 * then opens the way for the cutting, the machine's own damage and the turning of each Wheel. A
 * path tween moves the transform, while OnUpdate follows the position and cuts in steps. A Once
 * run finishes in EndRun; a Loop run has no completion callback.
 */
#include "level/props/grass_machine.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "framework/config/preference.h"
#include "level/field/field.h"
#include "level/field/rect_domain.h"
#include "level/props/prop_services.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/renderers.h"
#include "platform/tween/tween_shortcuts.h"
#include "squad/combat/damage.h"
#include "squad/group/baby_group.h"
#include "squad/units/baby.h"

namespace {

bool SoundOn() {
  Tavik::Preference* p = Tavik::Preference::Instance();
  // Sound counts as on when there is no Preference instance.
  return p == nullptr || p->SfxOn();
}

glm::vec3 UnitOrUp(const glm::vec3& v) {
  const float len = glm::length(v);
  // Two objects at the same point give no direction; up stands in for it and avoids a division by
  // zero.
  return len > 1e-6f ? v / len : glm::vec3(0.0f, 1.0f, 0.0f);
}

}  // namespace

// ---- GrassMachine -------------------------------------------------------------------------------

float GrassMachine::RouteLength(const std::vector<glm::vec3>& route) {
  // Points are offsets from the machine's start, so the sum runs from the origin through them and
  // back to the origin, in straight lines. (3, 0, 0) and (3, 0, 4) give 3 + 4 + 5 = 12, which at
  // Velocity 2 makes a run of 6 s.
  if (route.empty()) return 0.0f;
  float length = glm::length(route.front());
  for (std::size_t i = 1; i < route.size(); ++i) length += glm::distance(route[i], route[i - 1]);
  return length + glm::length(route.back());
}

void GrassMachine::SetWheels(bool on) {
  if (::Rotate* w = wheel1.get()) w->SetEnabled(on);
  if (::Rotate* w = wheel2.get()) w->SetEnabled(on);
}

void GrassMachine::OnCreate() {
  SetWheels(false);
  if (Tavik::Switcher* s = switcher.get()) {
    engine::GameObject& switchObject = s->gameObject();
    // The switch moves up to the machine's parent so that it does not ride along; it is shown only
    // if the machine waits for it.
    switchObject.transform().SetParent(transform().parent(), true);
    switchObject.SetActive(usingTriger);
  }
  // An infinite last position makes the first active update cut at once, however short the move.
  lastPos = glm::vec3(std::numeric_limits<float>::infinity());
  if (!usingTriger) Trigger();
  // Numbers the machines in creation order; the kill event reports this number.
  index = GrassMachineCount++;
  audioSource = engine::MakeHandle(GetComponent<engine::AudioSource>());
}

void GrassMachine::OnEnable() {
  if (Tavik::Switcher* s = switcher.get()) switchSub_ = s->OnTriggered.Subscribe([this] { Trigger(); });
}

void GrassMachine::OnDisable() { switchSub_.Reset(); }

void GrassMachine::OnStart() { field = engine::MakeHandle(Tavik::PropServices::CurrentField()); }

void GrassMachine::Trigger() {
  if (actived_) return;
  // Fetched here as well because OnCreate can call Trigger before its own lookup.
  audioSource = engine::MakeHandle(GetComponent<engine::AudioSource>());
  if (!audioSource) engine::Log::Warning("Grassmachine audiosource null");
  if (points.empty()) {
    engine::Log::Warning("GrassMachine not setup path");
    return;
  }
  const float length = RouteLength(points);
  // The negated comparisons also reject NaN, which a plain test for zero or less would let
  // through.
  if (!(length > 0.0f) || !(Velocity > 0.0f) || !std::isfinite(length)) {
    // A route the machine cannot time: it stays idle.
    engine::Log::Error("GrassMachine not setup path");
    return;
  }
  int loops = 1;
  if (Type == GrassMachineType::Loop) {
    // The added origin closes the route, so each incremental lap starts where the last one did
    // instead of drifting away.
    points.push_back(glm::vec3(0.0f));
    loops = -1;
  }
  // Set only after the route has passed its checks, so a failed call leaves the machine idle.
  actived_ = true;
  SetWheels(true);
  if (engine::AudioSource* a = audioSource.get(); a != nullptr && SoundOn()) {
    a->loop = true;
    a->Play();
  }
  engine::PathOptions options;
  options.type = engine::PathType::CatmullRom;
  options.resolution = 10;
  options.lookAhead = 0.0f;
  // A duration of length over Velocity with linear easing keeps the pace even over the run.
  route_ = engine::tween::LocalPath(transform(), points, length / Velocity, options)
               .SetRelative()
               .SetEase(engine::Ease::Linear)
               .SetLoops(loops, engine::LoopType::Incremental);
  if (Type == GrassMachineType::Once) {
    engine::ComponentHandle<GrassMachine> self = engine::MakeHandle(this);
    route_.OnComplete([self] {
      if (GrassMachine* m = self.get()) m->EndRun();
    });
  }
}

void GrassMachine::EndRun() {
  SetWheels(false);
  actived_ = false;
  // Disabling the component ends its updates and, through OnDisable, the subscription to the
  // switch, so the switch cannot start another run.
  SetEnabled(false);
  if (engine::AudioSource* a = audioSource.get()) a->Stop();
}

void GrassMachine::UpdateSound(const glm::vec3& position) {
  Tavik::BabyGroup* group = Tavik::BabyGroup::Instance();
  Tavik::Baby* leader = group != nullptr ? group->LeaderBaby() : nullptr;
  leaderBaby = leader != nullptr ? engine::MakeHandle(leader->gameObject()) : engine::ObjectHandle();
  float v = 0.0f;
  if (leader != nullptr)
    v = 1.0f - std::min(1.0f, glm::distance(leader->transform().position(), position) / soundDistance);
  targetVolume = v;
  if (engine::AudioSource* a = audioSource.get()) a->volume = v * volumeScale;
}

void GrassMachine::OnUpdate() {
  Tavik::Field* f = field.get();
  if (f != nullptr && actived_) {
    const glm::vec3 p = transform().position();
    // Cutting, rebuilding and sound wait until the machine has moved more than kCutStep, which
    // spares most of the per-frame work. The negated test lets a NaN distance through.
    if (!(glm::distance(p, lastPos) <= kCutStep)) {
      const float w = clearWidth * 0.5f;
      const glm::vec3 forward = transform().forward();
      const glm::vec3 right = transform().right();
      // The strip lies across the machine, aHeadRange in front of it. A clearWidth of 4 puts a and
      // b 2 to each side; with a clearRadius of 1.5 the rebuild radius is sqrt(2.25 + 4) = 2.5. No
      // rebuild is asked for when Carve returns false.
      const glm::vec3 a = p + forward * aHeadRange - right * w;
      const glm::vec3 b = p + forward * aHeadRange + right * w;
      const Tavik::RectDomain strip(a, b, clearRadius);
      if (f->Carve(p, &strip)) Tavik::PropServices::RebuildAround((a + b) * 0.5f, std::sqrt(clearRadius * clearRadius + w * w));
      lastPos = p;
      UpdateSound(p);
    }
  }
  // Outside the step test, so that muting takes effect while the machine stands still, and after
  // UpdateSound, which may have just raised the volume.
  if (!SoundOn()) {
    if (engine::AudioSource* a = audioSource.get()) a->volume = 0.0f;
  }
}

void GrassMachine::OnTriggerEnter(engine::Collider& other) {
  if (!actived_) return;
  engine::GameObject& o = other.gameObject();
  Tavik::IDamage* target = o.GetComponent<Tavik::IDamage>();
  if (target == nullptr) return;
  const glm::vec3 dir = UnitOrUp(o.transform().position() - transform().position());
  const int left = target->TakeDamage(Tavik::DamageInfo(Tavik::DamageType::Normal, dir, kDamage));
  // The value returned by TakeDamage is read as the health left; only the death of a squad unit is
  // logged.
  if (left <= 0 && o.GetComponent<Tavik::Baby>() != nullptr)
    Tavik::PropServices::LogLevelEvent("level_{0}_grass_machine_kill_{1}", std::to_string(index));
}

// Only logs warnings for missing parts, so that a level's setup can be checked; it changes
// nothing.
void GrassMachine::CheckNull(const std::string& levelName) {
  const std::string name = gameObject().name();
  if (!wheel1) engine::Log::Warning(levelName + " wheel1 Null" + name);
  if (!wheel2) engine::Log::Warning(levelName + "wheel2 Null" + name);
  if (!switcher) engine::Log::Warning(levelName + "switcher null" + name);
  if (GetComponent<engine::AudioSource>() == nullptr) engine::Log::Warning(levelName + "Audio Source null" + name);
}

// ---- GrassMachineCollision ------------------------------------------------------------------------

namespace Tavik {

void GrassMachineCollision::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  if (o.CompareTag("Baby")) return;
  IDamage* target = o.GetComponent<IDamage>();
  if (target == nullptr) return;
  const float k = world().random().Range(kThrowMin, kThrowMax);
  const glm::vec3 away = UnitOrUp(o.transform().position() - transform().position());
  // Adding k times up tilts the throw: a target level to the side, (1, 0, 0), with k = 1 flies at
  // 45 degrees, and a larger k is steeper. The sum can cancel out, hence the second UnitOrUp.
  const glm::vec3 dir = UnitOrUp(away + glm::vec3(0.0f, 1.0f, 0.0f) * k);
  target->TakeDamage(DamageInfo(DamageType::Normal, dir, ::GrassMachine::kDamage));
}

// ---- Switcher -----------------------------------------------------------------------------------

void Switcher::OnTriggerEnter(engine::Collider& other) {
  if (trigged) return;
  // The parents are searched too, so a collider on a unit's child object also works the switch.
  if (other.gameObject().GetComponentInParent<Baby>() == nullptr) return;
  trigged = true;
  if (engine::GameObject* lever = num.get()) {
    engine::tween::LocalRotate(lever->transform(), glm::vec3(0.0f, 0.0f, -60.0f), 0.8f, engine::RotateMode::LocalAxisAdd);
    if (auto* r = lever->GetComponent<engine::Renderer>()) {
      const auto& own = r->materials();
      // Colours the second material, or the only one if there is just one.
      if (!own.empty()) own[std::min<std::size_t>(1, own.size() - 1)]->color({1.0f, 0.9215686f, 0.0156863f, 1.0f});
    }
  }
  // Raised even when there is no lever to turn; trigged makes it happen once.
  OnTriggered.Raise();
}

}  // namespace Tavik

// ---- Wheel --------------------------------------------------------------------------------------

void Wheel::OnUpdate() {
  GrassMachine* machine = grassMachine.get();
  // A radius of zero or less would break the division below, so such a wheel stays still.
  if (machine == nullptr || !machine->Actived() || !(radius > 0.0f)) return;
  radianVelocity = machine->Velocity / (radius * 6.2831855f);
  engine::GameObject* w = wheelTransform.get();
  engine::Transform& t = w != nullptr ? w->transform() : transform();
  const float degrees = radianVelocity * 57.29578f * world().time().deltaTime();
  // Multiplying on the right turns the wheel about its own x axis, whatever way it already faces.
  t.SetLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(-1.0f, 0.0f, 0.0f)));
}
