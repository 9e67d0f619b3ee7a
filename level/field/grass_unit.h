#pragma once
// GrassUnit: one grass tuft, made once when the field is baked.
//
// A tuft copies its variant's vertices moved to its cell centre with a random jitter, and
// carries the noise value n of its cell as (n, n) in every uv2 entry. Tufts of one leaf form an
// intrusive singly linked list (`next`), so a cut unlinks a tuft in constant time.
//
// Random draws per tuft, in order: u (variant), dx, dz (jitter in [-0.025, 0.025]), from the
// engine's shared generator (engine::Random::Shared()).
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Material;
}

namespace Tavik {

struct GrassSkin;

class GrassUnit {
 public:
  struct MeshData {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec3> normals;
    std::vector<int> triangles;
    float chance = 1.0f;  // cumulative normalised weight up to and including this variant
  };

  // The variants (rebuilt by every bake) and the grass material.
  static std::vector<MeshData> meshes;
  static std::shared_ptr<engine::Material> material;

  // Fills `meshes` from the skin: valid variants in order, cumulative chances divided by the
  // total weight (all 1 when the total is 0 or less). Invalid variants are logged and skipped.
  // Returns the number of variants kept.
  static int LoadMeshes(GrassSkin& skin);
  // The first variant with u <= chance, else the last (index; -1 without variants).
  static int PickVariant(float u);

  GrassUnit() = default;
  GrassUnit(const glm::vec3& pos, glm::ivec2 cell);

  std::vector<glm::vec3> vertices;
  glm::vec3 position{0.0f};
  std::vector<glm::vec2> uv2;
  glm::ivec2 intPos{0};
  const MeshData* mesh = nullptr;
  GrassUnit* next = nullptr;
  bool standing = true;  // false once cut (it then is in no list)
  uint32_t drawSlot = UINT32_MAX;  // its entry in its quarter renderer's tables (GrassRenderer)

  int VertexCount() const { return int(vertices.size()); }
  int IndexCount() const { return mesh ? int(mesh->triangles.size()) : 0; }
};

}  // namespace Tavik
