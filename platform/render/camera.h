#pragma once
// engine::Camera: a view of the scene, on the object whose transform places it.
//
// Conventions: the world is left-handed with y up and +z forward; a camera looks along its
// transform's forward (+z) with its up (+y). Screen points are pixels from the TOP-LEFT of the
// camera's target (the window, or targetTexture), y down, like the input pointer; their z is
// the distance in world units in front of the camera along its forward axis (the view depth).
// Viewport points and Camera::rect are the same space normalised: (0,0) top-left, (1,1)
// bottom-right.
//   worldToCameraMatrix: world -> view space where the camera sits at the origin looking along +z.
//   projectionMatrix:    view -> GL clip space (x, y, z in -1..1 after the divide; near -> -1).
//   So clip = projectionMatrix * worldToCameraMatrix * world (the game's shadow matrices rely on it).
//
// Usage:
//   auto& cam = obj.AddComponent<engine::Camera>();
//   cam.fieldOfView = 60; cam.clearFlags = engine::CameraClearFlags::SolidColor;
//   glm::vec3 s = cam.WorldToScreenPoint(unit.position());      // s.z < 0: behind the camera
//   engine::Ray r = cam.ScreenPointToRay({touch.x, touch.y, 0});
//   engine::Camera* main = engine::Camera::main();               // first enabled "MainCamera"
//
// Stacking: cameras render in increasing `depth` (ties: creation order); each clears as its
// clearFlags say, so a camera with Depth or Nothing draws on top of those before it.
// A camera with a targetTexture draws there and not on the screen. A replacement shader draws
// every object with that shader (when replacementTag is empty) or only objects whose shader's
// tag equals the tag (their own materials' values still apply).
// After a camera renders, OnCameraRendered(camera) runs on the components of its object; then,
// when any of them implement OnCameraImage(src, dst), the frame goes through them in order
// (windowed only); a component that does not copy src to dst (Graphics::Blit) leaves dst as it
// was, so a post effect must always blit.
//
// The projection maths work headless (no GL): game logic may use them in tests.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/render/ray.h"
#include "platform/render/rect.h"

namespace engine {

class RenderTexture;
class Shader;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
constexpr std::array<const char*, 4> EnumNames(CameraClearFlags) { return {"Skybox", "SolidColor", "Depth", "Nothing"}; }

// The pure projection maths (also used by Camera): inputs spelled out, no scene needed.
struct CameraProjection {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool orthographic = false;
  float fieldOfView = 60.0f;        // vertical, degrees
  float orthographicSize = 5.0f;    // half the view height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Rect pixelRect{0, 0, 720, 1280};  // where the camera draws, in target pixels
  bool hasCustomProjection = false;  // use customProjection instead of the computed one
  glm::mat4 customProjection{1.0f};

  float aspect() const { return pixelRect.height > 0.0f ? pixelRect.width / pixelRect.height : 1.0f; }
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;   // x, y in 0..1
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  Ray ScreenPointToRay(const glm::vec3& screen) const;
};

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  // --- projection ---
  bool orthographic = false;
  float fieldOfView = 60.0f;
  float orthographicSize = 5.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Rect rect{0, 0, 1, 1};  // normalised viewport of the target
  // --- what and how it draws ---
  uint32_t cullingMask = 0xFFFFFFFFu;  // bit per layer
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  float depth = 0.0f;
  std::shared_ptr<RenderTexture> targetTexture;

  void SetReplacementShader(std::shared_ptr<Shader> shader, const std::string& replacementTag);
  void ResetReplacementShader();
  const std::shared_ptr<Shader>& replacementShader() const { return replacementShader_; }
  const std::string& replacementTag() const { return replacementTag_; }

  // An explicit projection replaces the computed one until ResetProjectionMatrix().
  void SetProjectionMatrix(const glm::mat4& m) { customProjection_ = true; projection_ = m; }
  void ResetProjectionMatrix() { customProjection_ = false; }

  // --- derived ---
  int pixelWidth() const;
  int pixelHeight() const;
  Rect pixelRect() const;
  float aspect() const;
  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 cameraToWorldMatrix() const;
  glm::mat4 projectionMatrix() const;
  CameraProjection projection() const;  // snapshot of the maths inputs

  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const { return projection().WorldToScreenPoint(world); }
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const { return projection().ScreenToWorldPoint(screen); }
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const { return projection().WorldToViewportPoint(world); }
  glm::vec3 ViewportToWorldPoint(const glm::vec3& v) const { return projection().ViewportToWorldPoint(v); }
  Ray ScreenPointToRay(const glm::vec3& screen) const;

  // --- lookup in the current world ---
  // The first enabled camera (creation order) whose object is tagged "MainCamera", else nullptr.
  static Camera* main();
  // Enabled cameras in render order (depth, then creation order).
  static std::vector<Camera*> allCameras();

  uint64_t creationIndex() const { return creationIndex_; }

  // Content fields (templates and scenes).
  template <class V>
  void Describe(V& v) {
    v("orthographic", orthographic);
    v("fieldOfView", fieldOfView);
    v("orthographicSize", orthographicSize);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("cullingMask", cullingMask);
    v("clearFlags", clearFlags);
    v("backgroundColor", backgroundColor);
    v("depth", depth);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<Shader> replacementShader_;
  std::string replacementTag_;
  bool customProjection_ = false;
  glm::mat4 projection_{1.0f};
  uint64_t creationIndex_;
  class RenderSystem* registeredIn_ = nullptr;  // unregistered from it on destruction
  friend class RenderSystem;
};

}  // namespace engine
