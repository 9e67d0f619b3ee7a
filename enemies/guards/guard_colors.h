#pragma once
// The colouring of the guard templates, their corpses and decorative guards. With the colour
// switch ExperimentManager::EnemyWithColors off (its fixed value) every guard wears the standard
// guard red, OriginColor.
//
// SetRedmanColor (on the guard), when created: every listed renderer gets colour `color` and
// shader `shader`, the body renderer shader `bodyShader`. Then, with the switch off: the body
// renderer shows `bodyTexture` in white with `bodyShader`, every other listed renderer `shader`
// in OriginColor. With the switch on above profile level 33 the guard takes a colour of the
// scene's palette (GameplayData::RandomRedmanColors) and is painted again; an empty palette keeps
// its own colour.
// SetDeadColor (on the guard, next to SetRedmanColor), once before the first frame (so the
// guard's final colour is read whatever the component order): the corpse renderer's materials
// become [bone, dead]; the colour is OriginColor with the switch off, else the guard's; the
// corpse's particle start colour, its sprite and its second material take it.
// SetFloatingReman (decorative guards), when created: every listed renderer gets OriginColor, or
// with the switch on a colour of `randomColors` (an empty list keeps OriginColor).
// Content: "SetRedmanColor" (shader, bodyShader, color, bodyTexture, bodyRender, renderers),
// "SetDeadColor" (deadRender, deadPs, deadSprite, bone, dead), "SetFloatingReman" (renderers,
// randomColors). A material is {"shader": "Lit", "color": "#RRGGBB"}.
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "framework/config/experiment_manager.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/data/fields.h"

namespace engine {
class Renderer;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace Tavik {

// A material as content names it.
struct MaterialSpec {
  std::string shader = "Lit";
  glm::vec4 color{1.0f};
  template <class V>
  void Describe(V& v) {
    v("shader", shader);
    v("color", color);
  }
};

}  // namespace Tavik

class SetRedmanColor : public engine::Component {
 public:
  static constexpr glm::vec4 OriginColor{0.85546875f, 0.24609375f, 0.2890625f, 1.0f};
  static constexpr int kColorLevel = 33;  // palette colours only above this level

  std::string shader = "Lit";
  std::string bodyShader = "Lit";
  glm::vec4 color{1.0f, 0.0f, 0.0f, 1.0f};
  engine::ResourceRef bodyTexture;
  engine::ComponentHandle<engine::Renderer> bodyRender;
  std::vector<engine::ComponentHandle<engine::Renderer>> renderers;

  template <class V>
  void Describe(V& v) {
    v("shader", shader);
    v("bodyShader", bodyShader);
    v("color", color);
    v("bodyTexture", bodyTexture);
    v("bodyRender", bodyRender);
    v("renderers", renderers);
  }

  const glm::vec4& Color() const { return color; }
  void UpdateColor();
  // The colouring with the switch and the level given (UpdateColor passes the game's).
  void Paint(bool enemyWithColors, int profileLevel, const std::vector<glm::vec4>& palette);

 protected:
  void OnCreate() override { UpdateColor(); }

 private:
  void ChangeColors();
};

class SetDeadColor : public engine::Component {
 public:
  engine::ComponentHandle<engine::Renderer> deadRender;
  engine::ComponentHandle<engine::ParticleSystem> deadPs;
  engine::ComponentHandle<engine::SpriteRenderer> deadSprite;
  Tavik::MaterialSpec bone;
  Tavik::MaterialSpec dead;
  glm::vec4 redmanColor{1.0f};

  template <class V>
  void Describe(V& v) {
    v("deadRender", deadRender);
    v("deadPs", deadPs);
    v("deadSprite", deadSprite);
    v("bone", bone);
    v("dead", dead);
  }

  // The corpse's materials and colour with the switch given (the first frame passes the game's).
  void Apply(bool enemyWithColors);
  void UpdateDeadObjects(bool enemyWithColors);

 protected:
  void OnStart() override { Apply(Tavik::ExperimentManager::EnemyWithColors); }
};

class SetFloatingReman : public engine::Component {
 public:
  std::vector<engine::ComponentHandle<engine::Renderer>> renderers;
  std::vector<glm::vec4> randomColors;

  template <class V>
  void Describe(V& v) {
    v("renderers", renderers);
    v("randomColors", randomColors);
  }

  void Paint(bool enemyWithColors);

 protected:
  void OnCreate() override;
};
