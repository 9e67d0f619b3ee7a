#pragma once
// engine::Window: the SDL2 window with an OpenGL 3.3 core context (windowed builds only).
//
// Usage:
//   engine::WindowOptions opt;                 // 720 x 1280 portrait, resizable
//   std::string error;
//   auto window = engine::Window::Create(opt, &error);   // nullptr + error when no display/GL
//   engine::SdlInputSource live(*window);      // platform/input source fed by SDL events
//   inputState.SetSource(&live);
//   ... each frame: world.Step(); window->SwapBuffers();
//   if (window->quitRequested()) break;
//   if (!window->foreground()) ... run slowly, pause audio ...
//
// SDL_VIDEODRIVER=offscreen works without an X server (EGL; Mesa llvmpipe renders).
// The mouse is the primary touch pointer (pointer 0). Real touches come from SDL finger events:
// the first finger down while pointer 0 is free becomes pointer 0, later fingers 1, 2, ...
// (SDL's synthetic mouse events for touches are ignored, so a tap is not counted twice). Escape is the
// back key. Resizes update engine::Screen and send Resize input events.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/input.h"

struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title = "Tavik";
  int width = 720;
  int height = 1280;
  bool resizable = true;
  bool hidden = false;   // offscreen rendering (tests, benchmarks)
  bool vsync = false;
};

class Window {
 public:
  static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* outError = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drains SDL's queue: input becomes InputEvents (appended), window events update the flags.
  void PumpEvents(std::vector<InputEvent>& ioEvents);
  void SwapBuffers();

  glm::ivec2 drawableSize() const;
  bool quitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }
  bool focused() const { return focused_; }
  bool visible() const { return visible_; }
  bool foreground() const { return focused_ && visible_; }
  const char* videoDriver() const;
  std::string glRenderer() const;
  SDL_Window* sdlWindow() const { return window_; }

  // Opens a link in the system browser through SDL (never a shell). Only http(s) and the app's
  // own scheme-like links ("name://...") are accepted; false when refused or it failed.
  static bool OpenURL(const std::string& url);

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool quit_ = false;
  bool focused_ = true;
  bool visible_ = true;
  bool mouseDown_ = false;
  std::vector<std::pair<long long, int>> fingers_;  // SDL finger id -> pointer id
  int PointerForFinger(long long finger, bool create);
  bool PointerForFingerInUse0() const;
};

// The live input source behind engine::InputState (polls the window each frame).
class SdlInputSource final : public InputSource {
 public:
  explicit SdlInputSource(Window& window) : window_(window) {}
  // The first poll also reports the window's drawable size, so the input state's screen size
  // matches the picture (and the HUD canvas) from the first frame, whatever size the window has.
  void Poll(const InputFrame& frame, std::vector<InputEvent>& ioEvents) override {
    if (!sizeSent_) {
      sizeSent_ = true;
      const glm::ivec2 s = window_.drawableSize();
      ioEvents.push_back(InputEvent::Resized(s.x, s.y));
    }
    window_.PumpEvents(ioEvents);
  }

 private:
  Window& window_;
  bool sizeSent_ = false;
};

// True for links OpenURL accepts (exposed for tests).
bool IsOpenableUrl(const std::string& url);

}  // namespace engine
