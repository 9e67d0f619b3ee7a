#pragma once
// engine::GlyphAtlas: printable ASCII (and Latin-1) glyphs of one font size rasterised with
// FreeType into an Alpha8 texture, with the metrics to lay out text. Headless-safe.
//
// Usage:
//   std::string error;
//   auto atlas = engine::GlyphAtlas::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 48, &error);
//   const engine::GlyphAtlas::Glyph* g = atlas->Find('A');   // nullptr: not in the atlas
//   // g->uv is a 2D picture-space rect (top-left origin) ready for Renderer2D::DrawQuad.
//   float width = atlas->MeasureLine("Score 10");
// Glyph metrics are in atlas pixels at the loaded size: scale them by (wanted size / size()).
// Characters missing from the font fall back to '?'.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/rect.h"
#include "platform/render/texture.h"

namespace engine {

class GlyphAtlas {
 public:
  struct Glyph {
    uint32_t codepoint = 0;
    glm::vec2 size{0.0f};     // bitmap size in pixels
    glm::vec2 bearing{0.0f};  // x: from the pen to the left edge; y: from the baseline up to the top
    float advance = 0.0f;     // pen movement
    Rect uv;                  // picture-space uv in the atlas (top-left origin)
  };

  // The default UI/scene font (DejaVu Sans Bold), loaded once at 48 px; nullptr when missing.
  static std::shared_ptr<GlyphAtlas> Default();
  static std::shared_ptr<GlyphAtlas> Load(const std::string& fontPath, int pixelSize, std::string* outError = nullptr);

  const Glyph* Find(uint32_t codepoint) const;
  int size() const { return pixelSize_; }
  float ascender() const { return ascender_; }
  float descender() const { return descender_; }  // negative
  float lineHeight() const { return lineHeight_; }
  float MeasureLine(std::string_view utf8) const;
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  // Decodes UTF-8 (invalid bytes read as '?').
  static std::vector<uint32_t> DecodeUtf8(std::string_view text);

 private:
  int pixelSize_ = 0;
  float ascender_ = 0, descender_ = 0, lineHeight_ = 0;
  std::vector<Glyph> glyphs_;  // sorted by codepoint
  std::shared_ptr<Texture> texture_;
};

}  // namespace engine
