/*
 * Joins drawing components to the world's RenderSystem, manages shared and private materials, and
 * computes world-space bounds. Enabling registers a renderer or light and disabling unregisters
 * it; their destructors do the same through registeredIn_. In Renderer, sharedMaterials and
 * instanced_ run in parallel by slot, and the flag decides whether a material must be cloned
 * before it is handed out for editing. MeshRenderer takes its geometry from the MeshFilter on the
 * same object and its content material from a process-wide list. Bounds shrink to a point at the
 * object's position when there is nothing to measure.
 */
#include "platform/render/renderers.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/draw_list.h"
#include "platform/render/line_renderer.h"
#include "platform/render/render_log.h"
#include "platform/render/light.h"
#include "platform/render/render_system.h"
#include "platform/render/text_mesh.h"

namespace engine {

// --- Renderer -----------------------------------------------------------------------------

Renderer::~Renderer() {
  // Uses the stored pointer, so destruction needs no lookup through world(); it starts null, and a
  // renderer that never registered skips this.
  if (registeredIn_) registeredIn_->Unregister(this);
}

void Renderer::OnEnable() { RenderSystem::Of(world()).Register(this); }
void Renderer::OnDisable() { RenderSystem::Of(world()).Unregister(this); }

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex) {
  if (materialIndex < 0) return;
  const std::size_t i = static_cast<std::size_t>(materialIndex);
  // Index 3 on an empty list makes four blocks; the empty ones at 0 to 2 still fall back to the
  // whole-renderer block.
  if (slotBlocks_.size() <= i) slotBlocks_.resize(i + 1);
  slotBlocks_[i] = block;
}

void Renderer::sharedMaterial(std::shared_ptr<Material> material) {
  if (sharedMaterials.empty()) sharedMaterials.resize(1);
  sharedMaterials[0] = std::move(material);
  // The new entry is shared again, so the cleared flag makes the next material() call clone it
  // instead of exposing the caller's object to edits.
  if (!instanced_.empty()) instanced_[0] = 0;
}

Material* Renderer::material() {
  if (sharedMaterials.empty() || !sharedMaterials[0]) return nullptr;
  // Added flags start at 0 (not copied yet), while flags of slots copied earlier are kept.
  if (instanced_.size() < sharedMaterials.size()) instanced_.resize(sharedMaterials.size(), 0);
  if (!instanced_[0]) {
    auto copy = sharedMaterials[0]->Clone();
    copy->isInstance = true;
    copy->name = sharedMaterials[0]->name + " (Instance)";
    // The original's name has to be read before this replaces the slot; other holders keep the
    // original unchanged.
    sharedMaterials[0] = std::move(copy);
    instanced_[0] = 1;
  }
  return sharedMaterials[0].get();
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
  if (instanced_.size() < sharedMaterials.size()) instanced_.resize(sharedMaterials.size(), 0);
  for (size_t i = 0; i < sharedMaterials.size(); ++i) {
    // A null slot keeps its flag at 0, so a material put there later is still copied by the next
    // call.
    if (instanced_[i] || !sharedMaterials[i]) continue;
    auto copy = sharedMaterials[i]->Clone();
    copy->isInstance = true;
    copy->name = sharedMaterials[i]->name + " (Instance)";
    sharedMaterials[i] = std::move(copy);
    instanced_[i] = 1;
  }
  return sharedMaterials;
}

Bounds Renderer::worldBounds() const { return Bounds{transform().position(), glm::vec3(0.0f)}; }

// --- MeshFilter / MeshRenderer ------------------------------------------------------------

Mesh* MeshFilter::mesh() {
  // A newly made empty mesh already counts as private. An existing one is cloned once, until
  // mesh(value) clears ownCopy_ and the next call clones again.
  if (!sharedMesh) {
    sharedMesh = std::make_shared<Mesh>();
    ownCopy_ = true;
  } else if (!ownCopy_) {
    sharedMesh = sharedMesh->Clone();
    ownCopy_ = true;
  }
  return sharedMesh.get();
}

MeshRenderer::MeshRenderer() { sharedMaterials.push_back(Material::Create("Lit")); }

const std::shared_ptr<Mesh>& MeshFilter::resolvedMesh() {
  if (!sharedMesh && !primitive.empty()) {
    const auto names = EnumNames(PrimitiveType{});
    // The position in names is cast straight to PrimitiveType, so the names must come in
    // enumerator order, counting from 0.
    for (size_t i = 0; i < names.size(); ++i)
      if (primitive == names[i]) sharedMesh = Mesh::Primitive(PrimitiveType(i));
    if (!sharedMesh) {
      render_detail::LogError("MeshFilter on '" + gameObject().path() + "': unknown primitive '" + primitive + "'");
      // With the name cleared, the outer check fails on later calls and the error is logged only
      // once per bad name.
      primitive.clear();
    }
  }
  return sharedMesh;
}

void MeshRenderer::OnEnable() {
  // Runs before registration, so the renderer joins the system with its content material in place.
  ApplyContentMaterial();
  Renderer::OnEnable();
}

// Second chance for a shader or colour that was set after enabling; it does nothing once
// contentApplied_ is true.
void MeshRenderer::OnStart() { ApplyContentMaterial(); }

void MeshRenderer::ApplyContentMaterial() {
  // An empty shader name with plain white means no content material: the current one stays, and
  // the flag stays false so a later call can still apply one.
  if (contentApplied_ || (shader.empty() && color == glm::vec4(1.0f))) return;
  contentApplied_ = true;
  // One material per (shader, colour) pair, so a template's parts share and batch. Entries of
  // materials no renderer holds any more are dropped (a weak reference keeps the material's
  // memory), so the list holds only what the loaded levels use.
  auto& cache = ContentMaterials();
  std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
  // An empty name with a red colour gets the key ("Lit", red), so it shares with renderers that
  // spell out "Lit".
  const std::string name = shader.empty() ? "Lit" : shader;
  // Colours must match exactly: 0.5 and 0.501 in one channel give two materials.
  for (auto& [key, weak] : cache)
    if (key.first == name && key.second == color)
      if (auto m = weak.lock()) {
        sharedMaterial(m);
        return;
      }
  auto m = Material::Create(name);
  m->color(color);
  // The list stores only a weak reference; the local m keeps the material alive until the slot
  // takes it.
  cache.push_back({{name, color}, m});
  sharedMaterial(m);
}

std::vector<std::pair<std::pair<std::string, glm::vec4>, std::weak_ptr<Material>>>& MeshRenderer::ContentMaterials() {
  // Allocated once and never deleted, so the list stays valid while other static objects are
  // destroyed at exit.
  static auto* cache = new std::vector<std::pair<std::pair<std::string, glm::vec4>, std::weak_ptr<Material>>>();
  return *cache;
}

std::size_t MeshRenderer::contentMaterialCount() {
  auto& cache = ContentMaterials();
  std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
  return cache.size();
}

Bounds MeshRenderer::worldBounds() const {
  MeshFilter* mf = gameObject().GetComponent<MeshFilter>();
  if (!mf || !mf->resolvedMesh()) return Renderer::worldBounds();
  // The resolvedMesh() call in the check above has already filled sharedMesh, including from a
  // primitive name.
  return TransformBounds(mf->sharedMesh->bounds(), transform().localToWorldMatrix());
}

// --- SpriteRenderer -----------------------------------------------------------------------

SpriteRenderer::SpriteRenderer() { sharedMaterials.push_back(Material::Create("Sprite")); }

Bounds SpriteRenderer::worldBounds() const {
  if (!sprite) return Renderer::worldBounds();
  const glm::vec2 size = sprite->worldSize();
  const glm::vec2 pivot = sprite->pivot();
  // Local quad: x from -pivot.x*w, y (up) from -(1-pivot.y)*h since the pivot is measured down.
  Bounds local;
  // With size (2, 1) and pivot (0.5, 1) the centre is (0, 0.5), so the quad spans y 0 to 1 and
  // stands on the object's position.
  local.center = glm::vec3((0.5f - pivot.x) * size.x, (pivot.y - 0.5f) * size.y, 0.0f);
  local.extents = glm::vec3(size * 0.5f, 0.0f);
  return TransformBounds(local, transform().localToWorldMatrix());
}

// --- Light ----------------------------------------------------------------------------------

Light::~Light() {
  if (registeredIn_) registeredIn_->Unregister(this);
}
void Light::OnEnable() { RenderSystem::Of(world()).Register(this); }
void Light::OnDisable() { RenderSystem::Of(world()).Unregister(this); }

// --- LineRenderer ---------------------------------------------------------------------------

LineRenderer::LineRenderer() { sharedMaterials.push_back(Material::Create("Sprite")); }

void LineRenderer::positionCount(int count) {
  count = std::max(0, count);
  // New points repeat the last one: growing from 2 to 4 adds two copies of point 1, so the line
  // does not jump to the origin.
  const glm::vec3 fill = positions_.empty() ? glm::vec3(0.0f) : positions_.back();
  positions_.resize(size_t(count), fill);
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
  // Writing never grows the line; positionCount() has to make room first.
  if (index < 0 || index >= int(positions_.size())) return;
  positions_[size_t(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= int(positions_.size())) return glm::vec3(0.0f);
  return positions_[size_t(index)];
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions_;
  std::vector<glm::vec3> out;
  out.reserve(positions_.size());
  for (const auto& p : positions_) out.push_back(transform().TransformPoint(p));
  return out;
}

Bounds LineRenderer::worldBounds() const {
  const auto pts = WorldPositions();
  if (pts.empty()) return Renderer::worldBounds();
  glm::vec3 lo = pts[0], hi = pts[0];
  for (const auto& p : pts) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Half the wider end pads every axis: widths 0.2 and 0.6 add 0.3 on each side, which also gives
  // a flat line some thickness.
  const float w = std::max(startWidth, endWidth) * 0.5f;
  return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f + glm::vec3(w)};
}

// --- TextMesh -------------------------------------------------------------------------------

TextMesh::TextMesh() { sharedMaterials.push_back(Material::Create("Sprite")); }

}  // namespace engine
