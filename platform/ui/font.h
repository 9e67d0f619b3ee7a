#pragma once
// Fonts and text layout for the UI (FreeType; no GL, headless-safe).
//
// Usage:
//   auto font = engine::ui::Font::Default();                 // DejaVu Sans, or nullptr + log line
//   engine::ui::TextSettings s; s.fontSize = 32; s.alignment = engine::ui::TextAnchor::MiddleCenter;
//   engine::ui::TextLayout layout = engine::ui::LayOutText(*font, "Level <color=#ffcc00>5</color>", {300, 80}, s);
//   for (auto& g : layout.glyphs) draw(g.rect, g.uv, g.texture, g.colour);
//
// Layout space is UI space: units of the canvas, origin at the rect's BOTTOM-LEFT corner, y up.
// Glyphs are rasterised at the pixel size fontSize x pixelScale (the canvas scale factor), so text
// stays sharp on scaled canvases; metrics are returned in canvas units (pixels / pixelScale).
// Glyph bitmaps live in Alpha8 atlas pages (1024 x 1024) that grow as needed.
//
// Rules:
//   - Lines break at '\n'. With horizontalWrap, a line that would exceed the width breaks at the
//     last space (the space is dropped); a single word wider than the line breaks between letters.
//   - Alignment places each line horizontally (left / centre / right of the rect) and the block of
//     lines vertically (top / middle / bottom). The line height is the font's line spacing x
//     lineSpacing. Text that overflows is laid out anyway (verticalOverflow) or lines that do not fit
//     whole are dropped (Truncate).
//   - bestFit: the largest whole size in [bestFitMin, bestFitMax] whose layout fits the rect.
//   - richText: "<color=#rrggbb>" or "<color=#rrggbbaa>" ... "</color>" (nestable) tint the glyphs;
//     anything else that looks like a tag is shown as written.
//   - A character the font lacks shows the font's missing-glyph box.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/rect.h"
#include "platform/render/texture.h"

namespace engine::ui {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };
constexpr std::array<const char*, 9> EnumNames(TextAnchor) {
  return {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
          "LowerLeft", "LowerCenter", "LowerRight"};
}

struct GlyphInfo {
  bool valid = false;
  float advance = 0;          // pixels
  int bitmapLeft = 0, bitmapTop = 0, width = 0, height = 0;  // pixels, top = above the baseline
  const Texture* texture = nullptr;
  Rect uv;                    // in the atlas page (picture coordinates, y down)
};

class Font {
 public:
  // Loads a TrueType/OpenType file. nullptr and outError on failure.
  static std::shared_ptr<Font> Load(const std::string& path, std::string* outError = nullptr);
  // DejaVu Sans from the system fonts (shared). nullptr (logged once) when it is not installed.
  static std::shared_ptr<Font> Default();
  ~Font();

  const std::string& path() const { return path_; }
  // Metrics at a pixel size.
  float Ascender(int pixelSize);
  float Descender(int pixelSize);   // negative
  float LineHeight(int pixelSize);
  const GlyphInfo& Glyph(char32_t codepoint, int pixelSize);
  float Kerning(char32_t left, char32_t right, int pixelSize);
  const std::vector<std::shared_ptr<Texture>>& pages() const { return pages_; }

 private:
  Font() = default;
  void SetSize(int pixelSize);
  bool Pack(int w, int h, int& outX, int& outY, Texture*& outPage);

  struct Face;
  std::unique_ptr<Face> face_;
  std::string path_;
  int currentSize_ = 0;
  std::map<std::pair<int, char32_t>, GlyphInfo> glyphs_;
  std::vector<std::shared_ptr<Texture>> pages_;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
};

struct TextSettings {
  float fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool horizontalWrap = true;
  bool verticalOverflow = true;    // false: truncate lines that do not fit
  bool bestFit = false;
  int bestFitMin = 10, bestFitMax = 40;
  bool richText = true;
  float lineSpacing = 1.0f;
  glm::vec4 colour{1.0f};
  float pixelScale = 1.0f;         // canvas scale factor
};

struct PlacedGlyph {
  Rect rect;                       // UI space (y up; rect.y is the bottom edge)
  Rect uv;
  const Texture* texture = nullptr;
  glm::vec4 colour{1.0f};
  char32_t codepoint = 0;
};

struct TextLine {
  size_t firstGlyph = 0, glyphCount = 0;
  float width = 0;                 // canvas units
  float baseline = 0;              // y of the baseline, UI space
  std::u32string text;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  std::vector<TextLine> lines;
  float fontSizeUsed = 0;
  float width = 0, height = 0;     // of the laid-out block, canvas units
  bool fits = true;                // the block fits the rect
  std::string plainText;           // the text without rich-text tags
};

// Drops rich-text colour tags and returns what is shown; colours per codepoint when asked.
std::u32string StripRichText(const std::string& utf8, bool richText, const glm::vec4& baseColour,
                             std::vector<glm::vec4>* outColours);
std::u32string Utf8ToUtf32(const std::string& utf8);
std::string Utf32ToUtf8(const std::u32string& text);

TextLayout LayOutText(Font& font, const std::string& utf8, glm::vec2 rectSize, const TextSettings& settings);

}  // namespace engine::ui
