#pragma once
// engine::Sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale. Shared by
// SpriteRenderer (in the 3D scene) and the UI's Image.
//
// Usage:
//   auto s = engine::Sprite::Create(texture);                       // whole texture, centred pivot
//   auto s = engine::Sprite::Create(atlas, engine::Rect(0, 0, 64, 64), {0.5f, 0.5f}, 100.0f);
//   s->uvRect();   // the part of the texture in 2D picture uv (top-left origin, y down)
// `rect` is in texture pixels, measured from the TOP-LEFT of the picture (x right, y down);
// `border` (left, top, right, bottom pixels) marks the nine-slice frame a sliced UI image
// keeps unstretched. `pivot` is measured from the rect's top-left too ((0.5, 0.5) centre,
// (0.5, 1) the bottom middle: feet on the ground for a SpriteRenderer).
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/rect.h"
#include "platform/render/texture.h"

namespace engine {

class Sprite {
 public:
  // nullptr when texture is null.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<TextureBase> texture);
  static std::shared_ptr<Sprite> Create(std::shared_ptr<TextureBase> texture, const Rect& rect,
                                        glm::vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                        glm::vec4 border = {0, 0, 0, 0});

  const std::shared_ptr<TextureBase>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  glm::vec2 pivot() const { return pivot_; }       // 0..1 inside rect, y down
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  glm::vec4 border() const { return border_; }
  Rect uvRect() const;
  // Size in world units (rect size / pixelsPerUnit).
  glm::vec2 worldSize() const { return rect_.size() / pixelsPerUnit_; }

  std::string name;

 private:
  std::shared_ptr<TextureBase> texture_;
  Rect rect_;
  glm::vec2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100.0f;
  glm::vec4 border_{0, 0, 0, 0};
};

}  // namespace engine
