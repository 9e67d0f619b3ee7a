/*
 * Turns a skin's meshes into one static table of weighted variants and stamps single tufts from
 * it. LoadMeshes fills the table before tufts are made, since the constructor draws from it and
 * keeps a pointer to its entry. Clearing or refilling the table ends the life of those entries, so
 * tufts of an earlier bake must not read their mesh afterwards.
 */
#include "level/field/grass_unit.h"

#include "level/field/grass_noise.h"
#include "level/field/grass_skin.h"
#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/core/random.h"

namespace Tavik {

std::vector<GrassUnit::MeshData> GrassUnit::meshes;
std::shared_ptr<engine::Material> GrassUnit::material;
namespace {
// The last bake's variants and material.
const engine::ProcessReset resetBake{[] {
  GrassUnit::meshes.clear();
  GrassUnit::material.reset();
}};
}  // namespace

int GrassUnit::LoadMeshes(GrassSkin& skin) {
  material = skin.Material();
  meshes.clear();
  float running = 0.0f;
  for (size_t i = 0; i < skin.unitSkins.size(); ++i) {
    const GrassMeshSource& src = skin.unitSkins[i].Mesh();
    const std::string why = src.Validate();
    if (!why.empty()) {
      engine::Log::Error("Grass variant " + std::to_string(i) + " refused: " + why);
      continue;
    }
    MeshData m;
    m.vertices = src.vertices;
    m.uv = src.uv;
    m.normals = src.normals;
    m.triangles = src.triangles;
    // A refused variant adds no weight, so kept weights 1 and 3 give running sums 1 and 4, later
    // divided to 0.25 and 1.
    running += skin.unitSkins[i].weight;
    m.chance = running;
    meshes.push_back(std::move(m));
  }
  const float total = running;
  for (MeshData& m : meshes) m.chance = total > 0.0f ? m.chance / total : 1.0f;
  return int(meshes.size());
}

int GrassUnit::PickVariant(float u) {
  if (meshes.empty()) return -1;
  for (size_t i = 0; i < meshes.size(); ++i)
    if (u <= meshes[i].chance) return int(i);
  return int(meshes.size()) - 1;
}

GrassUnit::GrassUnit(const glm::vec3& pos, glm::ivec2 cell) : position(pos), intPos(cell) {
  engine::Random& rng = engine::Random::Shared();
  const int variant = PickVariant(rng.value());
  const float dx = rng.Range(-0.025f, 0.025f);
  const float dz = rng.Range(-0.025f, 0.025f);
  // The draws come before this return, so a tuft without variants still uses up its three random
  // numbers.
  if (variant < 0) return;
  mesh = &meshes[size_t(variant)];
  const size_t n = mesh->uv.size();
  vertices.resize(n);
  for (size_t k = 0; k < n; ++k) {
    const glm::vec3& v = mesh->vertices[k];
    // Height comes from the variant alone; pos.y is not used.
    vertices[k] = glm::vec3(pos.x + dx + v.x, v.y, pos.z + dz + v.z);
  }
  const float noise = GrassNoise::x()[size_t(GrassNoise::Index(pos.x, pos.z))];
  uv2.assign(n, glm::vec2(noise, noise));
}

}  // namespace Tavik
