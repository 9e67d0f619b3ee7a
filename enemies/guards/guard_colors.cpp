/*
 * Guard, corpse and decorative-guard colours are applied here by writing to the materials that the
 * listed renderers hold. UpdateColor gathers the switch, the profile level and the palette, and
 * Paint works from those arguments. A colour drawn from the palette is stored in the guard's
 * `color` field, and SetDeadColor later reads it through Color(), so the guard has to be painted
 * before its corpse. Null renderers and missing materials are skipped, so a partly filled content
 * entry still paints the rest.
 */
#include "enemies/guards/guard_colors.h"

#include "framework/config/experiment_manager.h"
#include "framework/profile/profile.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderers.h"
#include "platform/render/shader.h"
#include "squad/skins/skin_texture.h"
#include "squad/units/gameplay_data.h"

namespace {

// A name that finds no shader leaves the material with the shader it already has.
void SetShader(engine::Material& m, const std::string& name) {
  if (auto s = engine::Shader::Find(name)) m.shader = s;
}

std::shared_ptr<engine::Material> MakeMaterial(const Tavik::MaterialSpec& spec) {
  auto m = engine::Material::Create(spec.shader);
  m->color(spec.color);
  return m;
}

}  // namespace

// ---- SetRedmanColor ------------------------------------------------------------------------------

void SetRedmanColor::ChangeColors() {
  for (const auto& h : renderers) {
    engine::Renderer* r = h.get();
    engine::Material* m = r != nullptr ? r->material() : nullptr;
    if (m == nullptr) continue;
    m->color(color);
    SetShader(*m, shader);
  }
  // The body comes after the loop so that bodyShader wins when the body is also among `renderers`.
  if (engine::Renderer* body = bodyRender.get())
    if (engine::Material* m = body->material()) SetShader(*m, bodyShader);
}

void SetRedmanColor::UpdateColor() {
  const Tavik::Profile* profile = Tavik::Profile::Instance();
  Tavik::GameplayData* data = Tavik::GameplayData::Instance();
  static const std::vector<glm::vec4> kNone;
  // Without a profile the level counts as 0, which is not above kColorLevel, and without gameplay
  // data the palette is empty. In both cases the guard keeps its own colour.
  Paint(Tavik::ExperimentManager::EnemyWithColors, profile != nullptr ? profile->Level() : 0,
        data != nullptr ? data->RandomRedmanColors : kNone);
}

void SetRedmanColor::Paint(bool enemyWithColors, int profileLevel, const std::vector<glm::vec4>& palette) {
  ChangeColors();
  if (enemyWithColors) {
    // The comparison is strict: level 33 keeps the guard's own colour, level 34 draws one. The
    // empty test also keeps the indexing below from running on an empty palette.
    if (profileLevel > kColorLevel && !palette.empty()) {
      // Overwriting the field is what makes the second ChangeColors call paint the new colour, and
      // what lets the corpse match the guard.
      color = palette[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(palette.size())))];
      ChangeColors();
    }
    return;
  }
  // From here on the switch is off. The field `color` is left alone, so Color() still returns the
  // content's colour and not OriginColor; UpdateDeadObjects makes that substitution itself.
  engine::Renderer* body = bodyRender.get();
  if (body != nullptr)
    if (engine::Material* m = body->material()) {
      SetShader(*m, bodyShader);
      if (auto texture = Tavik::LoadSkinTexture(bodyTexture)) m->mainTexture(texture);
      m->color(glm::vec4(1.0f));
    }
  for (const auto& h : renderers) {
    engine::Renderer* r = h.get();
    // The body may also be in the list; without this test it would lose the white and the
    // bodyShader it has just received.
    if (r == nullptr || r == body) continue;
    if (engine::Material* m = r->material()) {
      SetShader(*m, shader);
      m->color(OriginColor);
    }
  }
}

// ---- SetDeadColor --------------------------------------------------------------------------------

void SetDeadColor::Apply(bool enemyWithColors) {
  // The order matters: UpdateDeadObjects tints index 1, so `dead` must come second and `bone`
  // keeps its own colour. The list is replaced before the tinting, which would otherwise go to the
  // old materials.
  if (engine::Renderer* r = deadRender.get()) r->sharedMaterials = {MakeMaterial(bone), MakeMaterial(dead)};
  // On an object without a SetRedmanColor, redmanColor keeps its present value, white by default.
  if (auto* guard = GetComponent<SetRedmanColor>()) redmanColor = guard->Color();
  UpdateDeadObjects(enemyWithColors);
}

void SetDeadColor::UpdateDeadObjects(bool enemyWithColors) {
  if (!enemyWithColors) redmanColor = SetRedmanColor::OriginColor;
  if (engine::ParticleSystem* ps = deadPs.get()) ps->main.startColor = engine::MinMaxColor(redmanColor);
  if (engine::SpriteRenderer* sprite = deadSprite.get()) sprite->color = redmanColor;
  if (engine::Renderer* r = deadRender.get()) {
    const auto& materials = r->materials();
    if (materials.size() >= 2 && materials[1]) materials[1]->color(redmanColor);
  }
}

// ---- SetFloatingReman ----------------------------------------------------------------------------

void SetFloatingReman::OnCreate() { Paint(Tavik::ExperimentManager::EnemyWithColors); }

// One colour is drawn per call and shared by all the renderers, so a decorative guard made of
// several parts stays uniform.
void SetFloatingReman::Paint(bool enemyWithColors) {
  glm::vec4 c = SetRedmanColor::OriginColor;
  if (enemyWithColors && !randomColors.empty())
    c = randomColors[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(randomColors.size())))];
  for (const auto& h : renderers)
    if (engine::Renderer* r = h.get())
      if (engine::Material* m = r->material()) m->color(c);
}
