#pragma once
// engine::ScreenCapture: writes the game's picture to a PNG file.
//
// Usage: engine::ScreenCapture::CaptureScreenshot("Screenshots/screen_3_2024-01-01_10-00-00.png");
// The file is written after the current frame has been drawn (parent folders are created).
// Headless (no renderer attached) nothing is drawn: the request is refused with a warning and
// false is returned.
#include <string>
#include <vector>

namespace engine {

struct ScreenCapture {
  static bool CaptureScreenshot(const std::string& path);
  // Requests taken by the backend after it drew a frame (main thread).
  static std::vector<std::string> TakeRequests();
};

// Writes RGBA pixels (top row first) as a PNG, creating parent folders; false + error on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* outError = nullptr);

}  // namespace engine
