/*
 * Turns camera settings into view and projection matrices and converts points between world,
 * viewport and screen space. The maths lives in CameraProjection, a plain value that
 * Camera::projection() fills from the transform, the lens fields and the current pixel rectangle;
 * Camera's matrix and ray methods build a new one on every call. Viewport and screen y grow
 * downward, and z in both spaces is the depth along the camera's forward axis. Enabling a Camera
 * registers it with its world's RenderSystem, which is where the static lookups find it.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/render_system.h"
#include "platform/render/render_texture.h"
#include "platform/render/screen.h"

namespace engine {

// --- CameraProjection -----------------------------------------------------------------------

glm::mat4 CameraProjection::ViewMatrix() const {
  // Only position and rotation enter, so scale on the camera's object does not distort the view.
  const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
  return glm::inverse(cameraToWorld);
}

glm::mat4 CameraProjection::ProjectionMatrix() const {
  if (hasCustomProjection) return customProjection;
  // Clamping near above zero and far beyond near keeps the divisions inside the projection finite;
  // orthographic cameras get the same limits.
  const float n = std::max(nearClipPlane, 1e-4f);
  const float f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    // orthographicSize is half the visible height: size 5 at aspect 2 spans -10..10 across and
    // -5..5 up.
    const float h = orthographicSize, w = orthographicSize * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, n, f);
  }
  return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.0f)), aspect(), n, f);
}

glm::vec3 CameraProjection::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = ProjectionMatrix() * view;
  // Only a w near zero is replaced. A negative w is kept, so under perspective a point behind the
  // camera still gets x and y, mirrored; callers must check that z is positive.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  const float ndcX = clip.x / w, ndcY = clip.y / w;
  return {ndcX * 0.5f + 0.5f, 1.0f - (ndcY * 0.5f + 0.5f), view.z};
}

glm::vec3 CameraProjection::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 v = WorldToViewportPoint(world);
  return {pixelRect.x + v.x * pixelRect.width, pixelRect.y + v.y * pixelRect.height, v.z};
}

glm::vec3 CameraProjection::ViewportToWorldPoint(const glm::vec3& viewport) const {
  const float ndcX = viewport.x * 2.0f - 1.0f;
  const float ndcY = (1.0f - viewport.y) * 2.0f - 1.0f;
  const float z = viewport.z;
  glm::vec3 viewPoint;
  if (hasCustomProjection) {
    // General case: unproject through the inverse projection at the depth of z.
    const glm::mat4 p = ProjectionMatrix();
    // Projects a point on the forward axis at depth z to find the NDC depth the inverse projection
    // needs.
    const glm::vec4 cz = p * glm::vec4(0, 0, z, 1);
    const float ndcZ = std::abs(cz.w) > 1e-12f ? cz.z / cz.w : 0.0f;
    glm::vec4 v = glm::inverse(p) * glm::vec4(ndcX, ndcY, ndcZ, 1.0f);
    if (std::abs(v.w) > 1e-12f) v /= v.w;
    viewPoint = glm::vec3(v);
  } else if (orthographic) {
    viewPoint = {ndcX * orthographicSize * aspect(), ndcY * orthographicSize, z};
  } else {
    // Half the view height at depth 1. With a 90 degree field of view t is 1, so at aspect 2 and z
    // 10 the top right corner (1, 0) becomes (20, 10, 10) in view space.
    const float t = std::tan(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.0f)) * 0.5f);
    viewPoint = {ndcX * z * t * aspect(), ndcY * z * t, z};
  }
  return glm::vec3(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::vec4(viewPoint, 1.0f));
}

glm::vec3 CameraProjection::ScreenToWorldPoint(const glm::vec3& screen) const {
  // An empty pixel rectangle would divide by zero, so its size counts as 1.
  const float w = pixelRect.width > 0.0f ? pixelRect.width : 1.0f;
  const float h = pixelRect.height > 0.0f ? pixelRect.height : 1.0f;
  return ViewportToWorldPoint({(screen.x - pixelRect.x) / w, (screen.y - pixelRect.y) / h, screen.z});
}

Ray CameraProjection::ScreenPointToRay(const glm::vec3& screen) const {
  // Must match the near clamp in ProjectionMatrix() so that the ray starts on the near plane
  // actually used.
  const float n = std::max(nearClipPlane, 1e-4f);
  const glm::vec3 a = ScreenToWorldPoint({screen.x, screen.y, n});
  const glm::vec3 b = ScreenToWorldPoint({screen.x, screen.y, n + 1.0f});
  // The points lie one unit of depth apart, so under perspective b - a is longer than 1 away from
  // the view centre.
  return Ray(a, b - a);
}

// --- Camera ---------------------------------------------------------------------------------

namespace {
std::atomic<uint64_t> gCameraCounter{0};
}

Camera::Camera() : creationIndex_(gCameraCounter++) {}

Camera::~Camera() {
  // Drops the system's raw pointer if the camera is still registered when it dies.
  if (registeredIn_) registeredIn_->Unregister(this);
}

void Camera::OnEnable() { RenderSystem::Of(world()).Register(this); }
void Camera::OnDisable() { RenderSystem::Of(world()).Unregister(this); }

void Camera::SetReplacementShader(std::shared_ptr<Shader> shader, const std::string& replacementTag) {
  replacementShader_ = std::move(shader);
  replacementTag_ = replacementTag;
}

void Camera::ResetReplacementShader() {
  replacementShader_.reset();
  replacementTag_.clear();
}

Rect Camera::pixelRect() const {
  const float W = float(targetTexture ? targetTexture->width() : Screen::width());
  const float H = float(targetTexture ? targetTexture->height() : Screen::height());
  // Edges are clamped rather than the size: x -0.25 with width 0.5 leaves 0..0.25, or 200 pixels
  // of an 800 pixel target. A negative width or height collapses to zero through the max below.
  const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
  const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
  return Rect::MinMax(x0 * W, y0 * H, std::max(x0, x1) * W, std::max(y0, y1) * H);
}

int Camera::pixelWidth() const { return int(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return int(std::lround(pixelRect().height)); }
float Camera::aspect() const {
  const Rect r = pixelRect();
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

// The result is a snapshot: later changes to the camera, transform or target size do not reach it.
CameraProjection Camera::projection() const {
  CameraProjection p;
  p.position = transform().position();
  p.rotation = transform().rotation();
  p.orthographic = orthographic;
  p.fieldOfView = fieldOfView;
  p.orthographicSize = orthographicSize;
  p.nearClipPlane = nearClipPlane;
  p.farClipPlane = farClipPlane;
  p.pixelRect = pixelRect();
  p.hasCustomProjection = customProjection_;
  p.customProjection = projection_;
  return p;
}

glm::mat4 Camera::worldToCameraMatrix() const { return projection().ViewMatrix(); }
glm::mat4 Camera::cameraToWorldMatrix() const { return glm::inverse(worldToCameraMatrix()); }
glm::mat4 Camera::projectionMatrix() const { return projection().ProjectionMatrix(); }
Ray Camera::ScreenPointToRay(const glm::vec3& screen) const { return projection().ScreenPointToRay(screen); }

Camera* Camera::main() {
  RenderSystem* rs = RenderSystem::Current();
  if (!rs) return nullptr;
  // With several tagged cameras, the first active one in cameras() order wins.
  for (Camera* c : rs->cameras())
    if (c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  RenderSystem* rs = RenderSystem::Current();
  if (!rs) return {};
  return rs->SortedCameras();
}

}  // namespace engine
