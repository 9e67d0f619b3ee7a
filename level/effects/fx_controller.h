#pragma once
// FxController: the gameplay scene's effects service (reached through the static Instance).
//
//   if (auto* fx = FxController::Instance()) fx->ShowGrassFx(cutPosition);
//   FxController::Instance()->ShowFreezeFx(guard.transform().position());
//
// It owns the long-lived particle systems (grass clippings, coin sparkle) and the scene-wide
// snow and paralysis objects, and makes a fresh copy of a template for every one-shot effect,
// under the gameplay controller's object (`effectsParent`, set by Gameplay when it is created;
// else the service's own object), placed at the given world position. No pool.
//
// Lifetimes: the skin-appear copy is destroyed 3 s later; the ice-break copy is switched off 3 s
// later and destroyed with it; the gem text rises, shrinks to 0 and is then destroyed; snow and
// paralysis switch off 4 s after the call that switched them on (a second call within 4 s does
// not extend them). The 3 s / 4 s delays run on scaled time on the service, so they stop with it.
// Grass clippings: nothing during the first 0.2 s of real time after creation, nothing without
// grassFx and childGrassFx, and then only when a draw from `random` (default: the engine's
// shared generator) is below fxGrassRate (0.2); the systems are moved and re-emitted.
//
// Content ("FxController" fields): the particle systems and the scene-wide snow and paralysis
// objects are paths within the scene; the one-shot effects are template ids
// ("Effects/IceBreak"); a missing or broken template shows nothing (logged once per id).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/data/fields.h"
#include "platform/render/particle_system.h"

namespace engine {
class GameObject;
class Material;
class Random;
class Transform;
}  // namespace engine

namespace Tavik {
class Baby;
}

class FxController : public engine::Component {
 public:
  static FxController* Instance() { return instance_; }

  // ---- Content references ---------------------------------------------------------------------
  // Particle systems of the scene (paths within the scene file). The clippings' "renderers" are
  // the systems whose material takes the grass look (a particle system draws with its own
  // material).
  engine::ComponentHandle<engine::ParticleSystem> grassFx;
  engine::ComponentHandle<engine::ParticleSystem> childGrassFx;
  engine::ComponentHandle<engine::ParticleSystem> grassFxRenderer1;
  engine::ComponentHandle<engine::ParticleSystem> grassFxRenderer2;
  engine::ComponentHandle<engine::ParticleSystem> grassFxNew;
  engine::ComponentHandle<engine::ParticleSystem> childGrassFxNew;
  engine::ComponentHandle<engine::ParticleSystem> grassFxRenderer1New;
  engine::ComponentHandle<engine::ParticleSystem> grassFxRenderer2New;
  engine::ComponentHandle<engine::ParticleSystem> coinFeedbackFx;
  engine::ComponentHandle<engine::ParticleSystem> slashFxTemplate;
  // One-shot effects: templates by content id.
  engine::ResourceRef bulletImpactTemplate;
  engine::ResourceRef bulletMagicImpactTemplate;
  engine::ResourceRef bulletMagicImpactTemplate02;
  engine::ResourceRef gem3dBonusTemplate;
  engine::ResourceRef superBossDeadFxTemplate;
  engine::ResourceRef hitEnemyFxTemplate;
  engine::ResourceRef runeCollectFxTemplate;
  engine::ResourceRef iceBreakFxTemplate;
  // Scene-wide objects, normally inactive.
  engine::ObjectHandle snowFx;
  engine::ObjectHandle paralyzedFx;
  engine::ResourceRef evilFxTemplate;
  std::vector<engine::ResourceRef> skinVfxTemplates;  // the last segment of each id is its skin id
  bool testSkinVFX = false;
  float fxGrassRate = 0.2f;
  int testskinIndex = 0;

  // Where one-shot copies go: the gameplay controller's object (Gameplay sets it when created);
  // null: this object.
  engine::GameObject* effectsParent = nullptr;
  // The generator of the clippings' draw; null: engine::Random::Shared().
  engine::Random* random = nullptr;
  // The leader position for FeedbackCollectCoin; unset: the squad group's leader.
  std::function<bool(glm::vec3&)> leaderPosition;
  // The grass material whose main texture the clippings take; unset: the baked grass skin's.
  std::function<std::shared_ptr<engine::Material>()> grassMaterial;

  template <class V>
  void Describe(V& v) {
    v("grassFx", grassFx);
    v("childGrassFx", childGrassFx);
    v("grassFxRenderer1", grassFxRenderer1);
    v("grassFxRenderer2", grassFxRenderer2);
    v("grassFxNew", grassFxNew);
    v("childGrassFxNew", childGrassFxNew);
    v("grassFxRenderer1New", grassFxRenderer1New);
    v("grassFxRenderer2New", grassFxRenderer2New);
    v("coinFeedbackFx", coinFeedbackFx);
    v("slashFxTemplate", slashFxTemplate);
    v("bulletImpactTemplate", bulletImpactTemplate);
    v("bulletMagicImpactTemplate", bulletMagicImpactTemplate);
    v("bulletMagicImpactTemplate02", bulletMagicImpactTemplate02);
    v("gem3dBonusTemplate", gem3dBonusTemplate);
    v("superBossDeadFxTemplate", superBossDeadFxTemplate);
    v("hitEnemyFxTemplate", hitEnemyFxTemplate);
    v("runeCollectFxTemplate", runeCollectFxTemplate);
    v("iceBreakFxTemplate", iceBreakFxTemplate);
    v("snowFx", snowFx);
    v("paralyzedFx", paralyzedFx);
    v("evilFxTemplate", evilFxTemplate);
    v("skinVfxTemplates", skinVfxTemplates);
    v("testSkinVFX", testSkinVFX);
    v("fxGrassRate", fxGrassRate);
  }

  bool ready() const { return ready_; }

  // ---- The catalogue ------------------------------------------------------------------------
  void FeedbackCollectCoin();
  void ShowRuneCollectFx(const glm::vec3& position);
  void ShowAppearSkinVFX(Tavik::Baby* baby);
  // The same, from the unit's facts (white unit, skin id or empty for Profile.CurrentSkin).
  void ShowAppearSkinVFX(bool isWhite, const std::string& skinId, const glm::vec3& position);
  void ShowFreezeFx(const glm::vec3& position);
  void ShowNowFx();
  void ShowParalyzedFx();
  void ShowEvilFx(const engine::Transform& t);
  // Returns true when clippings were emitted.
  bool ShowGrassFx(const glm::vec3& position);
  void ShowSuperBossDeadFx(const glm::vec3& position);
  void ShowHitEnemyFx(const glm::vec3& position);
  void ShowBulletFx(const glm::vec3& position);
  void ShowBulletImpactMagic1(const glm::vec3& position);
  void ShowBulletImpactMagic2(const glm::vec3& position);
  engine::GameObject* ShowGemBonusText(const glm::vec3& position, int amount);
  void InitGrassFx();
  void Test01() { ShowGrassFx({0.0f, 1.0f, 0.0f}); }

  // The copy made by the last one-shot effect (tests).
  engine::GameObject* lastCopy() const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  engine::GameObject* Spawn(const engine::ResourceRef& id, const glm::vec3& position);

  static FxController* instance_;
  bool ready_ = false;
  std::map<std::string, engine::ResourceRef> skinVfxDictionary_;
  engine::ObjectHandle lastCopy_;
};
