/*
 * Builds an object's visible shape on creation, reusing a filter and renderer already present and
 * replacing the renderer's whole material list.
 */
#include "squad/skins/primitive_shape.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/renderers.h"

namespace Tavik {

void PrimitiveShape::OnCreate() {
  engine::GameObject& o = gameObject();
  auto* filter = o.GetComponent<engine::MeshFilter>();
  if (!filter) filter = &o.AddComponent<engine::MeshFilter>();
  filter->sharedMesh = engine::Mesh::Primitive(primitive);
  auto* renderer = o.GetComponent<engine::MeshRenderer>();
  if (!renderer) renderer = &o.AddComponent<engine::MeshRenderer>();
  renderer->sharedMaterials.clear();
  // The count is held to 1 to 4: 0 gives one material, 9 gives four.
  for (int i = 0; i < std::clamp(materials, 1, 4); ++i) {
    auto material = engine::Material::Create(shader);
    if (!material) continue;
    material->color(color);
    renderer->sharedMaterials.push_back(std::move(material));
  }
}

}  // namespace Tavik
