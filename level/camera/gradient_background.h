#pragma once
// GradientBackground: a vertex-coloured quad that fills an orthographic camera's view at a fixed
// distance, coloured bottom to top by the two ends of a colour gradient, with a fade to another
// gradient.
//
//   auto& bg = cameraObject.AddComponent<Tavik::GradientBackground>();
//   bg.camera = engine::MakeHandle(&orthoCamera);        // default: the own camera
//   bg.SetGradient(Tavik::ColorGradient::Of(bottom, top));
//   bg.FadeTo(Tavik::ColorGradient::Of(otherBottom, otherTop));   // 1 s, default ease
//
// When enabled: color0/color1 = the gradient at 0 and 1, then the backdrop object (a child named
// "GradientBackgroundObject" at local (0, 0, 100), created once, with a MeshFilter, a
// MeshRenderer without shadows, and a material of `shader`) gets its mesh and is scaled to the
// camera's view: (2 * size * aspect, 2 * size) for the camera's orthographic size and aspect.
// The mesh: corners (-0.5,-0.5,0) (0.5,-0.5,0) (0.5,0.5,0) (-0.5,0.5,0), triangles (0,2,1) and
// (0,3,2), normals (0,0,-1), uv (0,0), colours color0, color0, color1, color1.
// Every colour change refills the colours of that ONE mesh (no new mesh per change; the renderer
// keeps its GPU buffers). The backdrop's z scale is 1, not 0: the quad is flat, and a singular
// model matrix would only spoil its normal maths.
// FadeTo tweens t 0 -> 1 over 1 s and sets N * t + O * (1 - t) per end; it does not replace the
// stored gradient; a new FadeTo replaces a running one. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/tween/tween.h"

namespace engine {
class Camera;
class Mesh;
class Transform;
}  // namespace engine

namespace Tavik {

// A colour gradient: keys sorted by time in [0, 1]; evaluated linearly, clamped at the ends.
struct ColorGradient {
  struct Key {
    float time = 0.0f;
    glm::vec4 color{1.0f};
    template <class V>
    void Describe(V& v) {
      v("time", time);
      v("color", color);
    }
  };
  std::vector<Key> keys;

  static ColorGradient Of(const glm::vec4& start, const glm::vec4& end) { return {{{0.0f, start}, {1.0f, end}}}; }
  // White with no keys; the one key's colour with one.
  glm::vec4 Evaluate(float t) const;
  template <class V>
  void Describe(V& v) {
    v("keys", keys);
  }
};

class GradientBackground : public engine::Component {
 public:
  static constexpr float kDistance = 100.0f;
  static constexpr float kFadeSeconds = 1.0f;

  engine::ComponentHandle<engine::Camera> camera;
  ColorGradient gradient = ColorGradient::Of({0.42f, 0.75f, 0.95f, 1.0f}, {0.85f, 0.95f, 1.0f, 1.0f});
  std::string shader = "VertexColor";
  glm::vec4 color0{1.0f};
  glm::vec4 color1{1.0f};

  template <class V>
  void Describe(V& v) {
    v("camera", camera);
    v("gradient", gradient);
    v("shader", shader);
  }

  void UpdateGradient();
  void SetGradient(const ColorGradient& value);
  void FadeTo(const ColorGradient& value);
  void SetGradientColor(const glm::vec4& c0, const glm::vec4& c1);
  // Switches off shadows on the renderer of `transform`'s object (null: this object).
  virtual void CreateMeshRenderer(engine::Transform* transform);

  engine::GameObject* backgroundObject() const { return bgObj_.get(); }
  const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void CreateOrGetBackgroundObject();
  engine::GameObject* CreateGradientObject(float distance);
  void FillMesh(const glm::vec4& c0, const glm::vec4& c1);
  void SetMeshLocalScale();
  engine::Camera* ViewCamera() const;

  engine::ObjectHandle bgObj_;
  std::shared_ptr<engine::Mesh> mesh_;
  engine::TweenHandle fade_;
};

}  // namespace Tavik
