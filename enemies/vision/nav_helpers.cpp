/*
 * Builds a disc mesh around a tracked object and turns an object along its agent's motion. The
 * components look up their sibling components once, on creation, and keep them as handles that are
 * checked again before each use. The disc's mesh is likewise made once and refilled on each
 * rebuild, so whoever holds it sees the new shape.
 */
#include "enemies/vision/nav_helpers.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/game_object.h"
#include "platform/nav/nav_agent.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"

void ConeView::OnCreate() {
  meshFilter_ = engine::MakeHandle(GetComponent<engine::MeshFilter>());
  mesh_ = std::make_shared<engine::Mesh>();
  mesh_->name = "ConeView";
}

void ConeView::OnUpdate() {
  if (centerTransform) RefreshMesh();
}

void ConeView::RefreshMesh() {
  engine::GameObject* centre = centerTransform.get();
  if (centre == nullptr || !mesh_) return;
  // At least one segment, because the count divides the angle and is the modulus of the closing
  // triangle.
  const int count = std::max(segements, 1);
  const glm::vec3 c = centre->transform().position();
  std::vector<glm::vec3> vertices(static_cast<std::size_t>(count) + 1, glm::vec3(0.0f));
  std::vector<glm::vec2> uv(vertices.size(), glm::vec2(0.0f));
  for (int i = 0; i < count; ++i) {
    const glm::quat turn = glm::angleAxis(glm::radians(360.0f * static_cast<float>(i) / static_cast<float>(count)),
                                          glm::vec3(0.0f, 1.0f, 0.0f));
    // The rim is placed in world space and then brought into this object's space, so the object's
    // own turn and scale do not distort the circle. With 10 segments, point 3 stands at 108
    // degrees.
    vertices[static_cast<std::size_t>(i)] = transform().InverseTransformPoint(c + turn * glm::vec3(0.0f, 0.0f, radius));
    uv[static_cast<std::size_t>(i)] = {1.0f, 0.0f};
  }
  std::vector<std::uint32_t> triangles;
  triangles.reserve(static_cast<std::size_t>(count) * 3);
  for (int i = 0; i < count; ++i) {
    triangles.push_back(static_cast<std::uint32_t>(i));
    // The modulo closes the fan: with 10 segments the last triangle is (9, 0, 10).
    triangles.push_back(static_cast<std::uint32_t>((i + 1) % count));
    triangles.push_back(static_cast<std::uint32_t>(count));
  }
  mesh_->Clear();
  mesh_->vertices = std::move(vertices);
  // Sized from the mesh's own array, since the local one has just been moved from.
  mesh_->normals.assign(mesh_->vertices.size(), glm::vec3(0.0f, 1.0f, 0.0f));
  mesh_->uv = std::move(uv);
  mesh_->SetTriangles(std::move(triangles));
  mesh_->RecalculateBounds();
  if (engine::MeshFilter* f = meshFilter_.get()) f->sharedMesh = mesh_;
}

void AgentForward::OnCreate() { agent_ = engine::MakeHandle(GetComponent<engine::NavAgent>()); }

void AgentForward::UpdateRotate() {
  if (engine::NavAgent* a = agent_.get()) IncreatmentRotateSpeed(a->velocity());
}

void AgentForward::IncreatmentRotateSpeed(const glm::vec3& velocity) {
  engine::NavAgent* a = agent_.get();
  if (a == nullptr || a->isStopped()) return;
  if (!a->enabled() && glm::length(velocity) < 0.1f) return;
  // Dropping y keeps the object upright. A purely vertical velocity such as (0, 3, 0) becomes zero
  // here and has no direction to look along, so the facing stays.
  const glm::vec3 flat(velocity.x, 0.0f, velocity.z);
  if (glm::length(flat) < 1e-5f) return;
  transform().LookAt(transform().position() + flat);
}

void AgentDebug::OnCreate() { agent_ = engine::MakeHandle(GetComponent<engine::NavAgent>()); }
