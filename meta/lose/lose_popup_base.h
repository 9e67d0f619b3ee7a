#pragma once
// LosePopupBase: what the four lose popups (UILose, UILoseC, UILose4, UILoseFree) share, as a
// Popup: the chapter dots with the boss avatar and the marker move, the video button's
// readiness loop with its spinner, the unit icons, the lose jingle, the pop-ins, and the rule
// that a popup is left once.
//
//   class UILose : public LosePopupBase { ... };      // opened as SceneID::LosePopup, no data
//
// Opening (every time the popup is enabled; closed popups are pooled and reused): the leaving
// flag is cleared, then the class's Opening() runs. Closing (disabled): the readiness loop stops
// and the jingle stops.
//
// Leaving once: every way out of a popup (a revive, a replay, a lost chapter) first calls
// BeginLeaving(); only the first call in an opening returns true, so taps that reach the popup
// during its out-animation do nothing.
//
// Widgets are made in code when the popup is created (BuildLoseView, lose_view.h), for the
// class's ViewKind; the scene file holds the root with the class's component.
//
// Timing: the readiness loop and the tweens run on scaled time; the marker move starts after 1 s
// of real time. Main thread only.
#include <string>
#include <vector>

#include "framework/screens/popup_animation.h"
#include "framework/screens/scene_base.h"
#include "framework/services/ads_types.h"
#include "meta/widgets/meta_widgets.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/sequence/sequence.h"
#include "platform/tween/tween.h"

namespace engine {
class Animator;
class GameObject;
class Registry;
class Transform;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace Tavik {

struct LoseViewParts;

// Which widgets a lose popup's view holds.
enum class LoseViewKind { Lose, LoseC, Lose4, LoseFree };

class LosePopupBase : public Popup {
 public:
  LosePopupBase();
  ~LosePopupBase() override;

  // ---- Widgets (made by BuildLoseView when created) ------------------------------------------
  engine::ComponentHandle<engine::ui::Button> adsReviveButton;
  engine::ComponentHandle<engine::ui::Image> adsReviveIcon;  // its first child is the spinner
  std::vector<engine::ObjectHandle> blueMans;
  std::vector<engine::ObjectHandle> listStep;  // dot children 1, 2, 3: passed, current, marker
  std::vector<engine::ComponentHandle<engine::ui::Image>> bossAvatarsShow;
  engine::ComponentHandle<engine::Animator> adsReviveAnimator;
  engine::ObjectHandle loadingAdsIcon;  // the spinner
  engine::SequenceHandle CheckAdsReviveLoop;
  std::string fail = "fail";  // fail-screen tag of the fail-screen events

  template <class V>
  void Describe(V& v) {
    Popup::Describe(v);
    v("fail", fail);
  }

  // Every sound the popup starts or stops ("level fail" on, "level fail off"), raised before it
  // goes to the SoundManager (for tests and tools).
  static inline engine::Event<std::string_view> OnSound;

  virtual LoseViewKind ViewKind() const = 0;
  // A way out has been taken in this opening; later taps do nothing.
  bool leaving() const { return leaving_; }

  // ---- Shared steps -------------------------------------------------------------------------
  // The chapter dots and the boss avatars (see LoseRules::ChapterDots).
  void InitProgress();
  // Marks one dot: passed mark when `pass`, current mark when `active`, marker when `active` or
  // `isBoss`.
  void SetDotHightLight(engine::GameObject* dot, bool active, bool pass, bool isBoss);
  // Whether the level's gems and the wallet cover `gem`.
  static bool CheckAffordable(int gem);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  // Takes the class's own widgets from the view made when created.
  virtual void TakeView(const LoseViewParts& parts) = 0;
  // What the class does every time it opens (after the leaving flag is cleared).
  virtual void Opening() = 0;
  // What the marker move does when it ends (UILose4 swaps the marker for its arrow).
  virtual void OnMarkerMoved(engine::GameObject* marker) {}

  // True for the first way out of this opening only.
  bool BeginLeaving();
  // The readiness loop (IECheckAdsReviveButton) from now until the popup is disabled.
  void StartAdsLoop();
  void StopAdsLoop();
  // The spinner turns without end (1.5 s a turn).
  void StartSpinner();
  // Scale 0, then 1 over 0.5 s after `delay` (out-back).
  static void PopIn(engine::GameObject* object, float delay);
  // After 1 s of real time the marker of the level's dot moves onto dot 0's marker in 1 s.
  void ScheduleMarkerMove();
  // Unit icons: the first `count` shown.
  void ShowUnitIcons(int count);
  void PlayJingle();
  // A revive counted on the fail-screen counters: the kind's count (video or gems) + 1, the
  // click and success events with the counts, then the revive count + 1.
  void CountFailSceneRevive(bool byVideo);
  static int ProfileLevel();
  static void SetActive(const engine::ObjectHandle& o, bool active);
  // The first text under a button (its caption), or nullptr.
  static engine::ui::Text* FirstText(engine::ui::Button* button);
  static void SetButtonShown(const engine::ComponentHandle<engine::ui::Button>& b, bool shown);
  static bool ButtonShown(const engine::ComponentHandle<engine::ui::Button>& b);
  // Binds a button to a member handler through a handle to this popup.
  template <class T>
  void Bind(const engine::ComponentHandle<engine::ui::Button>& button, void (T::*fn)());
  // Asks for a rewarded video; `onWatched` runs only on Watched, while the popup lives and has not
  // been left.
  template <class T>
  void RequestVideo(const char* place, void (T::*onWatched)());

 private:
  engine::Coroutine IECheckAdsReviveButton();
  void ShowVideo(const char* place, std::function<void()> onWatched);

  bool leaving_ = false;
  engine::TweenHandle spinner_;
  engine::TweenHandle markerDelay_;
};

template <class T>
void LosePopupBase::Bind(const engine::ComponentHandle<engine::ui::Button>& button, void (T::*fn)()) {
  MetaUi::Bind(button, *static_cast<T*>(this), fn);
}

template <class T>
void LosePopupBase::RequestVideo(const char* place, void (T::*onWatched)()) {
  engine::ComponentHandle<T> self = engine::MakeHandle(static_cast<T*>(this));
  ShowVideo(place, [self, onWatched] {
    if (T* p = self.get()) (p->*onWatched)();
  });
}

}  // namespace Tavik
