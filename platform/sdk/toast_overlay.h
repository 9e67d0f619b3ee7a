#pragma once
// ToastOverlay: shows the phone bridge's toasts as a short text over the game.
//
// Usage (once, where the window and the game boot):
//   engine::ToastOverlay::Install(world);          // lives in DontDestroyOnLoad
//   ...
//   engine::PhoneBridge::Get().ShowToast("No internet connection. Try again");   // anywhere
//
// What it shows: "ToastOverlay/Toast", a small rounded dark panel with white text near the
// bottom of the screen, on a canvas at kSortOrder (above the ad placeholder too, as a phone
// draws toasts over everything). The panel takes no pointer presses: controls below stay
// usable. It stays for kShowSeconds of real time (the sum of unscaled frame times, so slow
// motion and a time scale of 0 do not hold it, and a long stalled frame does not eat it), then
// fades out over kFadeSeconds and is destroyed. A newer toast replaces the shown one at once and
// starts the time again; several toasts in one frame show only the last.
//
// Where toasts come from: every ShowToast of the PhoneBridge is kept in its history; the overlay
// looks at the history in its late update (after every per-frame update, before drawing), so a
// toast raised in a frame is on screen in that same frame. New records are told apart from seen
// ones by their place in the history (records never move while they are kept), so a repeated
// text and a full history (its oldest records dropping out) are still noticed. Show(text) puts
// a toast up directly, without the bridge.
//
// Lifetime: Install puts it in the DontDestroyOnLoad scene unless a scene is given (tests give the
// active scene so that the UI test driver finds it by path). Toasts already in the history when
// it is installed are not shown. Headless-safe (plain UI objects). Main thread only.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/sdk/phone_bridge.h"
#include "platform/ui/ui.h"

namespace engine {

class Scene;
class World;

class ToastOverlay : public Component {
 public:
  static constexpr int kSortOrder = 30100;
  static constexpr double kShowSeconds = 2.0;
  static constexpr double kFadeSeconds = 0.3;
  static constexpr float kMaxTextWidth = 560.0f;  // UI units; longer texts wrap

  static ToastOverlay& Install(World& world, PhoneBridge& phone = PhoneBridge::Get(), Scene* home = nullptr);

  void Show(std::string_view text);
  // A toast is on screen (also while it fades).
  bool visible() const { return static_cast<bool>(panel_); }
  const std::string& text() const { return text_; }

 protected:
  void OnLateUpdate() override;

 private:
  // The text of the newest toast the history gained since the last look, if any.
  bool TakeNewToast(std::string& outText);
  void Remember();
  void Hide();

  PhoneBridge* phone_ = nullptr;
  const PhoneBridge::Record* seenBack_ = nullptr;  // the newest record already looked at
  std::size_t seenSize_ = 0;
  PhoneBridge::Record seenCopy_;                   // what seenBack_ held (catches a reused place)
  ObjectHandle panel_;
  ComponentHandle<ui::CanvasGroup> fade_;
  std::string text_;
  double shownFor_ = 0.0;
  long long shownFrame_ = -1;
};

}  // namespace engine
