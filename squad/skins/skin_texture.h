#pragma once
// SkinTexture: a character texture authored as text (a data asset), turned into a texture once.
//
// File form (content/SkinTextures/<name>.json):
//   {"kind": "data", "type": "SkinTexture", "color": "#3A7BFF", "stripe": "#FFFFFF",
//    "stripeEvery": 4, "size": 16}
// The texture is size x size pixels of `color`, with every `stripeEvery`-th pixel row in
// `stripe` (0: no stripes).
//
//   std::shared_ptr<engine::Texture> t = Tavik::LoadSkinTexture(skin->BodyTexture);
// Empty or unloadable references give nullptr (the content layer logs why). One texture per id
// while the same content is loaded. Main thread only.
#include <memory>

#include <glm/vec4.hpp>

#include "platform/data/fields.h"

namespace engine {
class Content;
class Texture;
}  // namespace engine

namespace Tavik {

struct SkinTexture {
  glm::vec4 color{1.0f};
  glm::vec4 stripe{1.0f};
  int stripeEvery = 0;
  int size = 16;

  template <class V>
  void Describe(V& v) {
    v("color", color);
    v("stripe", stripe);
    v("stripeEvery", stripeEvery);
    v("size", size);
  }
};

std::shared_ptr<engine::Texture> LoadSkinTexture(const engine::ResourceRef& ref, engine::Content* content = nullptr);

}  // namespace Tavik
