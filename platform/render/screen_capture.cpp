/*
 * Queues screenshot paths until a caller collects them, and encodes RGBA pixels as PNG files.
 * CaptureScreenshot only records a path, and TakeRequests hands over the whole queue and leaves it
 * empty.
 */
#include "platform/render/screen_capture.h"

#include <stb_image_write.h>

#include <filesystem>

#include "platform/core/process_reset.h"
#include "platform/render/render_log.h"
#include "platform/render/render_system.h"

namespace engine {
namespace {
std::vector<std::string>& Requests() {
  static std::vector<std::string> requests;
  return requests;
}
// Requests nobody has taken yet are dropped by the reset.
const ProcessReset resetRequests{[] { Requests().clear(); }};
}  // namespace

bool ScreenCapture::CaptureScreenshot(const std::string& path) {
  RenderSystem* rs = RenderSystem::Current();
  if (!rs || !rs->backend()) {
    render_detail::LogWarning("ScreenCapture: no renderer, '" + path + "' not written");
    return false;
  }
  if (path.empty()) return false;
  // True means queued, not written; a later write failure does not reach this caller.
  Requests().push_back(path);
  return true;
}

std::vector<std::string> ScreenCapture::TakeRequests() {
  std::vector<std::string> out;
  out.swap(Requests());
  return out;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* outError) {
  // The product is computed in size_t so large sizes do not overflow int; a 2 x 2 image needs 16
  // bytes.
  if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
    if (outError) *outError = "bad image size";
    return false;
  }
  std::error_code ec;
  const auto parent = std::filesystem::path(path).parent_path();
  // A folder error is not reported here; it surfaces as a failed write below.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    if (outError) *outError = "cannot write '" + path + "'";
    return false;
  }
  return true;
}

}  // namespace engine
