/*
 * Turns queued input events into per-frame state for touches, a single pointer and the keyboard.
 * BeginFrame first clears what lasted one frame, ages the touches, then polls the source and feeds
 * each event to Apply. Pointer id 0 drives both a touch and the single-pointer fields. Static
 * queries go through Current, which picks the newest live InputState or an idle one.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cctype>

#include <glm/common.hpp>

namespace engine {
namespace {

// States in order of construction. The pointers are not owned; each state adds itself in its
// constructor and removes itself in its destructor.
std::vector<InputState*>& LiveStates() {
  static std::vector<InputState*> states;
  return states;
}

struct KeyNameEntry {
  KeyCode key;
  const char* name;
};

constexpr KeyNameEntry kNamedKeys[] = {
    {KeyCode::Escape, "escape"}, {KeyCode::Return, "return"}, {KeyCode::Space, "space"},
    {KeyCode::Backspace, "backspace"}, {KeyCode::Tab, "tab"}, {KeyCode::LeftArrow, "left"},
    {KeyCode::RightArrow, "right"}, {KeyCode::UpArrow, "up"}, {KeyCode::DownArrow, "down"},
};

}  // namespace

KeyCode KeyFromName(std::string_view name) {
  std::string n(name);
  for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Aliases work in this direction only: KeyName gives "return" and "escape" for these keys.
  if (n == "enter") return KeyCode::Return;
  if (n == "back") return KeyCode::Escape;
  for (const auto& e : kNamedKeys)
    if (n == e.name) return e.key;
  if (n.size() == 1) {
    char c = n[0];
    // Relies on consecutive enum values for digits and for letters: "c" is KeyCode::A + 2. KeyName
    // reverses the same arithmetic.
    if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
  }
  return KeyCode::None;
}

const char* KeyName(KeyCode key) {
  static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  static const char* const kLetters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                         "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
  for (const auto& e : kNamedKeys)
    if (e.key == key) return e.name;
  int k = static_cast<int>(key);
  if (k >= static_cast<int>(KeyCode::Alpha0) && k <= static_cast<int>(KeyCode::Alpha9))
    return kDigits[k - static_cast<int>(KeyCode::Alpha0)];
  if (k >= static_cast<int>(KeyCode::A) && k <= static_cast<int>(KeyCode::Z))
    return kLetters[k - static_cast<int>(KeyCode::A)];
  return "none";
}

const char* ToString(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  return "?";
}

InputState::InputState()
    : keyDown_(kKeyCount, false), keyHeld_(kKeyCount, false), keyUp_(kKeyCount, false) {
  LiveStates().push_back(this);
}

InputState::~InputState() {
  auto& v = LiveStates();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

InputState& InputState::Current() {
  // The newest live state wins; when it is destroyed, the one constructed before it becomes
  // current again.
  auto& v = LiveStates();
  if (!v.empty()) return *v.back();
  static InputState* idle = [] {
    auto* s = new InputState();  // never destroyed; removed from the live list at once
    auto& live = LiveStates();
    live.erase(std::remove(live.begin(), live.end(), s), live.end());
    return s;
  }();
  return *idle;
}

bool InputState::anyKeyDown() const {
  return std::find(keyDown_.begin(), keyDown_.end(), true) != keyDown_.end();
}

// The pointer goes into touches_, so it must not be used after a touch is added or erased.
Touch* InputState::FindTouch(int id) {
  for (Touch& t : touches_)
    if (t.fingerId == id) return &t;
  return nullptr;
}

void InputState::BeginFrame(const InputFrame& frame) {
  frameIndex_ = frame.frameIndex;
  pointerPressed_ = pointerReleased_ = false;
  std::fill(keyDown_.begin(), keyDown_.end(), false);
  std::fill(keyUp_.begin(), keyUp_.end(), false);

  // Finished touches have been visible for one frame. They must go before the loop below, which
  // would turn them back into Stationary.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.0f);
  }
  // Comes after the reset to Stationary, which would otherwise overwrite Ended, and before
  // polling, so that new events see these touches as finished.
  for (int id : endNextFrame_)
    if (Touch* t = FindTouch(id)) t->phase = TouchPhase::Ended;
  endNextFrame_.clear();

  if (source_) {
    scratch_.clear();
    source_->Poll(frame, scratch_);
    for (const InputEvent& e : scratch_) Apply(e);
  }
}

void InputState::Apply(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::PointerDown: {
      Touch* t = FindTouch(e.pointerId);
      // A repeated press of a finger that is still down changes nothing, so each id has at most
      // one touch in the list.
      if (t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) break;  // already down
      if (t) {  // same finger again while its end is still listed: start a fresh touch
        std::erase_if(touches_, [&](const Touch& x) { return x.fingerId == e.pointerId; });
        std::erase(endNextFrame_, e.pointerId);
      }
      touches_.push_back({e.pointerId, e.position, glm::vec2(0.0f), TouchPhase::Began});
      if (e.pointerId == 0) {
        pointerPressed_ = true;
        pointerHeld_ = true;
        pointerPosition_ = e.position;
      }
      break;
    }
    case T::PointerMove: {
      if (Touch* t = FindTouch(e.pointerId);
          t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) {
        // Adds up over the frame: moves from x 10 to 13 and then 18 give 3 + 5 = 8. BeginFrame
        // sets it back to zero.
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        // A touch that began this frame stays Began even when it moves, so the press is not hidden
        // from readers.
        if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
      }
      if (e.pointerId == 0) pointerPosition_ = e.position;  // a mouse moves without a press
      break;
    }
    case T::PointerUp:
    case T::PointerCancel: {
      Touch* t = FindTouch(e.pointerId);
      if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) break;  // not down
      const bool cancel = e.type == T::PointerCancel;
      // A cancel keeps the last known position and ignores the one in the event.
      if (!cancel) {
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
      }
      // Pressed and released within one frame: the touch shows Began now, and the next BeginFrame
      // marks it Ended, so a quick tap yields both phases.
      if (t->phase == TouchPhase::Began) {
        if (std::find(endNextFrame_.begin(), endNextFrame_.end(), e.pointerId) == endNextFrame_.end())
          endNextFrame_.push_back(e.pointerId);
      } else {
        t->phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
      }
      // Set at once, so for such a quick tap pointerReleased_ comes a frame before the touch shows
      // Ended.
      if (e.pointerId == 0) {
        pointerReleased_ = true;
        pointerHeld_ = false;
        if (!cancel) pointerPosition_ = e.position;
      }
      break;
    }
    case T::KeyDown: {
      int k = static_cast<int>(e.key);
      // A key already held is skipped, so auto-repeat does not set keyDown_ again. The range check
      // guards the index.
      if (k <= 0 || k >= kKeyCount || keyHeld_[static_cast<size_t>(k)]) break;
      keyDown_[static_cast<size_t>(k)] = true;
      keyHeld_[static_cast<size_t>(k)] = true;
      break;
    }
    case T::KeyUp: {
      int k = static_cast<int>(e.key);
      // A release counts only for a held key. Down and up in one frame leave both edge flags set
      // and keyHeld_ false.
      if (k <= 0 || k >= kKeyCount || !keyHeld_[static_cast<size_t>(k)]) break;
      keyUp_[static_cast<size_t>(k)] = true;
      keyHeld_[static_cast<size_t>(k)] = false;
      break;
    }
    case T::Resize:
      // Each side is at least 1, so a 0 x 0 resize is stored as 1 x 1.
      screenSize_ = glm::max(e.size, glm::ivec2(1));
      break;
  }
}

Touch Input::GetTouch(int index) {
  const auto& touches = InputState::Current().touches();
  if (index < 0 || static_cast<size_t>(index) >= touches.size()) {
    // An index out of range yields an Ended touch at the pointer position instead of an invalid
    // read.
    Touch t;
    t.position = InputState::Current().pointerPosition();
    t.phase = TouchPhase::Ended;
    return t;
  }
  return touches[static_cast<size_t>(index)];
}

}  // namespace engine
