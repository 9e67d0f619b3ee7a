/*
 * Turns a text-authored description into a pixel texture and caches the result by resource id. A
 * request resolves the description first and only then consults the cache, because the description
 * object decides whether the entry still counts.
 */
#include "squad/skins/skin_texture.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/data/content.h"
#include "platform/render/texture.h"

namespace Tavik {

namespace {
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

struct Cached {
  // Held so that its address, which the lookup compares, can't be reused by a newer description.
  std::shared_ptr<const SkinTexture> source;
  std::shared_ptr<engine::Texture> texture;
};
}  // namespace

std::shared_ptr<engine::Texture> LoadSkinTexture(const engine::ResourceRef& ref, engine::Content* inContent) {
  if (ref.empty()) return nullptr;
  engine::Content* content = inContent ? inContent : engine::Content::Current();
  if (!content) return nullptr;
  std::shared_ptr<const SkinTexture> desc = content->LoadData<SkinTexture>(ref.id);
  if (!desc) return nullptr;
  static std::map<std::string, Cached, std::less<>> cache;
  auto it = cache.find(ref.id);
  if (it != cache.end() && it->second.source == desc) return it->second.texture;
  const int size = std::clamp(desc->size, 1, 256);
  std::vector<std::uint8_t> pixels(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    // With stripeEvery 4 and size 16, rows 0, 4, 8 and 12 are striped. The > 0 test also keeps the
    // modulo from dividing by zero.
    const bool striped = desc->stripeEvery > 0 && y % desc->stripeEvery == 0;
    const glm::vec4& c = striped ? desc->stripe : desc->color;
    for (int x = 0; x < size; ++x) {
      std::uint8_t* p = &pixels[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = Byte(c.r); p[1] = Byte(c.g); p[2] = Byte(c.b); p[3] = Byte(c.a);
    }
  }
  auto texture = engine::Texture::FromPixels(size, size, pixels.data());
  if (texture) texture->name = ref.id;
  cache[ref.id] = Cached{desc, texture};
  return texture;
}

}  // namespace Tavik
