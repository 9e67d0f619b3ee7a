/*
 * Checks tuft meshes before use, picks the variant mesh for the current look, and creates the
 * grass material on demand.
 */
#include "level/field/grass_skin.h"

#include "framework/config/config.h"
#include "platform/render/material.h"

namespace Tavik {

std::string GrassMeshSource::Validate() const {
  if (vertices.empty()) return "no vertices";
  if (uv.size() != vertices.size())
    return "uv count " + std::to_string(uv.size()) + " differs from vertex count " + std::to_string(vertices.size());
  if (normals.size() != vertices.size())
    return "normal count " + std::to_string(normals.size()) + " differs from vertex count " +
           std::to_string(vertices.size());
  if (triangles.size() % 3 != 0) return "index count is not a multiple of 3";
  // With 4 vertices, index 3 passes and 4 fails. The sign is tested first because a negative value
  // would turn huge as size_t.
  for (int t : triangles)
    if (t < 0 || size_t(t) >= vertices.size()) return "index " + std::to_string(t) + " out of range";
  return {};
}

const GrassMeshSource& GrassUnitSkin::Mesh() const { return Config::NewGrassEnabled ? meshNew : mesh; }

std::shared_ptr<engine::Material> GrassSkin::Material() {
  // A material set beforehand is returned untouched; color is read only at creation, so later
  // changes to it do not reach the material.
  if (!material) {
    material = engine::Material::Create("Grass");
    material->color(color);
  }
  return material;
}

}  // namespace Tavik
