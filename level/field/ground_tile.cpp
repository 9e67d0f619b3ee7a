/*
 * Sets texture repeat and colour on a ground piece through its renderer's material, reading the
 * repeat factor from a content asset when one is named.
 */
#include "level/field/ground_tile.h"

#include "framework/core/game_configs.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/content.h"
#include "platform/render/material.h"
#include "platform/render/renderers.h"

engine::Renderer* GroundTile::TileRenderer() const { return gameObject().GetComponent<engine::Renderer>(); }

void GroundTile::OnStart() {
  engine::Renderer* r = TileRenderer();
  if (r == nullptr) return;
  float v = 1.0f;
  if (!groundSize.empty()) {
    engine::Content* content = engine::Content::Current();
    std::shared_ptr<const FloatData> size = content ? content->LoadData<FloatData>(groundSize.id) : nullptr;
    if (size) {
      v = size->Value;
    } else {
      // A missing asset leaves v at 1, so the tiling below still runs.
      engine::Log::Warning("GroundTile: ground size asset not found: " + groundSize.id + " (" + gameObject().path() + ")");
    }
  }
  std::shared_ptr<engine::Material> shared = r->sharedMaterial();
  if (!shared || !shared->mainTexture()) return;
  const glm::vec3 s = transform().lossyScale();
  // A world scale of (10, 1, 4) with v = 0.5 gives 5 by 2 repeats.
  r->material()->SetTextureScale("_MainTex", {s.x * v, s.z * v});
}

void GroundTile::SetColor(const glm::vec4& color) {
  // Stored first, so Color() returns the requested colour even when there is no renderer to show
  // it.
  color_ = color;
  engine::Renderer* r = TileRenderer();
  if (r == nullptr || !r->sharedMaterial()) return;
  r->material()->color(color);
}
