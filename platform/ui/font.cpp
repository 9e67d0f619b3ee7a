/*
 * Loads scalable fonts through FreeType, caches rendered glyphs in atlas pages and lays out text
 * from them. LayOutText first strips colour tags into plain characters with one colour each, then
 * breaks them into lines, measures them and places a quad per visible glyph. Glyphs are rendered
 * on first use, so measuring text also fills the atlas. The FreeType face holds one current size,
 * which every size-dependent query must set before reading. With best fit, the whole layout is
 * repeated at several sizes.
 */
#include "platform/ui/font.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/core/log.h"

namespace engine::ui {

namespace {
constexpr int kPageSize = 1024;
constexpr int kMaxPixelSize = 256;

// Starts FreeType once for the process. A failure is remembered as null, which Load reports on
// each call.
FT_Library TheLibrary() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}
}  // namespace

struct Font::Face {
  FT_Face face = nullptr;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, std::string* outError) {
  FT_Library lib = TheLibrary();
  if (!lib) {
    if (outError) *outError = "font: FreeType could not start";
    return nullptr;
  }
  std::shared_ptr<Font> f(new Font());
  f->face_ = std::make_unique<Face>();
  if (FT_New_Face(lib, path.c_str(), 0, &f->face_->face) != 0) {
    // Keeps ~Face from releasing a face that never opened.
    f->face_->face = nullptr;
    if (outError) *outError = "font: cannot load '" + path + "'";
    return nullptr;
  }
  if (!FT_IS_SCALABLE(f->face_->face)) {
    if (outError) *outError = "font: '" + path + "' is not a scalable font";
    return nullptr;
  }
  FT_Select_Charmap(f->face_->face, FT_ENCODING_UNICODE);
  f->path_ = path;
  return f;
}

std::shared_ptr<Font> Font::Default() {
  // Never destroyed: its atlas textures must outlive every other static at exit.
  static std::once_flag once;
  static std::shared_ptr<Font>* font = new std::shared_ptr<Font>();
  // Loading is tried once; if it fails, every later call returns an empty pointer without logging
  // again.
  std::call_once(once, [] {
    std::string err;
    *font = Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", &err);
    if (!*font) Log::Error("ui: default font missing (install fonts-dejavu-core): " + err);
  });
  return *font;
}

void Font::SetSize(int pixelSize) {
  if (currentSize_ == pixelSize) return;
  FT_Set_Pixel_Sizes(face_->face, 0, FT_UInt(pixelSize));
  currentSize_ = pixelSize;
}

// FreeType metrics are in 1/64 pixel, so a stored 896 means 14 pixels.
float Font::Ascender(int px) {
  SetSize(px);
  return float(face_->face->size->metrics.ascender) / 64.0f;
}
// Negative for fonts that reach below the baseline; the layout code flips the sign to get a
// height.
float Font::Descender(int px) {
  SetSize(px);
  return float(face_->face->size->metrics.descender) / 64.0f;
}
float Font::LineHeight(int px) {
  SetSize(px);
  return float(face_->face->size->metrics.height) / 64.0f;
}

float Font::Kerning(char32_t left, char32_t right, int px) {
  if (!FT_HAS_KERNING(face_->face)) return 0;
  SetSize(px);
  FT_Vector k{};
  FT_Get_Kerning(face_->face, FT_Get_Char_Index(face_->face, left), FT_Get_Char_Index(face_->face, right),
                 FT_KERNING_DEFAULT, &k);
  return float(k.x) / 64.0f;
}

// Fills pages in rows (shelves) from left to right, leaving one pixel between glyphs and at the
// edges. On a fresh page a 20x30 glyph goes to (1, 1) and the next one starts at x = 22; if 30
// stays the tallest, the next shelf starts at y = 32. Sizes above 1022 are refused because they
// would not fit even an empty page.
bool Font::Pack(int w, int h, int& outX, int& outY, Texture*& outPage) {
  if (w > kPageSize - 2 || h > kPageSize - 2) return false;
  if (pages_.empty()) {
    pages_.push_back(std::make_shared<Texture>(kPageSize, kPageSize, TextureFormat::Alpha8));
    shelfX_ = shelfY_ = 1;
    shelfH_ = 0;
  }
  // The shelf check must come before the page check, since moving down a shelf may be what
  // overflows the page.
  if (shelfX_ + w + 1 > kPageSize) {  // next shelf
    shelfY_ += shelfH_ + 1;
    shelfX_ = 1;
    shelfH_ = 0;
  }
  if (shelfY_ + h + 1 > kPageSize) {  // next page
    // Full pages stay in the list, which keeps alive the textures that cached glyphs point to.
    pages_.push_back(std::make_shared<Texture>(kPageSize, kPageSize, TextureFormat::Alpha8));
    pages_.back()->name = "glyphs";
    shelfX_ = shelfY_ = 1;
    shelfH_ = 0;
  }
  outX = shelfX_;
  outY = shelfY_;
  shelfX_ += w + 1;
  shelfH_ = std::max(shelfH_, h);
  outPage = pages_.back().get();
  return true;
}

// Glyphs are cached per clamped size and code point, so requests for 300 and 256 pixels share one
// entry.
const GlyphInfo& Font::Glyph(char32_t cp, int px) {
  px = std::clamp(px, 1, kMaxPixelSize);
  auto key = std::make_pair(px, cp);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  GlyphInfo& g = glyphs_[key];
  SetSize(px);
  FT_UInt index = FT_Get_Char_Index(face_->face, FT_ULong(cp));  // 0: the missing-glyph box
  // The entry is already in the cache, so a glyph that fails to render is not tried again and
  // stays without a texture.
  if (FT_Load_Glyph(face_->face, index, FT_LOAD_RENDER) != 0) return g;
  FT_GlyphSlot slot = face_->face->glyph;
  g.valid = true;
  g.advance = float(slot->advance.x) / 64.0f;
  g.bitmapLeft = slot->bitmap_left;
  g.bitmapTop = slot->bitmap_top;
  g.width = int(slot->bitmap.width);
  g.height = int(slot->bitmap.rows);
  // A space has an advance but no bitmap: it takes no atlas room, and the layout only moves the
  // pen.
  if (g.width > 0 && g.height > 0) {
    int x = 0, y = 0;
    Texture* page = nullptr;
    if (Pack(g.width, g.height, x, y, page)) {
      auto& pixels = page->pixels();
      for (int row = 0; row < g.height; ++row) {
        // Rows lie `pitch` bytes apart, which can be more than the width, so they are copied one
        // at a time.
        const unsigned char* src = slot->bitmap.buffer + row * slot->bitmap.pitch;
        std::copy(src, src + g.width, pixels.begin() + size_t(y + row) * kPageSize + size_t(x));
      }
      page->Apply();
      g.texture = page;
      g.uv = Rect(float(x) / kPageSize, float(y) / kPageSize, float(g.width) / kPageSize,
                  float(g.height) / kPageSize);
    } else {
      // Too large for a page: nothing is drawn, but the advance remains and leaves a gap in the
      // text.
      g.width = g.height = 0;
    }
  }
  return g;
}

// ---------------------------------------------------------------------------------------------------

std::u32string Utf8ToUtf32(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int extra;
    // The lead byte gives the sequence length and the top bits. E2 82 AC starts with 2, then
    // becomes 0x82 and finally 0x20AC, the euro sign.
    if (c < 0x80) { cp = c; extra = 0; }
    else if ((c >> 5) == 6) { cp = c & 0x1F; extra = 1; }
    else if ((c >> 4) == 14) { cp = c & 0x0F; extra = 2; }
    else if ((c >> 3) == 30) { cp = c & 0x07; extra = 3; }
    else { out.push_back(0xFFFD); ++i; continue; }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + size_t(k) >= s.size()) { ok = false; break; }
      unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
      if ((cc >> 6) != 2) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Only the lead byte is skipped, so a valid character after a broken sequence is kept. A final
    // E2 82 gives two replacement characters, one per byte.
    if (!ok) { out.push_back(0xFFFD); ++i; continue; }
    out.push_back(cp);
    i += size_t(extra) + 1;
  }
  return out;
}

std::string Utf32ToUtf8(const std::u32string& t) {
  std::string out;
  for (char32_t cp : t) {
    if (cp < 0x80) out.push_back(char(cp));
    else if (cp < 0x800) { out.push_back(char(0xC0 | (cp >> 6))); out.push_back(char(0x80 | (cp & 0x3F))); }
    else if (cp < 0x10000) {
      out.push_back(char(0xE0 | (cp >> 12))); out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(char(0xF0 | (cp >> 18))); out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((cp >> 6) & 0x3F))); out.push_back(char(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

namespace {
int Hex(char32_t c) {
  if (c >= '0' && c <= '9') return int(c - '0');
  if (c >= 'a' && c <= 'f') return int(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return int(c - 'A' + 10);
  return -1;
}
// "<color=#rrggbb>" or "<color=#rrggbbaa>" at i; returns the tag length or 0.
size_t ParseColourTag(const std::u32string& t, size_t i, glm::vec4& out) {
  static const std::u32string kOpen = U"<color=#";
  if (t.compare(i, kOpen.size(), kOpen) != 0) return 0;
  size_t j = i + kOpen.size();
  size_t digits = 0;
  while (j + digits < t.size() && Hex(t[j + digits]) >= 0) ++digits;
  // Anything but 6 or 8 digits followed by '>' is no tag, and the caller keeps it as visible text.
  if ((digits != 6 && digits != 8) || j + digits >= t.size() || t[j + digits] != U'>') return 0;
  // With six digits the alpha stays at 1.
  float v[4] = {1, 1, 1, 1};
  for (size_t k = 0; k < digits / 2; ++k) v[k] = float(Hex(t[j + 2 * k]) * 16 + Hex(t[j + 2 * k + 1])) / 255.0f;
  out = {v[0], v[1], v[2], v[3]};
  return kOpen.size() + digits + 1;
}
}  // namespace

// Open tags form a stack with the base colour at the bottom. Each character kept gets the top
// colour, so the output text and colours match index for index. A closing tag with nothing open
// stays in the text.
std::u32string StripRichText(const std::string& utf8, bool richText, const glm::vec4& base,
                             std::vector<glm::vec4>* outColours) {
  std::u32string in = Utf8ToUtf32(utf8);
  std::u32string out;
  std::vector<glm::vec4> stack{base};
  static const std::u32string kClose = U"</color>";
  for (size_t i = 0; i < in.size();) {
    if (richText && in[i] == U'<') {
      glm::vec4 c;
      if (size_t n = ParseColourTag(in, i, c)) {
        // Tag alpha is multiplied by the base alpha, so fading the whole text fades coloured parts
        // too: 0.5 within a base of 0.5 gives 0.25. An enclosing tag's alpha has no influence.
        stack.push_back(glm::vec4(glm::vec3(c), c.a * base.a));
        i += n;
        continue;
      }
      if (in.compare(i, kClose.size(), kClose) == 0 && stack.size() > 1) {
        stack.pop_back();
        i += kClose.size();
        continue;
      }
    }
    out.push_back(in[i]);
    if (outColours) outColours->push_back(stack.back());
    ++i;
  }
  return out;
}

namespace {

// A line being built; both members must keep the same length, so every edit below changes them
// together.
struct Pending {
  std::u32string text;
  std::vector<glm::vec4> colours;
};

// Splits into lines by '\n' and, with wrap, by width (pixels).
std::vector<Pending> BreakLines(Font& font, const std::u32string& text, const std::vector<glm::vec4>& colours,
                                int px, float maxWidth, bool wrap) {
  // Starts with one empty line, so empty text still has a height and a baseline.
  std::vector<Pending> lines(1);
  auto widthOf = [&](const std::u32string& s) {
    float w = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      w += font.Glyph(s[i], px).advance;
      if (i + 1 < s.size()) w += font.Kerning(s[i], s[i + 1], px);
    }
    return w;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == U'\r') continue;
    if (c == U'\n') {
      lines.emplace_back();
      continue;
    }
    Pending& line = lines.back();
    line.text.push_back(c);
    line.colours.push_back(colours[i]);
    // Spaces never cause a break, so they may hang past the edge until they are trimmed below.
    if (!wrap || c == U' ' || widthOf(line.text) <= maxWidth + 0.01f) continue;
    // Too wide: break at the last space, else before this letter (keep at least one letter).
    size_t space = line.text.find_last_of(U' ');
    Pending next;
    // A space at index 0 is no break point, as it would leave an empty line. When "ab cd"
    // overflows at 'd', the line becomes "ab", "cd" moves down and the space between is dropped.
    if (space != std::u32string::npos && space > 0) {
      next.text = line.text.substr(space + 1);
      next.colours.assign(line.colours.begin() + long(space) + 1, line.colours.end());
      line.text.resize(space);
      line.colours.resize(space);
    } else if (line.text.size() > 1) {
      next.text = line.text.substr(line.text.size() - 1);
      next.colours.assign(line.colours.end() - 1, line.colours.end());
      line.text.pop_back();
      line.colours.pop_back();
    } else {
      // A single letter wider than the box stays on its line; moving it down would never make it
      // fit.
      continue;
    }
    lines.push_back(std::move(next));
  }
  // Trailing spaces do not count toward alignment.
  for (auto& l : lines) {
    while (!l.text.empty() && l.text.back() == U' ') {
      l.text.pop_back();
      l.colours.pop_back();
    }
  }
  return lines;
}

// Measures and renders at fontSize times pixelScale, then multiplies by `inv` to return to layout
// units: size 14 at scale 2 uses 28-pixel glyphs drawn at half size. Positions have y up from the
// bottom of the rectangle.
TextLayout LayOutAtSize(Font& font, const std::u32string& text, const std::vector<glm::vec4>& colours,
                        glm::vec2 rectSize, const TextSettings& s, float fontSize) {
  TextLayout out;
  // A zero, negative, infinite or NaN scale falls back to 1, which keeps the division below valid.
  const float scale = s.pixelScale > 0 && std::isfinite(s.pixelScale) ? s.pixelScale : 1.0f;
  const int px = std::clamp(int(std::lround(fontSize * scale)), 1, kMaxPixelSize);
  const float inv = 1.0f / scale;
  out.fontSizeUsed = fontSize;
  auto lines = BreakLines(font, text, colours, px, rectSize.x * scale, s.horizontalWrap);
  const float lineH = font.LineHeight(px) * s.lineSpacing * inv;
  const float ascent = font.Ascender(px) * inv;
  const float descent = -font.Descender(px) * inv;
  // Line spacing counts only between baselines: ascent 13, descent 3 and line height 16 give 48
  // for three lines.
  const float blockH = lines.empty() ? 0 : ascent + descent + lineH * float(lines.size() - 1);
  size_t shown = lines.size();
  // Drops whole lines from the bottom until the rest fits, possibly down to none.
  if (!s.verticalOverflow) {
    while (shown > 0 && ascent + descent + lineH * float(shown - 1) > rectSize.y + 0.01f) --shown;
  }
  const float shownH = shown == 0 ? 0 : ascent + descent + lineH * float(shown - 1);
  out.height = s.verticalOverflow ? blockH : shownH;
  // Judged on all lines, not just those shown, so best fit rejects a size that would cut lines
  // off.
  out.fits = blockH <= rectSize.y + 0.01f;
  const int a = int(s.alignment);
  // Alignment values run row by row: 5 gives column 2 and row 1, which is right and middle.
  const int col = a % 3, row = a / 3;  // row 0 upper, 1 middle, 2 lower
  // Top edge of the text block. For a rectangle 100 high and text 40 high it is 100, 70 or 40.
  float top;
  if (row == 0) top = rectSize.y;
  else if (row == 1) top = (rectSize.y + out.height) * 0.5f;
  else top = out.height;
  for (size_t li = 0; li < shown; ++li) {
    const Pending& p = lines[li];
    TextLine line;
    line.text = p.text;
    line.baseline = top - ascent - lineH * float(li);
    float w = 0;
    for (size_t i = 0; i < p.text.size(); ++i) {
      w += font.Glyph(p.text[i], px).advance;
      if (i + 1 < p.text.size()) w += font.Kerning(p.text[i], p.text[i + 1], px);
    }
    line.width = w * inv;
    out.width = std::max(out.width, line.width);
    float x = col == 0 ? 0 : col == 1 ? (rectSize.x - line.width) * 0.5f : rectSize.x - line.width;
    line.firstGlyph = out.glyphs.size();
    float pen = 0;
    for (size_t i = 0; i < p.text.size(); ++i) {
      const GlyphInfo& g = font.Glyph(p.text[i], px);
      if (g.texture && g.width > 0) {
        PlacedGlyph pg;
        // bitmapTop is the height of the bitmap's top edge above the baseline, so subtracting the
        // glyph height gives the bottom edge.
        pg.rect = Rect(x + (pen + float(g.bitmapLeft)) * inv, line.baseline + float(g.bitmapTop - g.height) * inv,
                       float(g.width) * inv, float(g.height) * inv);
        pg.uv = g.uv;
        pg.texture = g.texture;
        pg.colour = p.colours[i];
        pg.codepoint = p.text[i];
        out.glyphs.push_back(pg);
      }
      pen += g.advance;
      if (i + 1 < p.text.size()) pen += font.Kerning(p.text[i], p.text[i + 1], px);
    }
    // Counts placed quads, not characters; spaces have none, so it can be smaller than the text
    // length.
    line.glyphCount = out.glyphs.size() - line.firstGlyph;
    out.lines.push_back(std::move(line));
  }
  if (out.width > rectSize.x + 0.01f) out.fits = false;
  return out;
}

}  // namespace

TextLayout LayOutText(Font& font, const std::string& utf8, glm::vec2 rectSize, const TextSettings& s) {
  std::vector<glm::vec4> colours;
  std::u32string text = StripRichText(utf8, s.richText, s.colour, &colours);
  TextLayout out;
  if (s.bestFit) {
    // Accepts the two limits in either order and keeps the smallest size at 1 or more.
    int lo = std::max(1, std::min(s.bestFitMin, s.bestFitMax)), hi = std::max(s.bestFitMin, s.bestFitMax);
    // The smallest size is the fallback when no larger one fits, even if it does not fit itself.
    out = LayOutAtSize(font, text, colours, rectSize, s, float(lo));
    while (lo < hi) {  // largest size that fits
      // Rounds up so that the range always shrinks: for 10 and 11 it tries 11, whereas rounding
      // down would repeat 10 forever.
      int mid = (lo + hi + 1) / 2;
      TextLayout t = LayOutAtSize(font, text, colours, rectSize, s, float(mid));
      if (t.fits) {
        lo = mid;
        out = std::move(t);
      } else {
        hi = mid - 1;
      }
    }
  } else {
    out = LayOutAtSize(font, text, colours, rectSize, s, std::isfinite(s.fontSize) ? s.fontSize : 14.0f);
  }
  out.plainText = Utf32ToUtf8(text);
  return out;
}

}  // namespace engine::ui
