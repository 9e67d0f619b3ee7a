/*
 * Fills a renderer's material slots from a colour list, either by sharing one material with
 * per-slot overrides or by cloning it per slot. Refresh replaces the whole slot list, so it has to
 * run again after the colours change.
 */
#include "level/props/obstacle.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/content.h"
#include "platform/render/material.h"
#include "platform/render/renderers.h"

namespace Tavik {

std::shared_ptr<engine::Material> PropMaterial::Material() const {
  if (!made_) {
    made_ = engine::Material::Create(shader);
    made_->color(color);
  }
  return made_;
}

void Obstacle::OnCreate() { Refresh(); }

void Obstacle::Refresh() {
  auto* renderer = GetComponent<engine::MeshRenderer>();
  if (renderer == nullptr || colors.empty()) return;
  const char* id = useInstancing ? kInstancedMaterial : kCopiedMaterial;
  engine::Content* content = engine::Content::Current();
  std::shared_ptr<const PropMaterial> asset = content != nullptr ? content->LoadData<PropMaterial>(id) : nullptr;
  if (!asset) {
    engine::Log::Error(std::string("Obstacle ") + gameObject().path() + ": the material resource " + id + " is missing");
    return;
  }
  std::shared_ptr<engine::Material> shared = asset->Material();
  std::vector<std::shared_ptr<engine::Material>> slots;
  slots.reserve(colors.size());
  for (const glm::vec4& c : colors) {
    if (useInstancing) {
      slots.push_back(shared);
    } else {
      // Colouring the shared material itself would recolour every other user of the resource.
      std::shared_ptr<engine::Material> copy = shared->Clone();
      copy->color(c);
      slots.push_back(std::move(copy));
    }
  }
  renderer->sharedMaterials = std::move(slots);
  // Blocks from an earlier Refresh would still override the new slots, for example once
  // useInstancing is turned off. Clearing after the loop below would wipe the new ones.
  renderer->ClearPropertyBlock();
  if (useInstancing) {
    for (std::size_t i = 0; i < colors.size(); ++i) {
      engine::MaterialPropertyBlock block;
      block.SetColor("_Color", colors[i]);
      renderer->SetPropertyBlock(block, static_cast<int>(i));
    }
  }
}

}  // namespace Tavik
