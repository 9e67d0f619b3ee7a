#pragma once
// engine::RenderTexture: an off-screen picture a camera draws into (3D previews on the UI,
// shadow maps, post effects). As data it is headless-safe: size and formats only; the GL
// backend creates the framebuffer on first use and recreates it when the size or format changes.
//
// Usage:
//   auto rt = std::make_shared<engine::RenderTexture>(256, 256, 16);   // colour + 16-bit depth
//   camera.targetTexture = rt;            // camera draws there instead of the screen
//   image.texture = rt;                   // any material / 2D quad can sample it
//   auto depth = std::make_shared<engine::RenderTexture>(1024, 512, 16, RenderTextureFormat::Depth);
//     // a Depth format texture samples as the depth (0 near .. 1 far) in its red channel
#include "platform/render/texture.h"

namespace engine {

enum class RenderTextureFormat { ARGB32, Depth };

class RenderTexture : public TextureBase {
 public:
  // depthBits: 0, 16 or 24 (other values round to the nearest of these). Sizes below 1 become 1.
  RenderTexture(int width, int height, int depthBits = 16, RenderTextureFormat format = RenderTextureFormat::ARGB32);

  int width() const override { return width_; }
  int height() const override { return height_; }
  int depth() const { return depthBits_; }
  RenderTextureFormat format() const { return format_; }
  // Changes the size (the GPU copy is recreated, its content lost).
  void SetSize(int width, int height);
  // Created on the GPU (set by the backend; always false headless).
  bool IsCreated() const { return created_; }
  void SetCreatedByBackend(bool created) { created_ = created; }
  void Release() { MarkChanged(); created_ = false; }

 private:
  int width_;
  int height_;
  int depthBits_;
  RenderTextureFormat format_;
  bool created_ = false;
};

}  // namespace engine
