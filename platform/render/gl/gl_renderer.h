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
// A frame: every enabled camera in depth order draws into its targetTexture or into the
// backend's screen buffer (so cameras stack and post effects can read the picture); then
// OnCameraRendered / OnCameraImage run on the camera's object; then the screen buffer is copied
// to the window, the Renderer2D drawers draw on top, and screenshots requested through
// ScreenCapture are written. GL objects mirror the CPU data by resource id and version and are
// deleted when their data objects die. Meshes that fail Mesh::Validate() are skipped (logged
// once), never drawn out of bounds.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/render_system.h"

namespace engine {

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  long long triangles = 0;
  int overlayTriangles = 0;
};

class GlRenderer final : public RenderBackend {
 public:
  GlRenderer();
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
