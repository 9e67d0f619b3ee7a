/*
 * Normalises a render texture's size and depth bits, and marks the texture changed when its size
 * really changes.
 */
#include "platform/render/render_texture.h"

#include <algorithm>

namespace engine {
namespace {
int RoundDepth(int bits) {
  // For example, 12 rounds up to 16, 20 down to 16 and 21 up to 24.
  if (bits <= 8) return 0;
  if (bits <= 20) return 16;
  return 24;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : width_(std::max(1, width)), height_(std::max(1, height)), depthBits_(RoundDepth(depthBits)), format_(format) {
  // A depth texture has to store some depth, so 0 bits is raised to 16.
  if (format_ == RenderTextureFormat::Depth && depthBits_ == 0) depthBits_ = 16;
}

void RenderTexture::SetSize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  MarkChanged();
}

}  // namespace engine
