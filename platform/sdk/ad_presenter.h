#pragma once
// AdPresenter: the on-screen stand-in for a full-screen ad (interstitial or rewarded video).
//
// Usage (once, where the window and the game boot):
//   engine::AdNetwork::Get().settings().autoClose = false;   // the player closes ads here
//   engine::AdPresenter::Install(world);                     // lives in DontDestroyOnLoad
//
// What it shows while the ad network reports an ad as showing (AdNetwork::SetPresenter):
//   "AdPresenter/AdOverlay"            a Canvas at kSortOrder (above every screen, popup, loading
//                                      shield and splash), with
//     Backdrop                         a full-screen dark Image that takes every pointer press,
//                                      so nothing below reacts (EventSystem::IsPointerOverControl
//                                      is true everywhere while it shows)
//     Title                            "Advertisement"
//     Format                           "Interstitial" or "Rewarded video"
//     Creative                         a framed panel with the network and ad unit names
//     Countdown                        kCloseIn / kRewardIn + the whole seconds left (real time,
//                                      so it runs while the time scale is 0), then kCanClose /
//                                      kRewardEarned
//     Close                            the close control ("X", top right): not interactable while
//                                      the countdown runs; a click calls AdNetwork::Close()
//     Skip                             rewarded videos only, while the countdown runs: closes the
//                                      video early (the network then gives no reward, so the
//                                      game's request ends "closed early")
// When the network reports the ad stopped (closed by the player, by itself with autoClose, or
// by anything else calling Close()), the overlay is destroyed at once (gone through handles; its
// memory goes at the end of the frame). An ad already showing at Install is presented at once.
//
// The countdown text and the close control are brought up to date in the late update, from
// AdNetwork::CountdownRemaining(); a click always reaches Close(), which itself decides from
// the same clock whether the reward was earned, so the outcome never disagrees with the network.
//
// If no EventSystem is enabled when an ad starts, the overlay brings one of its own (it steps
// aside as soon as any other EventSystem is enabled), so the close control always works.
//
// Input below: UI controls are covered by the backdrop. Code that reads the raw pointer or the
// back key itself (not through the UI) should also ask AdNetwork::Get().showing().
//
// Lifetime: the presenter unhooks itself from the network when destroyed. Install puts it in the
// DontDestroyOnLoad scene unless a scene is given (tests give the active scene so that the UI
// test driver finds it by path). Installing again replaces the earlier presenter.
// Headless-safe (plain UI objects). Main thread only.
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/sdk/ad_network.h"
#include "platform/ui/ui.h"

namespace engine {

class Scene;
class World;

class AdPresenter : public Component {
 public:
  static constexpr int kSortOrder = 30000;
  static constexpr const char* kTitle = "Advertisement";
  static constexpr const char* kCloseIn = "Close in ";
  static constexpr const char* kRewardIn = "Reward in ";
  static constexpr const char* kCanClose = "You can close the ad";
  static constexpr const char* kRewardEarned = "Reward earned: close the ad";
  static constexpr const char* kSkipLabel = "Skip (no reward)";

  // Creates the "AdPresenter" object (in `home`, or in the world's DontDestroyOnLoad scene) and
  // hooks it to the network.
  static AdPresenter& Install(World& world, AdNetwork& network = AdNetwork::Get(), Scene* home = nullptr);

  // The overlay is up.
  bool presenting() const { return static_cast<bool>(overlay_); }
  GameObject* overlay() const { return overlay_.get(); }

 protected:
  void OnLateUpdate() override { Refresh(); }
  void OnDestroy() override;

 private:
  void Started(const AdInfo& ad);
  void Stopped();
  void Build(const AdInfo& ad);
  void Fill(GameObject& overlay, const AdInfo& ad);
  void Refresh();

  AdNetwork* network_ = nullptr;
  ObjectHandle overlay_;
  ComponentHandle<ui::Text> countdown_;
  ComponentHandle<ui::Button> close_;
  ObjectHandle skip_;
  AdFormat format_ = AdFormat::Interstitial;
};

}  // namespace engine
