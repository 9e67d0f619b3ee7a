#pragma once
// engine::Mesh: triangle geometry on the CPU; the GL backend mirrors it in vertex buffers.
//
// Usage (a runtime mesh, replaced whole each time it changes):
//   mesh->Clear();
//   mesh->vertices = std::move(positions);  mesh->uv = ...;  mesh->uv2 = ...;  mesh->normals = ...;
//   mesh->SetTriangles(std::move(indices));                  // 32-bit indices, submesh 0
//   mesh->RecalculateBounds();                               // also marks the mesh changed
// After editing the public arrays directly call MarkChanged() (SetTriangles, Recalculate* and
// Clear do it). The backend reuses its GL buffers across changes (it grows them when needed).
//
// Optional streams (normals, uv, uv2, colors) are used only when their size equals the vertex
// count; otherwise they read as defaults (normal up, uv 0, colour white). Indices >= the vertex
// count make the mesh invalid: Validate() reports it and the backend skips such a mesh rather
// than reading out of bounds.
//
// Primitives (shared, never edit them; Clone() first):
//   Mesh::Primitive(PrimitiveType::Box)       unit cube centred on the origin
//   Sphere    diameter 1                      Capsule   height 2, radius 0.5, along y
//   Cylinder  height 2, radius 0.5, along y   Plane     10 x 10 in xz, facing +y
//   Quad      1 x 1 in xy, facing -z (seen by a camera looking along +z)
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/bounds.h"

#include "platform/render/gpu_resource.h"

namespace engine {


enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Quad };
constexpr std::array<const char*, 6> EnumNames(PrimitiveType) { return {"Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"}; }

class Mesh : public GpuResource {
 public:
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uv;
  std::vector<glm::vec2> uv2;
  std::vector<glm::vec4> colors;
  std::string name;

  static const std::shared_ptr<Mesh>& Primitive(PrimitiveType type);
  static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);  // a fresh, editable copy
  std::shared_ptr<Mesh> Clone() const { return std::make_shared<Mesh>(*this); }

  // Replaces the indices of one submesh (creating empty submeshes up to it).
  void SetTriangles(std::vector<uint32_t> indices, int submesh = 0);
  const std::vector<uint32_t>& GetTriangles(int submesh = 0) const;
  int subMeshCount() const { return int(submeshes_.size()); }
  void SetSubMeshCount(int count);
  size_t indexCount() const;  // over all submeshes

  void Clear();  // drops every stream and submesh
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }

  // Empty string when drawable; otherwise what is wrong.
  std::string Validate() const;

 private:
  std::vector<std::vector<uint32_t>> submeshes_;
  Bounds bounds_;
};

}  // namespace engine
