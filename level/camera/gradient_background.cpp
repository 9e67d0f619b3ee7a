/*
 * Keeps one quad behind the scene and recolours it from two end colours. Enabling, setting a
 * gradient and each fade step all end in CreateOrGetBackgroundObject, which makes whatever is
 * absent, refills the colours and refits the scale. Only the gradient's values at 0 and 1 reach
 * the quad, so keys in between do not show.
 */
#include "level/camera/gradient_background.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"
#include "platform/tween/tween_shortcuts.h"

namespace Tavik {

glm::vec4 ColorGradient::Evaluate(float t) const {
  if (keys.empty()) return glm::vec4(1.0f);
  // Sorting a copy lets the keys be stored in any order; the stable sort keeps keys with equal
  // times in their stored order, which decides the side of a hard colour step each one colours.
  std::vector<Key> sorted = keys;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
  // Written as a negation so that a NaN time also ends here, with the first colour.
  if (!(t > sorted.front().time)) return sorted.front().color;
  if (t >= sorted.back().time) return sorted.back().color;
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    const Key& a = sorted[i - 1];
    const Key& b = sorted[i];
    if (t <= b.time) {
      const float span = b.time - a.time;
      // For keys at 0.2 and 0.6, t = 0.3 gives k = 0.1 / 0.4 = 0.25, a quarter of the way to the
      // later colour.
      const float k = span > 0.0f ? (t - a.time) / span : 1.0f;
      return a.color + (b.color - a.color) * k;
    }
  }
  return sorted.back().color;
}

engine::Camera* GradientBackground::ViewCamera() const {
  if (engine::Camera* c = camera.get()) return c;
  return gameObject().GetComponentInParent<engine::Camera>(true);
}

void GradientBackground::OnEnable() {
  color0 = gradient.Evaluate(0.0f);
  color1 = gradient.Evaluate(1.0f);
  CreateOrGetBackgroundObject();
}

void GradientBackground::OnDestroy() { fade_.Kill(); }

// Changes no colour, but refits the quad, which is how a new aspect or orthographic size is picked
// up without a recolour.
void GradientBackground::UpdateGradient() { CreateOrGetBackgroundObject(); }

void GradientBackground::SetGradient(const ColorGradient& value) {
  gradient = value;
  color0 = gradient.Evaluate(0.0f);
  color1 = gradient.Evaluate(1.0f);
  CreateOrGetBackgroundObject();
}

void GradientBackground::FadeTo(const ColorGradient& value) {
  const glm::vec4 n0 = value.Evaluate(0.0f), n1 = value.Evaluate(1.0f);
  // The colours on show now are the starting point, so a fade that interrupts another continues
  // from the current mix without a jump. The stored gradient stays as it was, and the next enable
  // brings its colours back.
  const glm::vec4 o0 = color0, o1 = color1;
  fade_.Kill();
  fade_ = engine::tween::To(0.0f, 1.0f, kFadeSeconds, [this, n0, n1, o0, o1](float t) {
    SetGradientColor(n0 * t + o0 * (1.0f - t), n1 * t + o1 * (1.0f - t));
  });
  fade_.SetTarget(this).SetLink(engine::tween::LinkTo(*this));
}

void GradientBackground::SetGradientColor(const glm::vec4& c0, const glm::vec4& c1) {
  color0 = c0;
  color1 = c1;
  CreateOrGetBackgroundObject();
}

void GradientBackground::CreateOrGetBackgroundObject() {
  // An empty handle means the first call or a destroyed backdrop. The mesh outlives the object and
  // is assigned again below; the material is made only here, so a later change of shader waits for
  // a new object.
  if (!bgObj_) bgObj_ = engine::MakeHandle(CreateGradientObject(kDistance));
  FillMesh(color0, color1);
  if (engine::GameObject* bg = bgObj_.get()) {
    if (auto* filter = bg->GetComponent<engine::MeshFilter>()) filter->sharedMesh = mesh_;
  }
  SetMeshLocalScale();
}

engine::GameObject* GradientBackground::CreateGradientObject(float distance) {
  engine::GameObject* o = world().CreateObject("GradientBackgroundObject", &gameObject());
  o->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  o->transform().SetLocalPosition({0.0f, 0.0f, distance});
  o->AddComponent<engine::MeshFilter>();
  auto& renderer = o->AddComponent<engine::MeshRenderer>();
  // Must follow the AddComponent call above: despite its name, the method only adjusts a renderer
  // that already exists.
  CreateMeshRenderer(&o->transform());
  renderer.sharedMaterial(engine::Material::Create(shader));
  return o;
}

void GradientBackground::CreateMeshRenderer(engine::Transform* t) {
  engine::GameObject& o = t != nullptr ? t->gameObject() : gameObject();
  if (auto* renderer = o.GetComponent<engine::MeshRenderer>()) {
    renderer->castShadows = false;
    renderer->receiveShadows = false;
  }
}

void GradientBackground::FillMesh(const glm::vec4& c0, const glm::vec4& c1) {
  if (!mesh_) {
    mesh_ = std::make_shared<engine::Mesh>();
    mesh_->name = "GradientBackground";
    mesh_->vertices = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}};
    mesh_->normals.assign(4, glm::vec3(0.0f, 0.0f, -1.0f));
    mesh_->uv.assign(4, glm::vec2(0.0f));
    // The vertices run bottom left, bottom right, top right, top left, so the first two take the
    // bottom colour and the last two the top one.
    mesh_->colors = {c0, c0, c1, c1};
    mesh_->SetTriangles({0, 2, 1, 0, 3, 2});
    mesh_->RecalculateBounds();
    return;
  }
  // Positions do not change, so the bounds stay valid; MarkChanged signals that the colours
  // differ.
  mesh_->colors = {c0, c0, c1, c1};
  mesh_->MarkChanged();
}

void GradientBackground::SetMeshLocalScale() {
  engine::GameObject* bg = bgObj_.get();
  engine::Camera* cam = ViewCamera();
  if (bg == nullptr || cam == nullptr) return;
  const float s = cam->orthographicSize;
  const float a = cam->aspect();  // follows the screen (or its target) every time
  // The quad is one unit wide and high, so the scale is its size: an orthographic size of 5 with
  // aspect 0.5 gives 5 by 10.
  bg->transform().SetLocalScale({2.0f * s * a, 2.0f * s, 1.0f});
}

}  // namespace Tavik
