#pragma once
// engine::Texture: a 2D picture held on the CPU (headless-safe), drawn by the GL backend.
//
// Usage:
//   auto tex = engine::Texture::FromPixels(w, h, rgba);        // rgba: w*h*4 bytes, top row first
//   auto atlas = std::make_shared<engine::Texture>(512, 512, engine::TextureFormat::Alpha8);
//   atlas->pixels()[...] = 255; atlas->Apply();                  // edit, then Apply() to re-upload
//   auto icon = engine::Texture::LoadPng("content/sprites/x.png", &error);  // nullptr + error
//   auto lazy = engine::Texture::Deferred(w, h, [](std::vector<uint8_t>& rgba) { ... });
//
// A deferred texture knows its size at once and makes its pixels when they are first read
// (pixels(), GetPixelRGBA, SetPixelRGBA, the GPU upload), on the thread that reads them: a
// headless run that never draws it never pays for them.
//
// Pixel rows are stored TOP ROW FIRST (as image files are).
// Two uv conventions meet here, each where it is natural:
//   - 3D meshes (Mesh::uv): uv (0,0) is the BOTTOM-LEFT of the picture, v up (as modelling
//     tools and the primitives use).
//   - 2D (Renderer2D uvRect, Sprite::rect): picture coordinates with (0,0) at the TOP-LEFT,
//     y down, matching pixel rows and screen space.
// Alpha8 textures sample as white with the stored alpha (glyph atlases: tint by vertex colour).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gpu_resource.h"

namespace engine {

enum class TextureFormat { RGBA32, Alpha8 };
enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

// What a material slot or a 2D quad can sample: a Texture (pixels on the CPU) or a
// RenderTexture (drawn by a camera on the GPU).
class TextureBase : public GpuResource {
 public:
  virtual int width() const = 0;
  virtual int height() const = 0;
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Clamp;
  std::string name;
};

class Texture : public TextureBase {
 public:
  // A texture of the given size, every pixel transparent black (zero).
  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32);

  // Copies w*h*4 bytes of RGBA (top row first). Sizes <= 0 or a null pointer give nullptr.
  static std::shared_ptr<Texture> FromPixels(int width, int height, const uint8_t* rgba);
  // Loads a PNG/JPG/TGA file through stb_image. On failure returns nullptr and, when outError
  // is given, a message naming the file and the reason.
  static std::shared_ptr<Texture> LoadImage(const std::string& path, std::string* outError = nullptr);
  // A 1x1 opaque white texture shared by everyone (the default main texture).
  static const std::shared_ptr<Texture>& White();
  // An RGBA texture whose pixels `make` fills (w*h*4 bytes, zeroed, top row first) on first read.
  using PixelMaker = std::function<void(std::vector<uint8_t>& rgba)>;
  static std::shared_ptr<Texture> Deferred(int width, int height, PixelMaker make);
  // False while a deferred texture's pixels are still to be made.
  bool pixelsMade() const { return !maker_; }

  int width() const override { return width_; }
  int height() const override { return height_; }
  TextureFormat format() const { return format_; }
  int bytesPerPixel() const { return format_ == TextureFormat::RGBA32 ? 4 : 1; }

  // Raw pixels, top row first. After writing, call Apply() so the GPU copy is refreshed.
  std::vector<uint8_t>& pixels() {
    MakePixels();
    return pixels_;
  }
  const std::vector<uint8_t>& pixels() const {
    MakePixels();
    return pixels_;
  }
  void Apply() { MarkChanged(); }

  // RGBA of pixel (x, y), y counted from the TOP row; out of range gives (0,0,0,0).
  // Alpha8 textures read as (255,255,255,a).
  uint32_t GetPixelRGBA(int x, int y) const;
  void SetPixelRGBA(int x, int y, uint32_t rgba);  // 0xRRGGBBAA; ignored out of range

 private:
  void MakePixels() const {
    if (maker_) MakeDeferredPixels();
  }
  void MakeDeferredPixels() const;

  int width_;
  int height_;
  TextureFormat format_;
  mutable std::vector<uint8_t> pixels_;
  mutable PixelMaker maker_;  // set until a deferred texture's pixels are made
};

}  // namespace engine
