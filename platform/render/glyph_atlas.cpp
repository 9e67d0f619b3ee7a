/*
 * Renders a fixed set of characters with FreeType into one texture and keeps their metrics for
 * text layout. Load packs the glyphs in ascending code point order, which the binary search in
 * Find depends on. MeasureLine decodes UTF-8, looks up each code point and adds the advances.
 * FreeType is needed only during Load.
 */
#include "platform/render/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "platform/render/render_log.h"

namespace engine {

std::vector<uint32_t> GlyphAtlas::DecodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte give the length. For C3 A9, C3 >> 5 is 6, so len is 2, and (3
    // << 6) | 0x29 gives E9. A stray continuation byte gives 0.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + size_t(len) > s.size()) {
      out.push_back('?');
      ++i;
      continue;
    }
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
      if ((cc >> 6) != 2) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : uint32_t('?'));
    // A broken sequence advances one byte only, so a valid character inside it survives: C3 41
    // reads as '?' then 'A'.
    i += ok ? size_t(len) : 1;
  }
  return out;
}

std::shared_ptr<GlyphAtlas> GlyphAtlas::Default() {
  // Runs once. A failed load is remembered too, so later calls return nullptr without trying
  // again.
  static std::shared_ptr<GlyphAtlas> atlas = [] {
    std::string error;
    auto a = Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 48, &error);
    if (!a) render_detail::LogError("default font: " + error);
    return a;
  }();
  return atlas;
}

std::shared_ptr<GlyphAtlas> GlyphAtlas::Load(const std::string& fontPath, int pixelSize, std::string* outError) {
  auto fail = [&](const std::string& m) -> std::shared_ptr<GlyphAtlas> {
    if (outError) *outError = m;
    return nullptr;
  };
  pixelSize = std::clamp(pixelSize, 4, 256);
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) return fail("FreeType init failed");
  FT_Face face = nullptr;
  if (FT_New_Face(lib, fontPath.c_str(), 0, &face) != 0) {
    FT_Done_FreeType(lib);
    return fail("cannot open font '" + fontPath + "'");
  }
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
  auto atlas = std::make_shared<GlyphAtlas>();
  atlas->pixelSize_ = pixelSize;
  // FreeType gives these in 1/64 pixel: 2880 means 45.
  atlas->ascender_ = float(face->size->metrics.ascender) / 64.0f;
  atlas->descender_ = float(face->size->metrics.descender) / 64.0f;
  atlas->lineHeight_ = float(face->size->metrics.height) / 64.0f;

  // Keep this list ascending; skipping a glyph below does not disturb the order.
  std::vector<uint32_t> cps;
  for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
  for (uint32_t c = 160; c < 256; ++c) cps.push_back(c);
  // Shelf packing into a square atlas; ~190 glyphs fit a side of 20 x the pixel size.
  int side = 128;
  while (side < pixelSize * 20 && side < 4096) side *= 2;
  // Doubling from 128, a 48-pixel font needs 960 and gets 1024. The side stops at 4096.
  atlas->texture_ = std::make_shared<Texture>(side, side, TextureFormat::Alpha8);
  atlas->texture_->name = "glyphs";
  auto& px = atlas->texture_->pixels();
  int x = 1, y = 1, row = 0;
  for (uint32_t c : cps) {
    if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot g = face->glyph;
    const int w = int(g->bitmap.width), h = int(g->bitmap.rows);
    if (x + w + 3 > side) { x = 1; y += row + 1; row = 0; }
    // When the texture is full, the remaining characters are left out and Find gives '?' for them.
    if (y + h + 3 > side) break;
    for (int r = 0; r < h; ++r)
      for (int k = 0; k < w; ++k)
        px[size_t(y + 1 + r) * size_t(side) + size_t(x + 1 + k)] = g->bitmap.buffer[r * g->bitmap.pitch + k];
    Glyph glyph;
    glyph.codepoint = c;
    glyph.size = {float(w), float(h)};
    glyph.bearing = {float(g->bitmap_left), float(g->bitmap_top)};
    glyph.advance = float(g->advance.x) / 64.0f;
    // Covers the bitmap without its border; the + 1 must match the offset used in the copy above.
    glyph.uv = Rect(float(x + 1) / float(side), float(y + 1) / float(side), float(w) / float(side), float(h) / float(side));
    atlas->glyphs_.push_back(glyph);
    // Leaves three empty pixels between neighbours, so filtering does not blend them: at x = 1 and
    // w = 30 the glyph fills columns 2 to 31 and the next starts at 35.
    x += w + 3;
    row = std::max(row, h + 2);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  atlas->texture_->Apply();
  return atlas;
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(uint32_t codepoint) const {
  auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), codepoint,
                             [](const Glyph& g, uint32_t c) { return g.codepoint < c; });
  if (it != glyphs_.end() && it->codepoint == codepoint) return &*it;
  // The recursion goes one level deep at most, as a missing '?' returns nullptr.
  if (codepoint != '?') return Find('?');
  return nullptr;
}

// The width is in pixels at the loaded size, without kerning. A line break is not in the atlas and
// counts as '?', so pass one line at a time.
float GlyphAtlas::MeasureLine(std::string_view utf8) const {
  float w = 0.0f;
  for (uint32_t c : DecodeUtf8(utf8))
    if (const Glyph* g = Find(c)) w += g->advance;
  return w;
}

}  // namespace engine
