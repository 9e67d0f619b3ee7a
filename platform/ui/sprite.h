#pragma once
// Sprites and vector icons.
//
// Usage:
//   engine::ui::SpriteLibrary::SetRoot(contentDir + "/ui/icons");   // once, by the app / tests
//   std::shared_ptr<engine::ui::Sprite> gem = engine::ui::SpriteLibrary::Get("gem");  // cached; nullptr + log
//   auto s = engine::ui::RasteriseIcon(jsonText, 128, &error);       // any icon text at any size
//
// A Sprite is a part of a texture (pixel rect, top-left origin as the texture's rows) with an
// optional 9-slice border (left, bottom, right, top in pixels).
//
// Icons are authored as vector shapes in JSON and rasterised with FreeType's outline renderer:
//   { "size": [64, 64],                                   // the view box; y grows DOWN
//     "layers": [ { "fill": "#35c8ff", "path": "M 32 4 L 60 24 L 32 60 L 4 24 Z" },
//                 { "fill": "#ffffff80", "circle": [32, 32, 10] },
//                 { "fill": "#000", "path": "...", "evenOdd": true } ] }
// Path commands (absolute upper-case, relative lower-case): M L H V Q (quadratic) C (cubic) Z.
// Layers are painted in order, "source over". An icon's name must be letters, digits, '_' or '-'
// (no separators: names are never joined into paths unchecked); a bad name, a missing file or a
// broken icon logs an error and gives nullptr.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/rect.h"
#include "platform/render/texture.h"

namespace engine::ui {

struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  Rect rect;                 // pixels in the texture (x, y from its top-left)
  glm::vec4 border{0.0f};    // left, bottom, right, top (pixels) for sliced drawing
  float pixelsPerUnit = 100;
  // The sprite's part of the texture in picture uv (y down).
  Rect uv() const;
  glm::vec2 size() const { return {rect.width, rect.height}; }
};

// An icon description at `pixels` x `pixels` (the longer side of the view box). The description
// is checked and turned into outlines at once (errors give nullptr); the pixels are painted when
// first read (the GPU upload, Texture::pixels(), GetPixelRGBA), so a headless run that never
// draws never paints. A layer FreeType cannot rasterise then is logged and left out.
std::shared_ptr<Sprite> RasteriseIcon(const std::string& jsonText, int pixels, std::string* outError);
// How many icons were painted so far in this process.
long long IconsPainted();

class SpriteLibrary {
 public:
  static void SetRoot(const std::string& directory);
  static const std::string& root();
  static void SetIconPixels(int pixels);  // default 128
  // The icon `name` (file root/name.json), rasterised once and cached.
  static std::shared_ptr<Sprite> Get(const std::string& name);
  // Registers a sprite made in code under a name (overrides a file).
  static void Put(const std::string& name, std::shared_ptr<Sprite> sprite);
  static void Clear();
  static bool IsValidName(const std::string& name);
};

}  // namespace engine::ui
