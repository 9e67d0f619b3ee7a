/*
 * Shows gameplay effects in two ways: one-shot effects are instantiated from templates through
 * Spawn, while grass, coin, snow and paralysis effects reuse objects already in the scene. Spawn
 * is the single place that picks the parent, places the copy, remembers it and reports a missing
 * template. Timed removals and switch-offs are delayed calls that hold handles, or belong to the
 * copy itself, so an object that has gone early is not touched. The grass effects also depend on
 * InitGrassFx, which copies the level's grass look onto their materials.
 */
#include "level/effects/fx_controller.h"

#include <set>

#include "framework/config/config.h"
#include "framework/core/extension_methods.h"
#include "framework/profile/profile.h"
#include "framework/profile/skin_data.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderers.h"
#include "platform/render/text_mesh.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_shortcuts.h"
#include "squad/units/baby.h"
#include "squad/group/baby_group.h"
#include "level/field/grass_unit.h"

FxController* FxController::instance_ = nullptr;

namespace {
// Effect templates already reported missing (each is logged once per game).
std::set<std::string>& ReportedMissing() {
  // Built on first use, and emptied by the process reset below so that a new game reports its
  // missing templates again.
  static std::set<std::string> reported;
  return reported;
}
const engine::ProcessReset resetReported{[] { ReportedMissing().clear(); }};
}  // namespace

namespace {
// "Effects/IceBreak" gives "IceBreak"; an id without a slash is returned whole.
std::string LastSegment(const std::string& id) {
  const size_t slash = id.find_last_of('/');
  return slash == std::string::npos ? id : id.substr(slash + 1);
}
}  // namespace

void FxController::OnCreate() {
  // The controller created last becomes the instance.
  instance_ = this;
  ready_ = false;
  engine::tween::DelayedCall(*this, 0.2f, [this] { ready_ = true; }, /*ignoreTimeScale*/ true);
  skinVfxDictionary_.clear();
  // Two templates with the same last segment share one key, and the later one in the list wins.
  for (const engine::ResourceRef& t : skinVfxTemplates) skinVfxDictionary_[LastSegment(t.id)] = t;
}

void FxController::OnDestroy() {
  // An older controller destroyed after a newer one was created must not clear the newer one's
  // registration.
  if (instance_ == this) instance_ = nullptr;
  grassFx.Reset();
  childGrassFx.Reset();
}

// A failed Spawn leaves this at the copy made before it.
engine::GameObject* FxController::lastCopy() const { return lastCopy_.get(); }

// Returns nullptr for an empty id, when no content is loaded or when the template cannot be
// instantiated, so callers that go on to use the copy must test it.
engine::GameObject* FxController::Spawn(const engine::ResourceRef& id, const glm::vec3& position) {
  if (id.empty()) return nullptr;
  engine::Content* content = engine::Content::Current();
  if (!content) return nullptr;
  engine::GameObject* parent = effectsParent ? effectsParent : &gameObject();
  engine::GameObject* copy = content->Instantiate(id.id, parent);
  if (!copy) {
    // insert reports true only for an id not yet in the set, which limits the warning to the first
    // failure.
    if (ReportedMissing().insert(id.id).second) engine::Log::Warning("Effect template missing or broken: " + id.id);
    return nullptr;
  }
  copy->transform().SetPosition(position);
  lastCopy_ = engine::ObjectHandle(copy, copy->handleId());
  return copy;
}

void FxController::FeedbackCollectCoin() {
  glm::vec3 leader;
  engine::ParticleSystem* sparkle = coinFeedbackFx.get();
  if (!sparkle) return;
  // When set, leaderPosition replaces the squad lookup entirely; if it returns false nothing is
  // emitted, with no fallback to the group.
  if (leaderPosition) {
    if (!leaderPosition(leader)) return;
  } else {
    Tavik::BabyGroup* group = Tavik::BabyGroup::Instance();
    Tavik::Baby* baby = group ? group->LeaderBaby() : nullptr;
    if (!baby) return;
    leader = baby->transform().position();
  }
  sparkle->transform().SetPosition(leader + glm::vec3(0.0f, 0.1f, 0.0f));
  sparkle->Emit(1);
}

void FxController::ShowRuneCollectFx(const glm::vec3& position) { Spawn(runeCollectFxTemplate, position); }

void FxController::ShowAppearSkinVFX(Tavik::Baby* baby) {
  if (!baby) return;
  const Tavik::SkinData* skin = baby->Skin();
  // A unit without a skin passes an empty id, which the overload below turns into the profile's
  // current skin.
  ShowAppearSkinVFX(baby->IsWhite(), skin ? skin->name : std::string(), baby->transform().position());
}

void FxController::ShowAppearSkinVFX(bool isWhite, const std::string& skinId, const glm::vec3& position) {
  if (isWhite) return;
  std::string key = skinId;
  if (key.empty())
    if (Tavik::Profile* p = Tavik::Profile::Instance()) key = p->CurrentSkin();
  auto it = skinVfxDictionary_.find(key);
  // A skin with no effect of its own is a normal case, so it returns without logging.
  if (it == skinVfxDictionary_.end()) return;
  if (engine::GameObject* copy = Spawn(it->second, position)) {
    // The handle is captured instead of the pointer because the copy may be destroyed before the 3
    // s are over.
    engine::ObjectHandle h(copy, copy->handleId());
    engine::tween::DelayedCall(*this, 3.0f, [h] {
      if (engine::GameObject* o = h.get()) engine::Destroy(o);
    });
  }
}

void FxController::ShowFreezeFx(const glm::vec3& position) {
  engine::GameObject* copy = Spawn(iceBreakFxTemplate, position);
  if (!copy) return;
  engine::ObjectHandle h(copy, copy->handleId());
  // Switched off after 3 s as before, and destroyed with it rather than left in the scene.
  ExtensionMethods::DelayRoutine(*this, 3.0f, [h] {
    if (engine::GameObject* o = h.get()) {
      o->SetActive(false);
      engine::Destroy(o);
    }
  });
}

namespace {
// Switches a scene-wide effect on, and off again 4 s (scaled) later.
void ShowFor4Seconds(FxController& owner, const engine::ObjectHandle& effect) {
  // Each call starts its own timer and cancels none. With calls at 0 s, 3 s and 5 s, the first
  // timer switches the effect off at 4 s, the third call switches it on again, and the second
  // call's timer ends it at 7 s.
  engine::GameObject* fx = effect.get();
  if (!fx) return;
  fx->SetActive(true);
  ExtensionMethods::DelayRoutine(owner, 4.0f, [effect] {
    if (engine::GameObject* o = effect.get()) o->SetActive(false);
  });
}
}  // namespace

void FxController::ShowNowFx() { ShowFor4Seconds(*this, snowFx); }

void FxController::ShowParalyzedFx() { ShowFor4Seconds(*this, paralyzedFx); }

void FxController::ShowEvilFx(const engine::Transform& t) {
  const glm::vec3 p = t.position();
  // Only x and z follow the transform; a unit at (3, 1.2, 5) gets its effect at (3, 0.194, 5).
  Spawn(evilFxTemplate, glm::vec3(p.x, 0.194f, p.z));
}

bool FxController::ShowGrassFx(const glm::vec3& position) {
  // The older pair gates both looks.
  if (!ready_ || !grassFx || !childGrassFx) return false;
  engine::Random& rng = random ? *random : engine::Random::Shared();
  // With a rate of 0.2 a draw of 0.15 emits and a draw of 0.2 does not. The draw comes after the
  // readiness test, so calls refused there do not advance the generator.
  if (!(rng.value() < fxGrassRate)) return false;
  // The switch is read on every call, here and in InitGrassFx, so after changing it InitGrassFx
  // must run again for the other set to take the grass look.
  engine::ParticleSystem* system = Tavik::Config::NewGrassEnabled ? grassFxNew.get() : grassFx.get();
  engine::ParticleSystem* child = Tavik::Config::NewGrassEnabled ? childGrassFxNew.get() : childGrassFx.get();
  if (!system || !child) return false;
  const int count = Tavik::Config::NewGrassEnabled ? 2 : 1;
  // Only the main system is moved here; the child system emits from wherever its own transform
  // stands.
  system->transform().SetPosition(position);
  system->Emit(count);
  child->Emit(count);
  return true;
}

// This and the four methods below drop Spawn's result, so a caller is not told whether a copy
// appeared.
void FxController::ShowSuperBossDeadFx(const glm::vec3& position) { Spawn(superBossDeadFxTemplate, position); }
void FxController::ShowHitEnemyFx(const glm::vec3& position) { Spawn(hitEnemyFxTemplate, position); }
void FxController::ShowBulletFx(const glm::vec3& position) { Spawn(bulletImpactTemplate, position); }
void FxController::ShowBulletImpactMagic1(const glm::vec3& position) { Spawn(bulletMagicImpactTemplate, position); }
void FxController::ShowBulletImpactMagic2(const glm::vec3& position) { Spawn(bulletMagicImpactTemplate02, position); }

engine::GameObject* FxController::ShowGemBonusText(const glm::vec3& position, int amount) {
  engine::GameObject* copy = Spawn(gem3dBonusTemplate, position);
  if (!copy) return nullptr;
  if (auto* text = copy->GetComponentInChildren<engine::TextMesh>(true)) text->text = "+" + std::to_string(amount);
  engine::Transform& t = copy->transform();
  // The template's scale must be read before it is overwritten with 1, as it is the end value of
  // the first tween.
  const glm::vec3 own = t.localScale();
  t.SetLocalScale(glm::vec3(1.0f));
  // Jump to scale 1, back to the template's scale over 0.3 s, rise 1 over 3 s, wait 0.4 s,
  // shrink to 0 over 0.3 s; then the copy is removed instead of staying in the scene.
  engine::tween::Scale(t, own, 0.3f);
  // The delays chain the steps: the scale ends at 0.3 s, the rise runs from 0.3 to 3.3 s, and the
  // shrink from 3.7 to 4.0 s. A changed duration means changing the later delays and the removal
  // time too.
  engine::tween::MoveY(t, position.y + 1.0f, 3.0f).SetDelay(0.3f);
  engine::tween::Scale(t, 0.0f, 0.3f).SetDelay(3.7f);
  // The call belongs to the copy, not to the service, so it ends with the copy and can hold the
  // plain pointer.
  engine::tween::DelayedCall(*copy, 4.0f, [copy] { engine::Destroy(copy); });
  return copy;
}

void FxController::InitGrassFx() {
  // The level's grass look: the baked skin's material unless the scene wires another.
  std::shared_ptr<engine::Material> grass = grassMaterial ? grassMaterial() : Tavik::GrassUnit::material;
  // With no grass material yet, the effects keep their own look, so this must run after the
  // level's grass material is set.
  if (!grass) return;
  if (Tavik::Config::NewGrassEnabled) {
    // The newer look takes the grass texture and leaves the colour alone; the older one below does
    // the reverse. Unset systems and those without a material are passed over.
    for (const auto& handle : {grassFxRenderer1New, grassFxRenderer2New})
      if (engine::ParticleSystem* ps = handle.get(); ps && ps->material) ps->material->mainTexture(grass->mainTexture());
  } else {
    // The older look tints from the grass colour.
    for (const auto& handle : {grassFxRenderer1, grassFxRenderer2})
      if (engine::ParticleSystem* ps = handle.get(); ps && ps->material) ps->material->color(grass->color());
  }
}
