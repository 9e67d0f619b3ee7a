#pragma once
// What a camera draws, as a list of items with 64-bit sort keys, and the view-volume test that
// decides which renderers get into the list. Pure maths: headless-safe, used by the GL backend.
//
// Usage (per camera pass):
//   const engine::Frustum frustum = engine::Frustum::FromClipMatrix(proj * view);
//   if (!frustum.Intersects(engine::TransformBounds(localBounds, model))) continue;   // culled
//   item.key = queue <= engine::draw_key::kLastOpaqueQueue
//                  ? engine::draw_key::Opaque(queue, viewDepth, programIndex, materialIndex)
//                  : engine::draw_key::Transparent(queue, sortingOrder, viewDepth);
//   std::stable_sort(... by key ...);     // equal keys keep their submission order
//
// Order the keys give:
//   1. render queue, lowest first (geometry 2000, alpha test 2450, transparent 3000, overlay 4000);
//   2. opaque queues (<= 2500): front to back by view depth (nearest first, so the depth test
//      rejects hidden fragments before they are shaded), then program, then material (so draws
//      that share them follow each other and the state cache skips the changes);
//   3. transparent queues (> 2500): sortingOrder, lowest first; then back to front by view depth
//      (exact float order: blending is order dependent).
// View depth is the distance along the camera's forward axis (negative behind the camera).
//
// Bounds that culling tests are the mesh's vertex bounds moved to world space. A vertex program
// that moves vertices (wind sway, later skinning) must say how far, through
// ShaderDesc::vertexDisplacement, and the backend widens the bounds by that much.
#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/core/bounds.h"

namespace engine {

// An axis-aligned box in local space moved by an affine transform: the world-space box that
// holds it (centre transformed, extents through the absolute matrix).
Bounds TransformBounds(const Bounds& local, const glm::mat4& localToWorld);

// The six planes of a view volume, pointing inward (x, y, z: normal; w: offset).
struct Frustum {
  glm::vec4 planes[6];

  // From clip = clipFromWorld * world, GL convention (x, y, z in -w..w): the camera's
  // projectionMatrix() * worldToCameraMatrix(), perspective, orthographic or custom.
  static Frustum FromClipMatrix(const glm::mat4& clipFromWorld);
  // False only when the box lies wholly outside one plane (conservative: a box near a corner
  // of the volume may pass although it is outside).
  bool Intersects(const Bounds& box) const;
};

namespace draw_key {

constexpr int kLastOpaqueQueue = 2500;  // queues above draw back to front
constexpr uint32_t kProgramBits = 12;   // program and material indices wrap at these widths:
constexpr uint32_t kMaterialBits = 14;  // they only group equal-depth draws

uint64_t Opaque(int queue, float viewDepth, uint32_t programIndex, uint32_t materialIndex);
uint64_t Transparent(int queue, int sortingOrder, float viewDepth);
// The render queue a key was made with.
int QueueOf(uint64_t key);

}  // namespace draw_key
}  // namespace engine
