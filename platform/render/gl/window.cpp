/*
 * Owns the SDL window and its OpenGL context, and turns SDL's event queue into engine input
 * events. Create brings up SDL, the window and the context in that order, and the destructor
 * undoes them in reverse, with a shared count deciding when SDL's video part starts and stops.
 * PumpEvents scales mouse and finger positions to drawable pixels and gives each held finger a
 * pointer id, sharing pointer 0 between mouse and touch. Link opening is separate from window
 * state and goes through a text check first.
 */
#include "platform/render/gl/window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cctype>

#include "platform/core/log.h"
#include "platform/render/screen.h"

namespace engine {
namespace {

// Relies on letters and digits being consecutive in both enums: SDLK_c is SDLK_a + 2 and becomes
// KeyCode::A + 2. Keys without a mapping give None, which PumpEvents drops.
KeyCode MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + int(k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + int(k - SDLK_0));
  switch (k) {
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_AC_BACK: return KeyCode::Escape;  // a phone's back key
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    default: return KeyCode::None;
  }
}

// Counts Window objects, including one whose creation fails half-way. It is a plain int, so
// windows must be created and destroyed on one thread.
int gSdlUsers = 0;

}  // namespace

bool IsOpenableUrl(const std::string& url) {
  if (url.empty() || url.size() > 2048) return false;
  // The unsigned type matters: with a signed char, UTF-8 bytes from 0x80 up would be negative and
  // fail the 0x20 test.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F || c == '"' || c == '\'' || c == '`' || c == '\\') return false;
  const auto sep = url.find("://");
  if (sep == std::string::npos || sep == 0) return false;
  for (size_t i = 0; i < sep; ++i) {
    const char c = url[i];
    // isalnum is undefined for negative values other than EOF, hence the cast.
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')) return false;
  }
  const std::string scheme = url.substr(0, sep);
  if (scheme == "file" || scheme == "javascript" || scheme == "data") return false;
  return url.size() > sep + 3;
}

// A refused link never reaches SDL. Both kinds of failure return false and differ only in the
// logged warning.
bool Window::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("OpenURL refused: '" + url + "'");
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning(std::string("OpenURL failed: ") + SDL_GetError());
    return false;
  }
  return true;
}

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* outError) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
    if (outError) *outError = what + ": " + SDL_GetError();
    return nullptr;
  };
  // The hints stop SDL from making mouse events out of touches and touches out of the mouse, and
  // are set before the video part starts. A failed init returns before the count goes up, so the
  // next call tries again.
  if (gSdlUsers == 0) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("SDL video init failed");
  }
  // Counted before the object exists because the destructor always counts down. Every later early
  // return destroys w and so keeps the two in balance.
  ++gSdlUsers;
  std::unique_ptr<Window> w(new Window());
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
  // fail reads SDL's error text before w is destroyed, so the clean-up calls cannot overwrite the
  // message.
  if (!w->window_) return fail("SDL_CreateWindow failed");
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) return fail("OpenGL 3.3 core context failed");
  SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_));
  // Needs the context to be current. epoxy reports 3.3 as 33. SDL itself has not failed here, so
  // the message is set without SDL_GetError.
  if (epoxy_gl_version() < 33) {
    if (outError) *outError = "OpenGL 3.3 is not available";
    return nullptr;
  }
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  // On a high-DPI display this can be larger than the requested size, and Screen works in drawable
  // pixels.
  const glm::ivec2 size = w->drawableSize();
  Screen::SetSize(size.x, size.y);
  return w;
}

// Either pointer may be null after a failed Create. The context goes before its window, and SDL's
// video part is shut down only with the last window.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (--gSdlUsers == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // Falls back to the window size when SDL reports an empty drawable.
  if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

const char* Window::videoDriver() const { return SDL_GetCurrentVideoDriver(); }
std::string Window::glRenderer() const {
  const GLubyte* r = glGetString(GL_RENDERER);
  return r ? reinterpret_cast<const char*>(r) : "";
}

bool Window::PointerForFingerInUse0() const {
  for (const auto& f : fingers_)
    if (f.second == 0) return true;
  return false;
}

// Returns the pointer id of a held finger, or -1 for an unknown one when create is false. A new
// finger takes the lowest free id: with the mouse down it gets 1, and when pointers 0 and 1 are
// held and 0 lifts, the next finger gets 0 again.
int Window::PointerForFinger(long long finger, bool create) {
  for (const auto& f : fingers_)
    if (f.first == finger) return f.second;
  if (!create) return -1;
  int id = 0;
  auto used = [&](int candidate) {
    if (candidate == 0 && mouseDown_) return true;
    for (const auto& f : fingers_)
      if (f.second == candidate) return true;
    return false;
  };
  while (used(id)) ++id;
  fingers_.emplace_back(finger, id);
  return id;
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(window_); }

// Appends in queue order and does not clear ioEvents, so events the caller already put there stay
// in front.
void Window::PumpEvents(std::vector<InputEvent>& ioEvents) {
  SDL_Event e;
  // Window coordinates -> drawable pixels (high-DPI windows differ).
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  const glm::ivec2 ds = drawableSize();
  // A 720-wide window with a 1440-wide drawable gives scale 2, so mouse x 100 becomes 200. The max
  // avoids a division by zero.
  const glm::vec2 scale(float(ds.x) / float(std::max(1, ww)), float(ds.y) / float(std::max(1, wh)));
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
          case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_EXPOSED: visible_ = true; break;
          case SDL_WINDOWEVENT_HIDDEN:
          case SDL_WINDOWEVENT_MINIMIZED: visible_ = false; break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            const glm::ivec2 s = drawableSize();
            Screen::SetSize(s.x, s.y);
            ioEvents.push_back(InputEvent::Resized(s.x, s.y));
            break;
          }
          default: break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (PointerForFingerInUse0()) break;  // a finger holds pointer 0
        mouseDown_ = true;
        // Capture keeps mouse events coming when the pointer leaves the window, so a drag that
        // ends outside still gets its Up.
        SDL_CaptureMouse(SDL_TRUE);
        ioEvents.push_back(InputEvent::Down(glm::vec2(e.button.x, e.button.y) * scale, 0));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        // Skips the release of a press that was ignored above, so no Up is sent without its Down.
        if (!mouseDown_) break;
        mouseDown_ = false;
        SDL_CaptureMouse(SDL_FALSE);
        ioEvents.push_back(InputEvent::Up(glm::vec2(e.button.x, e.button.y) * scale, 0));
        break;
      case SDL_MOUSEMOTION:
        // Moves are sent with no button held too, so a Move for pointer 0 does not imply a press.
        if (e.motion.which == SDL_TOUCH_MOUSEID || PointerForFingerInUse0()) break;
        ioEvents.push_back(InputEvent::Move(glm::vec2(e.motion.x, e.motion.y) * scale, 0));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Finger coordinates are normalised to the window.
        const glm::vec2 p(e.tfinger.x * float(ds.x), e.tfinger.y * float(ds.y));
        // Only a finger going down may create an entry; a stray move or lift gets -1.
        const int id = PointerForFinger(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) break;  // a finger we never saw go down
        if (e.type == SDL_FINGERDOWN) {
          ioEvents.push_back(InputEvent::Down(p, id));
        } else if (e.type == SDL_FINGERUP) {
          ioEvents.push_back(InputEvent::Up(p, id));
          // Runs after the id was used for the Up event, and frees that id for the next finger or
          // the mouse.
          std::erase_if(fingers_, [&](const auto& f) { return f.first == (long long)e.tfinger.fingerId; });
        } else {
          ioEvents.push_back(InputEvent::Move(p, id));
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Drops auto-repeat, so holding a key gives one KeyPress.
        if (e.key.repeat) break;
        const KeyCode k = MapKey(e.key.keysym.sym);
        if (k == KeyCode::None) break;
        ioEvents.push_back(e.type == SDL_KEYDOWN ? InputEvent::KeyPress(k) : InputEvent::KeyRelease(k));
        break;
      }
      case SDL_APP_WILLENTERBACKGROUND: visible_ = false; break;
      case SDL_APP_DIDENTERFOREGROUND: visible_ = true; break;
      default: break;
    }
  }
}

}  // namespace engine
