#pragma once
// engine::GlRenderer: the OpenGL 3.3 backend of RenderSystem (windowed builds only).
//
// Usage (after a Window made its context current):
//   auto& rs = engine::RenderSystem::Of(world);
//   auto renderer = std::make_unique<engine::GlRenderer>();
//   engine::GlRenderer* gl = renderer.get();
//   rs.SetBackend(std::move(renderer));
//   world.Step();                          // frame step 9 draws into the window's back buffer
//   gl->CaptureScreenshot("shot.png");     // what the last frame showed (before the swap)
//   window->SwapBuffers();
//
// A frame: every enabled camera in depth order draws into its targetTexture or onto the screen
// (cameras stack); then OnCameraRendered / OnCameraImage run on the camera's object; then the
// Renderer2D drawers draw on top, and screenshots requested through ScreenCapture are written.
// The screen is the window's own buffer when it has a depth buffer (no copy per frame); post
// effects still see it as a RenderTexture, which is copied from the window only when something
// samples it. The screen is cleared once: by the first camera on it when that camera clears all
// of it, else to black before the cameras.
//
// One camera pass (see platform/render/draw_list.h): renderers outside the view volume are
// culled; the rest become draw items with a 64-bit sort key (queue; opaque front to back, then
// program and material; transparent back to front); each item carries a material binding (the
// material's values and textures resolved by name once per pass) and its own per-draw values
// (model matrix). Drawing goes through a state cache and per-program uniform caches, so only
// what changes between items reaches GL.
//
// GL objects mirror the CPU data by resource id and version and are deleted when their data
// objects die. Meshes that fail Mesh::Validate() are skipped (logged once), never drawn out of
// bounds.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/render_system.h"

namespace engine {

// What the last frame did (all cameras and the 2D layer).
struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  long long triangles = 0;
  int overlayTriangles = 0;
  int culled = 0;              // draw items outside their camera's view volume, not drawn
  int clears = 0;              // framebuffer clears
  int screenCopies = 0;        // whole-screen copies (window <-> screen texture)
  long long uniformUploads = 0;  // uniform values sent (unchanged values are not re-sent)
  long long stateChanges = 0;    // GL state calls made (the cache skips the redundant ones)
};

struct GlRendererOptions {
  // Cameras draw into an offscreen screen texture, copied to the window at the end of each
  // frame, even when the window could take the drawing itself (as a window without a depth
  // buffer needs; tests compare the two).
  bool screenTexture = false;
};

class GlRenderer final : public RenderBackend {
 public:
  explicit GlRenderer(const GlRendererOptions& options = {});
  ~GlRenderer() override;

  void RenderFrame(RenderSystem& system) override;
  void Blit(RenderTexture* src, RenderTexture* dst, Material* material) override;

  // The window's pixels after the last frame, RGBA, top row first.
  bool ReadPixels(std::vector<uint8_t>& outRgba, int& outWidth, int& outHeight);
  bool CaptureScreenshot(const std::string& path, std::string* outError = nullptr);
  // Reads back a render texture (colour), RGBA, top row first.
  bool ReadRenderTexture(RenderTexture& rt, std::vector<uint8_t>& outRgba);

  const RenderStats& lastStats() const { return stats_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  RenderStats stats_;
};

}  // namespace engine
