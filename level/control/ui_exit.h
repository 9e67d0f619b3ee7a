#pragma once
// UIExit: the quit-confirmation popup ("Quit the game?" with a back and an exit control).
//
//   exitPopup->Back();   // asks the screen manager to close the top popup
//   exitPopup->Exit();   // quits the application
// The back key on this popup does what Back does, except while a full-screen ad shows
// (AdNetwork::Get().showing()): the key then belongs to the ad and the popup stays as it is.
// It has no screen identifier and nothing in the
// game opens it; a screen scene holding it can be shown with SceneManager::OpenPopup.
// Widgets: built in OnCreate (a dimmed panel, a caption, "Back" and "Exit" buttons) unless the
// object already carries a Canvas.
// Quitting goes through UIExit::quitApplication, which the windowed app points at its window's
// quit request; empty, Exit only logs. Main thread only.
#include <functional>

#include "framework/screens/scene_base.h"
#include "platform/core/process_reset.h"

namespace engine::ui {
class Button;
}

namespace Tavik {

class UIExit : public Popup {
 public:
  static inline std::function<void()> quitApplication;
  static inline const engine::ProcessReset resetQuit_{[] { quitApplication = nullptr; }};

  void Back();
  void Exit();
  void OnBackButtonPressed() override;

  engine::ui::Button* backButton() const { return back_; }
  engine::ui::Button* exitButton() const { return exit_; }

 protected:
  void OnCreate() override;

 private:
  engine::ui::Button* back_ = nullptr;
  engine::ui::Button* exit_ = nullptr;
};

}  // namespace Tavik
