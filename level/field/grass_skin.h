#pragma once
// Grass look: the tuft variants (meshes and weights) and the grass material.
//
// Authored as a data asset ("Grass/GrassSkin", type "GrassSkin"):
//   {"kind": "data", "type": "GrassSkin", "color": "#5FA83A",
//    "unitSkins": [{"weight": 1, "mesh": {...}, "meshNew": {"vertices": [[x,y,z], ...],
//                   "uv": [[u,v], ...], "normals": [[x,y,z], ...], "triangles": [0,1,2, ...]}}]}
// Variant meshes are validated by Validate(): uv and normal counts must equal the vertex count,
// every index must be in range and the index count a multiple of 3. The field refuses (logs
// and skips) a variant that fails.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/data/fields.h"

namespace engine {
class Material;
}

namespace Tavik {

// One tuft mesh as plain arrays (the variant's local frame, y up, centred on the tuft).
struct GrassMeshSource {
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec2> uv;
  std::vector<glm::vec3> normals;
  std::vector<int> triangles;

  // Empty when usable; otherwise what is wrong.
  std::string Validate() const;

  template <class V>
  void Describe(V& v) {
    v("vertices", vertices);
    v("uv", uv);
    v("normals", normals);
    v("triangles", triangles);
  }
};

struct GrassUnitSkin {
  GrassMeshSource mesh;     // older look
  GrassMeshSource meshNew;  // newer look
  float weight = 1.0f;

  // meshNew while Config::NewGrassEnabled is on, else mesh.
  const GrassMeshSource& Mesh() const;

  template <class V>
  void Describe(V& v) {
    v("mesh", mesh);
    v("meshNew", meshNew);
    v("weight", weight);
  }
};

struct GrassSkin {
  std::vector<GrassUnitSkin> unitSkins;
  glm::vec4 color{0.37f, 0.66f, 0.23f, 1.0f};
  engine::ResourceRef texture;  // optional main texture of the material
  // The grass material (made from color/texture on first use; tests may set it).
  std::shared_ptr<engine::Material> material;

  std::shared_ptr<engine::Material> Material();

  template <class V>
  void Describe(V& v) {
    v("unitSkins", unitSkins);
    v("color", color);
    v("texture", texture);
  }
};

}  // namespace Tavik
