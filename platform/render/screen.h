#pragma once
// engine::Screen: the size of the game's drawing surface in pixels.
//
// Windowed, the window sets it on creation and on every resize (drawable pixels); headless it
// stays at the phone default 720 x 1280 unless a test sets it. Cameras without a target texture
// use it for their aspect ratio and pixel rects.
#include <glm/vec2.hpp>

namespace engine {

struct Screen {
  static constexpr int kDefaultWidth = 720;
  static constexpr int kDefaultHeight = 1280;
  static int width();
  static int height();
  static glm::ivec2 size() { return {width(), height()}; }
  static float dpi();
  // Sizes below 1 are raised to 1 (a minimised window reports 0).
  static void SetSize(int width, int height);
  static void SetDpi(float dpi);
  static void Reset();  // back to the defaults (tests)
};

}  // namespace engine
