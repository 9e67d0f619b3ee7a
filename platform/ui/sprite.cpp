/*
 * Turns JSON vector icons into sprites and caches them by name. RasteriseIcon checks the text, has
 * an OutlineBuilder turn each layer's shapes into a FreeType outline at the final pixel size, and
 * returns a sprite whose texture holds a paint callback. That callback runs PaintIcon, which
 * blends the layers' coverage masks into RGBA. Errors in the description end in RasteriseIcon as
 * nullptr plus a message, while a rasteriser failure shows up only at paint time and costs one
 * layer. SpriteLibrary keeps root, icon size and cache in one LibraryState, and changing the root
 * or the size empties the cache.
 */
#include "platform/ui/sprite.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/process_reset.h"

namespace engine::ui {

// Divides the pixel rect by the texture size: a rect of (64, 0, 32, 32) in a 128 x 64 texture
// gives (0.5, 0, 0.25, 0.5). Without a texture, or with a zero-sized one, it falls back to the
// full 0..1 range and so avoids dividing by zero.
Rect Sprite::uv() const {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return Rect(0, 0, 1, 1);
  const float w = float(texture->width()), h = float(texture->height());
  return Rect(rect.x / w, rect.y / h, rect.width / w, rect.height / h);
}

namespace {

// Carries a message up to RasteriseIcon, which catches it, so it does not reach that function's
// callers.
struct IconError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Accepts 3, 4, 6 or 8 hex digits after '#'. A short digit is doubled by the factor 17: in "#fc0"
// the c is 12 * 17 = 204, the same as "cc" (12 * 16 + 12). Alpha stays 1 unless given. out is
// written only on success, so the caller's default survives a failure.
bool ParseColour(const std::string& s, glm::vec4& out) {
  if (s.empty() || s[0] != '#') return false;
  std::string h = s.substr(1);
  for (char c : h)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  auto nib = [&](char c) { return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10; };
  float v[4] = {0, 0, 0, 1};
  if (h.size() == 3 || h.size() == 4) {
    for (size_t i = 0; i < h.size(); ++i) v[i] = float(nib(h[i]) * 17) / 255.0f;
  } else if (h.size() == 6 || h.size() == 8) {
    for (size_t i = 0; i < h.size() / 2; ++i) v[i] = float(nib(h[2 * i]) * 16 + nib(h[2 * i + 1])) / 255.0f;
  } else {
    return false;
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

// Builds FreeType outline data from path commands, in output pixels (y up, 26.6 fixed point).
class OutlineBuilder {
 public:
  OutlineBuilder(float scale, float height) : scale_(scale), height_(height) {}

  // Splits the string into command letters and numbers first, then runs the commands. Contours are
  // added to those already in the builder, and the last one is closed even without a Z.
  void Path(const std::string& d) {
    std::vector<std::string> tokens;
    for (size_t i = 0; i < d.size();) {
      char c = d[i];
      if (std::isspace(static_cast<unsigned char>(c)) || c == ',') { ++i; continue; }
      // 'e' is kept out of the commands because it belongs to exponents such as 1e3.
      if (std::isalpha(static_cast<unsigned char>(c)) && c != 'e' && c != 'E') {
        tokens.emplace_back(1, c);
        ++i;
        continue;
      }
      size_t start = i;
      if (c == '-' || c == '+') ++i;
      // A sign continues a number only right after an exponent letter, so "10-5" splits into "10"
      // and "-5", while "1e-5" stays whole. Malformed runs such as "1.2.3" pass here and are
      // rejected by num(), which wants strtof to use up the whole token.
      while (i < d.size() && (std::isdigit(static_cast<unsigned char>(d[i])) || d[i] == '.' || d[i] == 'e' ||
                              d[i] == 'E' || ((d[i] == '-' || d[i] == '+') && (d[i - 1] == 'e' || d[i - 1] == 'E'))))
        ++i;
      if (i == start) throw IconError(std::string("path: unexpected '") + c + "'");
      tokens.push_back(d.substr(start, i - start));
    }
    size_t t = 0;
    char cmd = 0;
    auto num = [&]() {
      if (t >= tokens.size()) throw IconError("path: missing number");
      const std::string& s = tokens[t++];
      char* end = nullptr;
      float v = std::strtof(s.c_str(), &end);
      if (end == s.c_str() || *end != 0 || !std::isfinite(v)) throw IconError("path: bad number '" + s + "'");
      return v;
    };
    auto isCmd = [&](size_t k) { return k < tokens.size() && std::isalpha(static_cast<unsigned char>(tokens[k][0])); };
    while (t < tokens.size()) {
      // Without a new letter the previous command repeats with the next numbers, so "L 1 2 3 4"
      // draws two lines.
      if (isCmd(t)) cmd = tokens[t++][0];
      else if (cmd == 0) throw IconError("path: must start with a command");
      const bool rel = std::islower(static_cast<unsigned char>(cmd));
      // The base point is read once per command, so both control points and the end point of a
      // relative curve are measured from where the curve starts. It is also read before MoveTo
      // closes the open contour, which moves cur_ back to that contour's start.
      const glm::vec2 o = rel ? cur_ : glm::vec2(0);
      switch (std::toupper(static_cast<unsigned char>(cmd))) {
        case 'M': {
          // Declarators in one declaration are evaluated left to right, which keeps x before y.
          // Passing num() calls straight as function arguments would leave their order open.
          float x = num(), y = num();
          MoveTo(o + glm::vec2(x, y));
          cmd = rel ? 'l' : 'L';  // further pairs are lines
          break;
        }
        case 'L': { float x = num(), y = num(); LineTo(o + glm::vec2(x, y)); break; }
        case 'H': { float x = num(); LineTo({(rel ? cur_.x : 0) + x, cur_.y}); break; }
        case 'V': { float y = num(); LineTo({cur_.x, (rel ? cur_.y : 0) + y}); break; }
        case 'Q': {
          float x1 = num(), y1 = num(), x = num(), y = num();
          Point(o + glm::vec2(x1, y1), FT_CURVE_TAG_CONIC);
          Point(o + glm::vec2(x, y), FT_CURVE_TAG_ON);
          cur_ = o + glm::vec2(x, y);
          break;
        }
        case 'C': {
          float x1 = num(), y1 = num(), x2 = num(), y2 = num(), x = num(), y = num();
          Point(o + glm::vec2(x1, y1), FT_CURVE_TAG_CUBIC);
          Point(o + glm::vec2(x2, y2), FT_CURVE_TAG_CUBIC);
          Point(o + glm::vec2(x, y), FT_CURVE_TAG_ON);
          cur_ = o + glm::vec2(x, y);
          break;
        }
        case 'Z': Close(); break;
        default: throw IconError(std::string("path: unknown command '") + cmd + "'");
      }
      // Z takes no numbers, so a number after it would never be consumed and the loop would not
      // end.
      if (std::toupper(static_cast<unsigned char>(cmd)) == 'Z' && t < tokens.size() && !isCmd(t))
        throw IconError("path: numbers after Z");
    }
    Close();
  }

  // Four cubic arcs, one per quarter, with control points k from the axis points. For centre (32,
  // 32) and r = 10, k is about 5.52 and the first arc runs from (42, 32) to (32, 42) through the
  // controls (42, 37.52) and (37.52, 42). Close() then drops the last point, which repeats the
  // first.
  void Circle(float cx, float cy, float r) {
    const float k = 0.5522847f * r;
    MoveTo({cx + r, cy});
    auto cubic = [&](glm::vec2 a, glm::vec2 b, glm::vec2 e) {
      Point(a, FT_CURVE_TAG_CUBIC);
      Point(b, FT_CURVE_TAG_CUBIC);
      Point(e, FT_CURVE_TAG_ON);
    };
    cubic({cx + r, cy + k}, {cx + k, cy + r}, {cx, cy + r});
    cubic({cx - k, cy + r}, {cx - r, cy + k}, {cx - r, cy});
    cubic({cx - r, cy - k}, {cx - k, cy - r}, {cx, cy - r});
    cubic({cx + k, cy - r}, {cx + r, cy - k}, {cx + r, cy});
    Close();
  }

  bool empty() const { return points_.empty(); }
  // These three arrays have the layout FT_Outline expects: one tag per point, and for each contour
  // the index of its last point. RasteriseIcon moves them out once the layer is complete.
  std::vector<FT_Vector> points_;
  std::vector<char> tags_;
  std::vector<short> contours_;

 private:
  void MoveTo(glm::vec2 p) {
    Close();
    open_ = true;
    start_ = points_.size();
    Point(p, FT_CURVE_TAG_ON);
    cur_ = p;
  }
  void LineTo(glm::vec2 p) {
    if (!open_) MoveTo(cur_);
    Point(p, FT_CURVE_TAG_ON);
    cur_ = p;
  }
  // Adds one point and, if no contour is open, first starts one at cur_. That lets a curve follow
  // a Z directly, or open the path from (0, 0).
  void Point(glm::vec2 p, char tag) {
    if (!open_) {
      open_ = true;
      start_ = points_.size();
      points_.push_back(Fixed(cur_));
      tags_.push_back(FT_CURVE_TAG_ON);
    }
    points_.push_back(Fixed(p));
    tags_.push_back(tag);
    // FreeType counts points in a short here, so the cap keeps the point count and the contour end
    // indices in range. It covers path and circle together, as they share one builder.
    if (points_.size() > 30000) throw IconError("path: too many points");
  }
  // Ends the open contour and does nothing when there is none, so MoveTo and Path can call it
  // freely.
  void Close() {
    if (!open_) return;
    open_ = false;
    // Drop a closing point equal to the start (FreeType closes contours itself).
    if (points_.size() - start_ > 1 && tags_.back() == FT_CURVE_TAG_ON &&
        points_.back().x == points_[start_].x && points_.back().y == points_[start_].y) {
      points_.pop_back();
      tags_.pop_back();
    }
    // "M 1 1 L 1 1" ends up here: its second point was dropped as a duplicate, leaving one. Both
    // arrays go back to start_ so that no contour index refers to them.
    if (points_.size() - start_ < 2) {  // a lone point draws nothing
      points_.resize(start_);
      tags_.resize(start_);
      return;
    }
    contours_.push_back(short(points_.size() - 1));
    // After closing, the current point is the contour's start, converted back from fixed point to
    // view box units. This is the inverse of Fixed(), so the two must change together.
    cur_ = glm::vec2(float(points_[start_].x) / 64.0f / scale_, height_ - float(points_[start_].y) / 64.0f / scale_);
  }
  // Scales to pixels, flips y and multiplies by 64 for 26.6 format. With scale 2 and height 64,
  // the point (32, 4) becomes (4096, 7680), that is pixel 64 across and 120 up.
  FT_Vector Fixed(glm::vec2 p) const {
    FT_Vector v;
    v.x = FT_Pos(std::lround(p.x * scale_ * 64.0f));
    v.y = FT_Pos(std::lround((height_ - p.y) * scale_ * 64.0f));
    return v;
  }
  float scale_, height_;
  glm::vec2 cur_{0};
  bool open_ = false;
  size_t start_ = 0;
};

// Created on first use and kept for the life of the process. The result is null if FreeType fails
// to start, and that failure is remembered too.
FT_Library IconLibrary() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

// An icon parsed and turned into outlines at its pixel size, ready to paint.
struct IconShape {
  // Owns the arrays that PaintIcon hands to FreeType by pointer, and keeps its label in where so
  // that an error at paint time can still name the layer.
  struct Layer {
    std::string where;
    glm::vec4 colour{0, 0, 0, 1};
    bool evenOdd = false;
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> contours;
  };
  int width = 0, height = 0;
  std::vector<Layer> layers;
};

std::atomic<long long> gIconsPainted{0};

// Paints the layers in order, "source over", into w*h RGBA (top row first).
void PaintIcon(IconShape& icon, std::vector<uint8_t>& out) {
  ++gIconsPainted;
  const int w = icon.width, h = icon.height;
  // Blending is done in floats with colour not multiplied by alpha, and rounding to bytes happens
  // once at the end, so errors do not add up over the layers.
  std::vector<float> rgba(size_t(w) * size_t(h) * 4, 0.0f);
  std::vector<unsigned char> mask(size_t(w) * size_t(h));
  FT_Library lib = IconLibrary();
  for (IconShape::Layer& layer : icon.layers) {
    FT_Outline outline{};
    outline.n_points = short(layer.points.size());
    outline.n_contours = short(layer.contours.size());
    outline.points = layer.points.data();
    outline.tags = layer.tags.data();
    outline.contours = layer.contours.data();
    outline.flags = layer.evenOdd ? FT_OUTLINE_EVEN_ODD_FILL : FT_OUTLINE_NONE;
    // FreeType draws into the buffer without clearing it, so coverage from the previous layer
    // would otherwise show up in this one.
    std::fill(mask.begin(), mask.end(), 0);
    FT_Bitmap bitmap{};
    bitmap.rows = unsigned(h);
    bitmap.width = unsigned(w);
    bitmap.pitch = w;
    bitmap.buffer = mask.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    if (!lib || FT_Outline_Get_Bitmap(lib, &outline, &bitmap) != 0) {
      Log::Error(layer.where + ": cannot rasterise (the layer is left out)");
      continue;
    }
    // FreeType's bitmap rows run top to bottom with y up in outline space: row 0 is the top.
    for (size_t i = 0; i < mask.size(); ++i) {
      const float a = layer.colour.a * float(mask[i]) / 255.0f;
      if (a <= 0) continue;
      float* d = &rgba[i * 4];
      // White at alpha 0.5 over opaque black gives outA = 0.5 + 1 * 0.5 = 1 and a colour of (1 *
      // 0.5 + 0) / 1 = 0.5, stored as 128. Dividing by outA undoes the weighting by alpha.
      const float outA = a + d[3] * (1 - a);
      for (int k = 0; k < 3; ++k) d[k] = outA > 0 ? (layer.colour[k] * a + d[k] * d[3] * (1 - a)) / outA : 0;
      d[3] = outA;
    }
  }
  out.resize(rgba.size());
  for (size_t i = 0; i < rgba.size(); ++i) out[i] = uint8_t(std::lround(std::clamp(rgba[i], 0.0f, 1.0f) * 255.0f));
}

}  // namespace

long long IconsPainted() { return gIconsPainted.load(); }

std::shared_ptr<Sprite> RasteriseIcon(const std::string& jsonText, int pixels, std::string* outError) {
  try {
    if (pixels < 1 || pixels > 2048) throw IconError("icon: size must be 1..2048 pixels");
    nlohmann::json j = nlohmann::json::parse(jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw IconError("icon: not a JSON object");
    glm::vec2 box(64, 64);
    if (j.contains("size")) {
      const auto& s = j["size"];
      if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !s[1].is_number())
        throw IconError("icon: 'size' must be [width, height]");
      box = {s[0].get<float>(), s[1].get<float>()};
      if (!(box.x > 0 && box.y > 0 && box.x < 1e5f && box.y < 1e5f)) throw IconError("icon: 'size' must be positive");
    }
    if (!j.contains("layers") || !j["layers"].is_array()) throw IconError("icon: 'layers' must be an array");
    // The longer side gets the full pixel count: a 64 x 32 box at 128 pixels has scale 2 and
    // becomes 128 x 64. The max with 1 below keeps a very thin box from rounding to zero rows or
    // columns.
    const float scale = float(pixels) / std::max(box.x, box.y);
    auto icon = std::make_shared<IconShape>();
    icon->width = std::max(1, int(std::lround(box.x * scale)));
    icon->height = std::max(1, int(std::lround(box.y * scale)));
    if (!IconLibrary()) throw IconError("icon: FreeType could not start");
    int index = 0;
    for (const auto& layer : j["layers"]) {
      const std::string where = "icon: layer " + std::to_string(index++);
      if (!layer.is_object()) throw IconError(where + ": must be an object");
      IconShape::Layer out;
      out.where = where;
      if (layer.contains("fill")) {
        if (!layer["fill"].is_string() || !ParseColour(layer["fill"].get<std::string>(), out.colour))
          throw IconError(where + ": 'fill' must be \"#rgb\", \"#rrggbb\" or \"#rrggbbaa\"");
      }
      OutlineBuilder b(scale, box.y);
      // Puts the layer number in front of errors from the builder, which does not know which layer
      // it is working on.
      try {
        if (layer.contains("path")) {
          if (!layer["path"].is_string()) throw IconError("'path' must be a string");
          b.Path(layer["path"].get<std::string>());
        }
        if (layer.contains("circle")) {
          const auto& c = layer["circle"];
          if (!c.is_array() || c.size() != 3 || !c[0].is_number() || !c[1].is_number() || !c[2].is_number())
            throw IconError("'circle' must be [cx, cy, r]");
          b.Circle(c[0].get<float>(), c[1].get<float>(), c[2].get<float>());
        }
      } catch (const IconError& e) {
        throw IconError(where + ": " + e.what());
      }
      // Skips layers without a shape, or with only lone points. The index has already moved on, so
      // later messages still match positions in the JSON.
      if (b.empty()) continue;
      // A value that is not a boolean throws a JSON exception, which the outer handler turns into
      // a failed icon.
      out.evenOdd = layer.value("evenOdd", false);
      out.points = std::move(b.points_);
      out.tags = std::move(b.tags_);
      out.contours = std::move(b.contours_);
      icon->layers.push_back(std::move(out));
    }
    // The callback shares ownership of the outlines, so they outlive this call for as long as the
    // texture keeps the callback.
    auto sprite = std::make_shared<Sprite>();
    // The pixels are painted when first read (drawn, or looked at): never in a headless run.
    sprite->texture = Texture::Deferred(icon->width, icon->height, [icon](std::vector<uint8_t>& rgba) { PaintIcon(*icon, rgba); });
    sprite->rect = Rect(0, 0, float(icon->width), float(icon->height));
    // Borders are written in view box units and scaled to pixels: 8 at scale 2 becomes 16. A
    // border of the wrong form is ignored, and an entry that is not a number counts as 0; neither
    // fails the icon.
    if (j.contains("border") && j["border"].is_array() && j["border"].size() == 4) {
      for (int k = 0; k < 4; ++k)
        sprite->border[k] = j["border"][size_t(k)].is_number() ? j["border"][size_t(k)].get<float>() * scale : 0;
    }
    return sprite;
  } catch (const IconError& e) {
    if (outError) *outError = e.what();
  } catch (const nlohmann::json::exception& e) {
    if (outError) *outError = std::string("icon: ") + e.what();
  }
  return nullptr;
}

namespace {
// A null entry in cache is meaningful: the name is known to have no usable icon, and Get returns
// it without trying the file again.
struct LibraryState {
  std::mutex mutex;
  std::string root;
  int pixels = 128;
  std::map<std::string, std::shared_ptr<Sprite>> cache;
};
LibraryState& State() {
  static LibraryState* s = new LibraryState();  // never destroyed: textures outlive exit-time statics
  return *s;
}
}  // namespace

// The cache is keyed by name alone, so entries from the old folder have to go. Sprites added with
// Put go too and must be registered again; those already handed out live on through their
// shared_ptr.
void SpriteLibrary::SetRoot(const std::string& directory) {
  std::lock_guard lock(State().mutex);
  State().root = directory;
  State().cache.clear();
}
namespace {
// The icon folder belongs to the content of the last boot.
const ProcessReset resetRoot{[] { SpriteLibrary::SetRoot({}); }};
}  // namespace
const std::string& SpriteLibrary::root() { return State().root; }
// The clamp stays inside the 1..2048 that RasteriseIcon accepts, so 5000 is stored as 1024 rather
// than making each icon fail.
void SpriteLibrary::SetIconPixels(int pixels) {
  std::lock_guard lock(State().mutex);
  State().pixels = std::clamp(pixels, 8, 1024);
  State().cache.clear();
}
void SpriteLibrary::Clear() {
  std::lock_guard lock(State().mutex);
  State().cache.clear();
}

bool SpriteLibrary::IsValidName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  return true;
}

// Replaces any entry of that name. A sprite that already has a name keeps it, so its name can
// differ from the key. Storing null makes Get return null without looking for a file.
void SpriteLibrary::Put(const std::string& name, std::shared_ptr<Sprite> sprite) {
  std::lock_guard lock(State().mutex);
  if (sprite && sprite->name.empty()) sprite->name = name;
  State().cache[name] = std::move(sprite);
}

// The lock is held through reading and building, so a second thread asking for the same icon waits
// and then finds it cached. Nothing called from here may take the lock again, since std::mutex is
// not recursive.
std::shared_ptr<Sprite> SpriteLibrary::Get(const std::string& name) {
  std::lock_guard lock(State().mutex);
  auto& st = State();
  if (auto it = st.cache.find(name); it != st.cache.end()) return it->second;
  // Checked after the cache lookup, so names registered with Put need not pass. A bad name is not
  // cached and is logged on each request, unlike a missing file or broken icon, which is logged
  // once until the cache is cleared.
  if (!IsValidName(name)) {
    Log::Error("ui: bad icon name '" + name + "'");
    return nullptr;
  }
  const std::string path = st.root + "/" + name + ".json";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("ui: icon not found: " + name + " (" + path + ")");
    st.cache[name] = nullptr;
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::string err;
  auto sprite = RasteriseIcon(ss.str(), st.pixels, &err);
  if (!sprite) Log::Error("ui: icon " + name + ": " + err);
  else sprite->name = name;
  st.cache[name] = sprite;
  return sprite;
}

}  // namespace engine::ui
