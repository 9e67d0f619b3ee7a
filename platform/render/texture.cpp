/*
 * Keeps a picture's pixels in one row-by-row byte vector, zeroed at construction or made on demand
 * by a callback. Image files and raw RGBA both go through FromPixels, which copies them into a new
 * texture. A deferred texture holds only its size and maker until a pixel access runs
 * MakeDeferredPixels, which uses the maker once and drops it.
 */
#include "platform/render/texture.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>

namespace engine {

Texture::Texture(int width, int height, TextureFormat format)
    : width_(std::max(1, width)), height_(std::max(1, height)), format_(format) {
  pixels_.assign(static_cast<size_t>(width_) * height_ * bytesPerPixel(), 0);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0 || rgba == nullptr) return nullptr;
  auto tex = std::make_shared<Texture>(width, height, TextureFormat::RGBA32);
  std::memcpy(tex->pixels_.data(), rgba, tex->pixels_.size());
  return tex;
}

std::shared_ptr<Texture> Texture::LoadImage(const std::string& path, std::string* outError) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (data == nullptr) {
    if (outError) *outError = "cannot load image '" + path + "': " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    return nullptr;
  }
  auto tex = FromPixels(w, h, data);
  // FromPixels has copied the bytes by now, so the decoder's buffer is released whether or not a
  // texture came back.
  stbi_image_free(data);
  if (!tex && outError) *outError = "image '" + path + "' is empty";
  if (tex) tex->name = path;
  return tex;
}

const std::shared_ptr<Texture>& Texture::White() {
  static const std::shared_ptr<Texture> white = [] {
    const uint8_t px[4] = {255, 255, 255, 255};
    auto t = FromPixels(1, 1, px);
    t->name = "white";
    return t;
  }();
  return white;
}

std::shared_ptr<Texture> Texture::Deferred(int width, int height, PixelMaker make) {
  if (width <= 0 || height <= 0 || !make) return nullptr;
  auto tex = std::make_shared<Texture>(1, 1, TextureFormat::RGBA32);
  tex->width_ = width;
  tex->height_ = height;
  // The constructor made a 1x1 buffer; it is emptied here and gets its real size in
  // MakeDeferredPixels.
  tex->pixels_.clear();
  tex->maker_ = std::move(make);
  return tex;
}

void Texture::MakeDeferredPixels() const {
  // The maker leaves maker_ before it runs, so a pixel access on this texture from inside it does
  // not start it again.
  PixelMaker make = std::move(maker_);
  maker_ = nullptr;
  pixels_.assign(static_cast<size_t>(width_) * height_ * bytesPerPixel(), 0);
  make(pixels_);
  pixels_.resize(static_cast<size_t>(width_) * height_ * bytesPerPixel(), 0);  // whatever the maker did
}

uint32_t Texture::GetPixelRGBA(int x, int y) const {
  MakePixels();
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  // In a 4-wide RGBA32 texture, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  const size_t i = (static_cast<size_t>(y) * width_ + x) * bytesPerPixel();
  if (format_ == TextureFormat::Alpha8) return 0xFFFFFF00u | pixels_[i];
  return (uint32_t(pixels_[i]) << 24) | (uint32_t(pixels_[i + 1]) << 16) | (uint32_t(pixels_[i + 2]) << 8) | pixels_[i + 3];
}

void Texture::SetPixelRGBA(int x, int y, uint32_t rgba) {
  MakePixels();
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const size_t i = (static_cast<size_t>(y) * width_ + x) * bytesPerPixel();
  if (format_ == TextureFormat::Alpha8) {
    // Only the alpha byte is kept: 0x11223380 stores 0x80, which GetPixelRGBA reads back as
    // 0xFFFFFF80.
    pixels_[i] = uint8_t(rgba & 0xFF);
    return;
  }
  pixels_[i] = uint8_t(rgba >> 24);
  pixels_[i + 1] = uint8_t(rgba >> 16);
  pixels_[i + 2] = uint8_t(rgba >> 8);
  pixels_[i + 3] = uint8_t(rgba);
}

}  // namespace engine
