#pragma once
// engine::Renderer2D: the batch of screen-space 2D drawing (UI canvases, HUD, debug overlays).
//
// Coordinates are SCREEN PIXELS with the origin at the TOP-LEFT of the window, y DOWN (the
// space of engine::Input's pointer, engine::Rect and Camera::WorldToScreenPoint). Colours are
// straight (not premultiplied) RGBA in 0..1, blended "source alpha over".
// Texture coordinates here are PICTURE coordinates, also y down: uv (0,0) is the top-left of
// the picture (its first pixel row) and (1,1) its bottom-right, so a glyph at atlas pixels
// (px, py, w, h) has uvRect (px/W, py/H, w/W, h/H), and a rect's top edge shows uvRect's top.
// A null texture draws flat colour. A RenderTexture may be drawn like any texture (3D previews
// on the UI); it shows upright too.
//
// Usage (what a canvas does each frame):
//   // once: register a drawer; it runs every rendered frame, after all cameras, in `order`
//   // (lower first; equal orders in registration order). Dropping the handle unregisters.
//   engine::Renderer2D::DrawerHandle h = engine::Renderer2D::AddDrawer(canvas.sortOrder,
//       [this](engine::Renderer2D& r) {
//         r.PushClip(scrollViewport);                       // nested clips intersect
//         r.DrawQuad({10, 10, 200, 40}, {0, 0, 1, 1}, buttonTexture.get(), {1, 1, 1, 0.8f});
//         for (const Glyph& g : glyphs)                       // text: quads from a glyph atlas
//           r.DrawQuad(g.screenRect, g.atlasUv, atlas.get(), textColour);
//         r.PopClip();
//       });
//
// The batch itself needs no GL: headless code and tests may call Begin()/Draw*() or
// RunDrawers() and inspect vertices(), indices() and batches(). The GL backend calls
// RunDrawers(screenSize) after the cameras and draws the result on top of the frame.
//
// Clipping: PushClip(rect) intersects with the current clip (the whole screen by default).
// Axis-aligned DrawQuad calls are clipped on the CPU exactly (positions and uvs are cut), so
// what lies outside never reaches the GPU; DrawQuadCorners/DrawTriangles keep whole triangles and
// carry the clip in their batch (the GPU scissors them). Quads wholly outside are dropped.
// Unbalanced PopClip() is ignored (with a log line) rather than crashing.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/rect.h"
#include "platform/render/texture.h"

namespace engine {

struct Vertex2D {
  glm::vec2 position;  // screen pixels
  glm::vec2 uv;
  glm::vec4 colour;
};

// A run of triangles drawn with one texture and one scissor rectangle.
struct Batch2D {
  const TextureBase* texture = nullptr;  // nullptr: flat colour
  bool scissor = false;              // true: clip to `clip` on the GPU
  Rect clip;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class Renderer2D {
 public:
  // --- frame ---------------------------------------------------------------------------
  // Clears the batch and sets the screen size (the default clip).
  void Begin(glm::ivec2 screenSize);
  glm::ivec2 screenSize() const { return screenSize_; }

  // --- drawing -------------------------------------------------------------------------
  // An axis-aligned quad: `rect` in screen pixels, `uvRect` the part of the texture shown.
  void DrawQuad(const Rect& rect, const Rect& uvRect, const TextureBase* texture, const glm::vec4& colour);
  // A flat-coloured rect.
  void FillRect(const Rect& rect, const glm::vec4& colour) { DrawQuad(rect, Rect(0, 0, 1, 1), nullptr, colour); }
  // Any convex quad; corners and uvs in order top-left, top-right, bottom-right, bottom-left.
  void DrawQuadCorners(const std::array<glm::vec2, 4>& corners, const std::array<glm::vec2, 4>& uvs,
                       const TextureBase* texture, const glm::vec4& colour);
  // A triangle list (3 vertices per triangle; a trailing partial triangle is ignored), for
  // radial fills and other shapes.
  void DrawTriangles(std::span<const Vertex2D> vertices, const TextureBase* texture);

  // --- clipping ------------------------------------------------------------------------
  void PushClip(const Rect& rect);
  void PopClip();
  Rect currentClip() const;
  size_t clipDepth() const { return clips_.size(); }

  // --- results -------------------------------------------------------------------------
  const std::vector<Vertex2D>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<Batch2D>& batches() const { return batches_; }
  size_t triangleCount() const { return indices_.size() / 3; }

  // --- drawers -------------------------------------------------------------------------
  using Drawer = std::function<void(Renderer2D&)>;
  class DrawerHandle {
   public:
    DrawerHandle() = default;
    DrawerHandle(DrawerHandle&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    DrawerHandle& operator=(DrawerHandle&& other) noexcept;
    DrawerHandle(const DrawerHandle&) = delete;
    DrawerHandle& operator=(const DrawerHandle&) = delete;
    ~DrawerHandle() { Reset(); }
    void Reset();
    explicit operator bool() const { return id_ != 0; }
   private:
    friend class Renderer2D;
    explicit DrawerHandle(uint64_t id) : id_(id) {}
    uint64_t id_ = 0;
  };
  static DrawerHandle AddDrawer(int order, Drawer drawer);
  // A drawer whose order is read again at the start of every RunDrawers (e.g. a canvas's sort
  // order, which screens raise after the canvas exists).
  static DrawerHandle AddDrawer(std::function<int()> order, Drawer drawer);
  static size_t DrawerCount();
  // Begin(screenSize), then every drawer in order. A drawer that throws is logged and skipped;
  // its half-drawn clips are popped. Drawers may add or remove drawers while running.
  void RunDrawers(glm::ivec2 screenSize);

 private:
  void AddTriangles(const Vertex2D* verts, size_t vertexCount, const uint32_t* localIndices,
                    size_t indexCount, const TextureBase* texture, bool scissor);
  glm::ivec2 screenSize_{0, 0};
  std::vector<Rect> clips_;
  std::vector<Vertex2D> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Batch2D> batches_;
};

}  // namespace engine
