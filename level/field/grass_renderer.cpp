/*
 * Keeps the combined mesh of one quarter in step with its block tree. UpdateMesh is the entry
 * point: it either fills the mesh from the standing tufts or takes the newly cut ones out in
 * place. Fill has the block tree call back into AddGrass, which writes the arrays and the position
 * tables that TakeOut later relies on. Whenever those tables and the block's counts disagree, the
 * in-place result is dropped and the next step is a full fill, so a half-finished removal never
 * stays in the mesh.
 */
#include "level/field/grass_renderer.h"

#include <algorithm>
#include <array>

#include "level/field/grass_block.h"
#include "level/field/grass_unit.h"
#include "platform/core/game_object.h"
#include "platform/render/renderers.h"

namespace Tavik {

namespace {
// A tuft's vertex or triangle positions, largest first (a tuft has a few dozen at most).
template <class Slots>
size_t SortedDescending(const std::vector<uint32_t>& slots, uint32_t begin, uint32_t end, Slots& out) {
  // Clamped to the buffer; callers compare the returned count with the full run to notice a tuft
  // that did not fit.
  const size_t n = std::min<size_t>(end - begin, out.size());
  std::copy(slots.begin() + begin, slots.begin() + begin + std::ptrdiff_t(n), out.begin());
  std::sort(out.begin(), out.begin() + std::ptrdiff_t(n), [](uint32_t a, uint32_t b) { return a > b; });
  return n;
}
}  // namespace

void GrassRenderer::Init(GrassBlock* block) {
  logic_ = block;
  if (!meshFilter) meshFilter = gameObject().GetComponent<engine::MeshFilter>();
  if (!meshRenderer) meshRenderer = gameObject().GetComponent<engine::MeshRenderer>();
  // Every renderer shares the static material, which must be set before Init; otherwise the
  // renderer keeps the one it had.
  if (meshRenderer && GrassUnit::material) meshRenderer->sharedMaterial(GrassUnit::material);
}

void GrassRenderer::UpdateMesh() {
  lastVertices_ = lastTriangles_ = 0;
  if (!logic_ || !logic_->RendererOutdated()) return;
  logic_->RendererOutdated(false);
  const int nv = logic_->VertexCount();
  const int ni = logic_->IndexCount();
  // Only the filter lets go of the mesh; mesh_ keeps the object and its old contents.
  if (nv <= 0 || ni <= 0) {
    if (meshFilter) meshFilter->sharedMesh.reset();
    return;
  }
  // An empty tufts_ is also how Fill reports that its tables cannot be used for in-place updates.
  if (!mesh_ || tufts_.empty()) {
    Fill();
    return;
  }
  bool changed = false;
  // The top block's mark was cleared above, so it is passed as top; otherwise the walk would stop
  // there at once.
  const bool ok = TakeOutCut(*logic_, true, changed);
  // A mesh of 1000 vertices that loses a 12-vertex tuft must now match a block count of 988.
  if (!ok || mesh_->vertices.size() != size_t(nv) || indices_.size() != size_t(ni)) {
    Fill();  // the tufts and the mesh disagree: start again from the tree
    return;
  }
  if (!changed) return;
  mesh_->uv.resize(mesh_->vertices.size());
  mesh_->uv2.resize(mesh_->vertices.size());
  mesh_->normals.resize(mesh_->vertices.size());
  mesh_->SetTriangles(indices_);
  ++rebuilds_;
  if (meshFilter && meshFilter->sharedMesh != mesh_) meshFilter->mesh(mesh_);
}

void GrassRenderer::Fill() {
  const int nv = logic_->VertexCount();
  const int ni = logic_->IndexCount();
  if (!mesh_) {
    mesh_ = std::make_shared<engine::Mesh>();
    mesh_->name = "Grass";
  }
  // Exact final sizes; the vectors keep their capacity.
  mesh_->vertices.resize(size_t(nv));
  mesh_->uv.resize(size_t(nv));
  mesh_->uv2.resize(size_t(nv));
  mesh_->normals.resize(size_t(nv));
  // AddGrass writes by position and takes these sizes as its limits, so they must be set before
  // the tree is walked.
  indices_.resize(size_t(ni));
  tufts_.clear();
  inMesh_.clear();
  // The leading 0 is the first tuft's start, and AddGrass appends each tuft's end: tufts of 12 and
  // 9 vertices give 0, 12, 21.
  vertexBase_.assign(1, 0u);
  triangleBase_.assign(1, 0u);
  vertexSlot_.clear();
  vertexTuft_.clear();
  triangleSlot_.clear();
  vertexOwner_.assign(size_t(nv), 0u);
  triangleOwner_.assign(size_t(ni / 3), 0u);
  vertexCounter_ = indexCounter_ = 0;
  logic_->AddGrass(*this);
  ClearMarks(*logic_);  // the fill holds every cut so far
  // Counts out of step with the tufts (or triangle lists not in triples): no in-place updates.
  if (vertexCounter_ != nv || indexCounter_ != ni || ni % 3 != 0) tufts_.clear();
  mesh_->SetTriangles(indices_);
  mesh_->RecalculateBounds();
  ++rebuilds_;
  ++fills_;
  lastVertices_ = nv;
  lastTriangles_ = ni / 3;
  if (meshFilter && meshFilter->sharedMesh != mesh_) meshFilter->mesh(mesh_);
}

void GrassRenderer::AddGrass(GrassUnit* units) {
  const int nv = int(mesh_->vertices.size());
  const int ni = int(indices_.size());
  for (GrassUnit* u = units; u; u = u->next) {
    if (!u->mesh) continue;
    const std::vector<int>& tris = u->mesh->triangles;
    const int count = u->VertexCount();
    // Stops before writing past the arrays. A fill that ends with its counters short drops tufts_,
    // so the next update fills again.
    if (vertexCounter_ + count > nv || indexCounter_ + int(tris.size()) > ni) return;  // counts out of step
    const uint32_t tuft = uint32_t(tufts_.size());
    u->drawSlot = tuft;
    tufts_.push_back(u);
    inMesh_.push_back(1);
    // Variant triangle lists come in triples (the skin is validated when loaded).
    for (size_t k = 0; k + 2 < tris.size(); k += 3) {
      const uint32_t slot = uint32_t(indexCounter_ / 3);
      triangleOwner_[slot] = uint32_t(triangleSlot_.size());
      triangleSlot_.push_back(slot);
      // vertexCounter_ is still the tuft's first vertex here, so triangles must be written before
      // the vertex loop advances it. For a tuft starting at vertex 24, local triangle 0, 1, 2
      // becomes 24, 25, 26.
      for (size_t c = 0; c < 3; ++c) indices_[size_t(indexCounter_++)] = uint32_t(vertexCounter_ + tris[k + c]);
    }
    triangleBase_.push_back(uint32_t(triangleSlot_.size()));
    for (int k = 0; k < count; ++k) {
      const size_t at = size_t(vertexCounter_++);
      vertexOwner_[at] = uint32_t(vertexSlot_.size());
      vertexSlot_.push_back(uint32_t(at));
      vertexTuft_.push_back(tuft);
      mesh_->vertices[at] = u->vertices[size_t(k)];
      mesh_->uv[at] = u->mesh->uv[size_t(k)];
      mesh_->uv2[at] = u->uv2[size_t(k)];
      mesh_->normals[at] = u->mesh->normals[size_t(k)];
    }
    vertexBase_.push_back(uint32_t(vertexSlot_.size()));
  }
}

bool GrassRenderer::TakeOutCut(GrassBlock& block, bool top, bool& changed) {
  // Only the blocks a cut marked since the last update; their marks are cleared on the way.
  if (!top) {
    // An unmarked block ends the walk, so a cut must mark every block on the way down to its leaf.
    // A missed one shows up in UpdateMesh's count check.
    if (!block.RendererOutdated()) return true;
    block.RendererOutdated(false);
  }
  if (block.IsLeaf()) {
    for (int k = 0; k < block.RemovedCount(); ++k) {
      GrassUnit* u = block.UnitAt(block.RemovedUnits()[size_t(k)]);
      // The list can still hold tufts handled earlier. Those taken out in place fail the inMesh_
      // test; those cut before the last fill carry an old drawSlot, which fails the range or
      // pointer test.
      if (!u || u->drawSlot >= tufts_.size() || tufts_[u->drawSlot] != u || !inMesh_[u->drawSlot]) continue;
      if (!TakeOut(u->drawSlot)) return false;
      changed = true;
    }
    return true;
  }
  for (auto& child : block.Children())
    if (child && !TakeOutCut(*child, false, changed)) return false;
  return true;
}

void GrassRenderer::ClearMarks(GrassBlock& block) {
  block.RendererOutdated(false);
  for (auto& child : block.Children())
    if (child) ClearMarks(*child);
}

bool GrassRenderer::TakeOut(uint32_t tuft) {
  std::vector<glm::vec3>& vertices = mesh_->vertices;
  std::vector<glm::vec2>& uv = mesh_->uv;
  std::vector<glm::vec2>& uv2 = mesh_->uv2;
  std::vector<glm::vec3>& normals = mesh_->normals;
  std::array<uint32_t, 256> slots{};

  // Its triangles: each replaced by the last one, from the highest position down, so the last
  // triangle is never one of this tuft's own still to be taken out.
  size_t n = SortedDescending(triangleSlot_, triangleBase_[tuft], triangleBase_[tuft + 1], slots);
  // A tuft with 300 triangles yields n = 256 and is refused before anything is changed; the caller
  // then fills.
  if (n != triangleBase_[tuft + 1] - triangleBase_[tuft]) return false;
  // With 5 triangles and a tuft at 1 and 4, position 4 is simply dropped, then triangle 3 moves
  // into 1. In ascending order, 1 would receive the tuft's own triangle 4.
  for (size_t i = 0; i < n; ++i) {
    const uint32_t p = slots[i];
    const size_t count = indices_.size() / 3;
    if (count == 0 || p >= count) return false;
    const uint32_t last = uint32_t(count - 1);
    if (p != last) {
      std::copy_n(indices_.begin() + std::ptrdiff_t(3 * last), 3, indices_.begin() + std::ptrdiff_t(3 * p));
      const uint32_t entry = triangleOwner_[last];
      triangleOwner_[p] = entry;
      triangleSlot_[entry] = p;
    }
    indices_.resize(indices_.size() - 3);
    ++lastTriangles_;
  }

  // Its vertices likewise; the triangles of the tuft whose vertex moves are re-pointed.
  n = SortedDescending(vertexSlot_, vertexBase_[tuft], vertexBase_[tuft + 1], slots);
  if (n != vertexBase_[tuft + 1] - vertexBase_[tuft]) return false;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t q = slots[i];
    const size_t count = vertices.size();
    if (count == 0 || q >= count || uv.size() != count || uv2.size() != count || normals.size() != count) return false;
    const uint32_t last = uint32_t(count - 1);
    if (q != last) {
      vertices[q] = vertices[last];
      uv[q] = uv[last];
      uv2[q] = uv2[last];
      normals[q] = normals[last];
      const uint32_t entry = vertexOwner_[last];
      vertexOwner_[q] = entry;
      vertexSlot_[entry] = q;
      const uint32_t owner = vertexTuft_[entry];
      // Only the owning tuft's triangles can use the moved vertex, so searching them is enough and
      // the rest of the index list is left alone.
      for (uint32_t e = triangleBase_[owner]; e < triangleBase_[owner + 1]; ++e) {
        const size_t at = size_t(triangleSlot_[e]) * 3;
        for (size_t c = 0; c < 3; ++c)
          if (indices_[at + c] == last) indices_[at + c] = q;
      }
    }
    vertices.pop_back();
    uv.pop_back();
    uv2.pop_back();
    normals.pop_back();
    ++lastVertices_;
  }
  inMesh_[tuft] = 0;
  return true;
}

}  // namespace Tavik
