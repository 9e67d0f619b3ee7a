/*
 * Creates sprites from a texture and a pixel rectangle, and converts that rectangle to texture
 * coordinates.
 */
#include "platform/render/sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<TextureBase> texture) {
  if (!texture) return nullptr;
  // The size has to be read before the next line moves the texture away.
  const Rect r(0, 0, float(texture->width()), float(texture->height()));
  return Create(std::move(texture), r);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<TextureBase> texture, const Rect& rect, glm::vec2 pivot,
                                       float pixelsPerUnit, glm::vec4 border) {
  if (!texture) return nullptr;
  auto s = std::make_shared<Sprite>();
  s->texture_ = std::move(texture);
  s->rect_ = rect;
  s->pivot_ = pivot;
  // Zero or negative values become 100.
  s->pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
  s->border_ = border;
  return s;
}

Rect Sprite::uvRect() const {
  const float w = float(texture_->width()), h = float(texture_->height());
  // An x of 64 in a 256 pixel wide texture gives 0.25.
  return Rect(rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h);
}

}  // namespace engine
