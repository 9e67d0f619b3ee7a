#pragma once
// Input: the pointer, the touch list, keys and the screen size, sampled once per frame.
//
// Usage (game code):
//   if (engine::Input::GetPointerDown()) StartDrag(engine::Input::pointerPosition());
//   if (engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began) ...
//   if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnBack();
//
// Usage (the frame loop / app):
//   engine::InputState state;            // one per world; becomes Input::Current()
//   state.SetSource(&scriptedOrLive);    // not owned
//   state.BeginFrame({frameIndex, realtimeSinceStartup});   // frame step 1
//
// Coordinates are screen pixels, origin at the top-left, y grows downwards.
//
// Semantics of one frame (BeginFrame):
// - The flags of the previous frame are cleared (pressed / released / key down / key up),
//   touches that ended or were cancelled last frame leave the list, the others become
//   Stationary; then the source's events for this frame are applied in order.
// - Pointer 0 is the primary pointer (the mouse, or the first finger). Down sets pressed-this-
//   frame and held; up sets released-this-frame and clears held. A press and release inside one
//   frame report BOTH pressed and released this frame (held is false at the end). A down while
//   already held and an up while not held are ignored.
// - Touches: every pointer id that is down is a touch. Its phase is Began in the frame it went
//   down, Moved in a frame it moved, Stationary otherwise, Ended / Canceled in the frame it was
//   released / cancelled. A touch that begins and ends in the same frame shows Began in that
//   frame and Ended in the next, so code that looks for Began never misses a quick tap.
//   Touches are listed in the order they began.
// - Keys: down this frame, held, up this frame, with the same press-and-release-in-one-frame
//   rule as the pointer. Escape is the back key.
// - The screen size starts at 720 x 1280 (a phone in portrait) and follows Resize events.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class KeyCode : int {
  None = 0,
  Escape, Return, Space, Backspace, Tab, LeftArrow, RightArrow, UpArrow, DownArrow,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Count
};

// "escape", "return"/"enter", "space", "backspace", "tab", "left", "right", "up", "down",
// "0".."9", "a".."z" (case-insensitive). Unknown names give KeyCode::None.
KeyCode KeyFromName(std::string_view name);
const char* KeyName(KeyCode key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
const char* ToString(TouchPhase phase);

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};  // movement since the last frame
  TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
  enum class Type { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp, Resize };
  Type type = Type::PointerMove;
  int pointerId = 0;           // pointer events
  glm::vec2 position{0.0f};    // pointer events, screen pixels
  KeyCode key = KeyCode::None; // key events
  glm::ivec2 size{0};          // Resize

  static InputEvent Down(glm::vec2 p, int id = 0) { return {Type::PointerDown, id, p}; }
  static InputEvent Move(glm::vec2 p, int id = 0) { return {Type::PointerMove, id, p}; }
  static InputEvent Up(glm::vec2 p, int id = 0) { return {Type::PointerUp, id, p}; }
  static InputEvent Cancel(int id = 0) { return {Type::PointerCancel, id}; }
  static InputEvent KeyPress(KeyCode k) { InputEvent e; e.type = Type::KeyDown; e.key = k; return e; }
  static InputEvent KeyRelease(KeyCode k) { InputEvent e; e.type = Type::KeyUp; e.key = k; return e; }
  static InputEvent Resized(int w, int h) { InputEvent e; e.type = Type::Resize; e.size = {w, h}; return e; }
};

// What the frame loop tells a source when it samples it.
struct InputFrame {
  int64_t frameIndex = 0;     // 0 for the first frame of the run
  double unscaledTime = 0.0;  // real seconds since start-up (fake clock in tests)
};

// A provider of input events (the live SDL window, a script, a test). Sampled once per frame.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends the events that happened since the last poll, in order.
  virtual void Poll(const InputFrame& frame, std::vector<InputEvent>& ioEvents) = 0;
};

class InputState {
 public:
  InputState();
  ~InputState();
  InputState(const InputState&) = delete;
  InputState& operator=(const InputState&) = delete;

  // The state the static Input facade reads: the most recently constructed live InputState
  // (restored to the previous one when it is destroyed), or an idle default state.
  static InputState& Current();

  void SetSource(InputSource* source) { source_ = source; }
  InputSource* source() const { return source_; }

  // Frame step 1: clears last frame's flags, polls the source, applies its events.
  void BeginFrame(const InputFrame& frame);
  // Applies events directly (after BeginFrame's clearing), e.g. from a test.
  void Apply(const InputEvent& event);

  bool pointerPressed() const { return pointerPressed_; }
  bool pointerHeld() const { return pointerHeld_; }
  bool pointerReleased() const { return pointerReleased_; }
  glm::vec2 pointerPosition() const { return pointerPosition_; }
  const std::vector<Touch>& touches() const { return touches_; }
  bool keyDown(KeyCode k) const { return Has(keyDown_, k); }
  bool keyHeld(KeyCode k) const { return Has(keyHeld_, k); }
  bool keyUp(KeyCode k) const { return Has(keyUp_, k); }
  bool anyKeyDown() const;
  glm::ivec2 screenSize() const { return screenSize_; }
  int64_t frameIndex() const { return frameIndex_; }

 private:
  static constexpr int kKeyCount = static_cast<int>(KeyCode::Count);
  static bool Has(const std::vector<bool>& v, KeyCode k) {
    int i = static_cast<int>(k);
    return i > 0 && i < kKeyCount && v[static_cast<size_t>(i)];
  }
  Touch* FindTouch(int id);

  InputSource* source_ = nullptr;
  std::vector<InputEvent> scratch_;
  bool pointerPressed_ = false, pointerHeld_ = false, pointerReleased_ = false;
  glm::vec2 pointerPosition_{0.0f};
  std::vector<Touch> touches_;
  std::vector<int> endNextFrame_;              // touches that began and ended in one frame
  std::vector<bool> keyDown_, keyHeld_, keyUp_;
  glm::ivec2 screenSize_{720, 1280};
  int64_t frameIndex_ = -1;
};

// Static facade over InputState::Current(), for game code.
struct Input {
  static bool GetPointerDown() { return InputState::Current().pointerPressed(); }
  static bool GetPointer() { return InputState::Current().pointerHeld(); }
  static bool GetPointerUp() { return InputState::Current().pointerReleased(); }
  static glm::vec2 pointerPosition() { return InputState::Current().pointerPosition(); }
  static int touchCount() { return static_cast<int>(InputState::Current().touches().size()); }
  // Index must be below touchCount(); out of range returns an Ended touch at the pointer.
  static Touch GetTouch(int index);
  static bool GetKeyDown(KeyCode k) { return InputState::Current().keyDown(k); }
  static bool GetKey(KeyCode k) { return InputState::Current().keyHeld(k); }
  static bool GetKeyUp(KeyCode k) { return InputState::Current().keyUp(k); }
  static bool anyKeyDown() { return InputState::Current().anyKeyDown(); }
  static glm::ivec2 screenSize() { return InputState::Current().screenSize(); }
};

}  // namespace engine
