#include "level/field/grass_renderer.h"

#include "level/field/grass_block.h"
#include "level/field/grass_unit.h"
#include "platform/core/game_object.h"
#include "platform/render/renderers.h"

namespace Tavik {

void GrassRenderer::Init(GrassBlock* block) {
  logic_ = block;
  if (!meshFilter) meshFilter = gameObject().GetComponent<engine::MeshFilter>();
  if (!meshRenderer) meshRenderer = gameObject().GetComponent<engine::MeshRenderer>();
  if (meshRenderer && GrassUnit::material) meshRenderer->sharedMaterial(GrassUnit::material);
}

void GrassRenderer::UpdateMesh() {
  if (!logic_ || !logic_->RendererOutdated()) return;
  logic_->RendererOutdated(false);
  const int nv = logic_->VertexCount();
  const int ni = logic_->IndexCount();
  if (nv <= 0 || ni <= 0) {
    if (meshFilter) meshFilter->sharedMesh.reset();
    return;
  }
  if (!mesh_) {
    mesh_ = std::make_shared<engine::Mesh>();
    mesh_->name = "Grass";
  }
  // Exact final sizes; the vectors keep their capacity, so steady redraws do not allocate.
  mesh_->vertices.resize(size_t(nv));
  mesh_->uv.resize(size_t(nv));
  mesh_->uv2.resize(size_t(nv));
  mesh_->normals.resize(size_t(nv));
  indices_.resize(size_t(ni));
  vertexCounter_ = indexCounter_ = 0;
  logic_->AddGrass(*this);
  mesh_->SetTriangles(indices_);
  mesh_->RecalculateBounds();
  ++rebuilds_;
  if (meshFilter && meshFilter->sharedMesh != mesh_) meshFilter->mesh(mesh_);
}

void GrassRenderer::AddGrass(GrassUnit* units) {
  const int nv = int(mesh_->vertices.size());
  const int ni = int(indices_.size());
  for (GrassUnit* u = units; u; u = u->next) {
    if (!u->mesh) continue;
    const std::vector<int>& tris = u->mesh->triangles;
    const int count = u->VertexCount();
    if (vertexCounter_ + count > nv || indexCounter_ + int(tris.size()) > ni) return;  // counts out of step
    for (int t : tris) indices_[size_t(indexCounter_++)] = uint32_t(vertexCounter_ + t);
    for (int k = 0; k < count; ++k) {
      const size_t at = size_t(vertexCounter_++);
      mesh_->vertices[at] = u->vertices[size_t(k)];
      mesh_->uv[at] = u->mesh->uv[size_t(k)];
      mesh_->uv2[at] = u->uv2[size_t(k)];
      mesh_->normals[at] = u->mesh->normals[size_t(k)];
    }
  }
}

}  // namespace Tavik
