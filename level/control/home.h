#pragma once
// Home: the overlay that lies over the gameplay scene before the first touch of each attempt
// (the screen SceneID::Home, opened additively without data). Its one control is the settings
// button (it opens the settings popup); any other touch goes to TapToPlay, which starts the level
// and closes the overlay.
//
//   SceneManager::Instance()->OpenScene(SceneID::Home, {}, SceneOpenType::Additive);
//   Home::show = false;   // before opening it for the win effect (StarController, revive switch on)
//
// Every time the overlay becomes enabled (it is pooled when closed, so every opening) it runs the
// dot display from the current profile level L (chapter length P = 5 below level 6, else 7;
// chapter index c = (L - 1) mod P below level 6, else (L - 6) mod P):
//   the panel is hidden at level 1 and shown above it; dot i carries the passed mark (child 1)
//   when i < c and the current mark (child 2) when i == c; dots 0 .. P - 2 are shown and the
//   others up to the last-but-one hidden; the boss dot (the last) keeps its own visibility and
//   also gets the current mark at level 5. The avatars show the current and the next boss.
// Then one of two modes:
//   pre-level (show true): OnShownForPlay is raised first (it arms the tap to play); a new chapter (levels 6, 13, 20, ...) reached other than through the
//     replay button celebrates: "boss complete" at once, "new_boss" 3 s later (real time), the
//     celebration animator enabled, the avatars switched to the defeated and the current boss,
//     and the HUD details wait for the celebration clip; otherwise they wait 0.1 s.
//     Gameplay::ReplayClicked is cleared either way. IE_ShowProgress(wait) then calls
//     Gameplay::ShowUIDetail and slides the panel to progressTarget (0.3 s, out-quad).
//   win effect (show false): the target dot (c; the boss dot when L = 5 and c = 4) loses its
//     current mark, the panel rises by a quarter of the screen height and grows to 1.3 (0.7 s),
//     the dot's animator starts, and 1.5 s later (real time) the panel returns (0.2 s, in-back).
//
// Safety beyond the plain rules:
// - Dots are addressed only within listStep: a layout with fewer than seven dots shows what it
//   has (the last dot stands for the boss dot, also for the boss position c = 6) instead of
//   reading past the list.
// - `show` is a one-shot request: an opening that plays the win effect puts it back to true, so
//   the next opening (for play) shows the pre-level display even when the delayed call that
//   restores the flag was dropped with the gameplay screen (a replay inside the win delay).
//
// Widgets: the scene file holds only the root with this component; OnCreate builds the canvas,
// the panel, seven dots, the avatars, the animators and the settings button (it opens the popup
// SceneID::Settings; the overlay's only control) in code when listStep is empty (a test or
// a layout may fill the fields before creation instead).
// Boss avatars are resource ids (AssetManager.bossAvatars) of vector icons; AvatarSprite turns one
// into a sprite (cached). Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/screens/scene_base.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/process_reset.h"
#include "platform/data/fields.h"
#include "platform/sequence/sequence.h"
#include "platform/tween/tween.h"

namespace engine {
class Animator;
namespace ui {
class Button;
class Image;
struct Sprite;
}  // namespace ui
}  // namespace engine

namespace Tavik {

class Home : public Scene {
 public:
  static constexpr int kDotCount = 7;
  static constexpr float kPlainWait = 0.1f;
  static constexpr float kNewBossSoundDelay = 3.0f;
  static constexpr float kSlideSeconds = 0.3f;
  static constexpr float kRiseSeconds = 0.7f;
  static constexpr float kRiseScale = 1.3f;
  static constexpr float kHoldSeconds = 1.5f;
  static constexpr float kReturnSeconds = 0.2f;

  // ---- Layout (built in OnCreate when listStep is empty) --------------------------------------
  engine::ObjectHandle progress;
  engine::ObjectHandle progressTarget;
  std::vector<engine::ObjectHandle> listStep;
  engine::ComponentHandle<engine::Animator> bossAvatarAnimator;
  std::string bossAvatarAnimation = "boss_complete";  // the celebration clip's name
  engine::ComponentHandle<engine::ui::Image> currentBoss;
  engine::ComponentHandle<engine::ui::Image> nextBoss;
  std::vector<engine::ComponentHandle<engine::ui::Image>> bossAvatarsShow;
  engine::ComponentHandle<engine::ui::Button> settingsButton;  // opens the settings popup

  // true: the pre-level display; false: the win effect (see the note on top).
  static inline bool show = true;
  // Raised each time the overlay opens for play (the pre-level display starts): the gameplay
  // screen's TapToPlay takes touches only from then on.
  static inline engine::Event<> OnShownForPlay;
  // Plays an effect; empty: SoundManager::PlaySFX.
  static inline std::function<void(const std::string& key, float volume)> playSfx;
  static inline const engine::ProcessReset resetStatics_{[] {
    show = true;
    OnShownForPlay.Clear();
    playSfx = nullptr;
  }};

  template <class V>
  void Describe(V& v) {
    Scene::Describe(v);
    v("bossAvatarAnimation", bossAvatarAnimation);
  }

  // ---- Chapter arithmetic (pure) --------------------------------------------------------------
  static int ChapterLength(int level) { return level < 6 ? 5 : 7; }
  static int ChapterIndex(int level);
  static bool NewChapterBegins(int level) { return level >= 6 && (level - 6) % 7 == 0; }
  // The win effect's dot: c, or the boss dot (6) when L = 5 and c = 4.
  static int WinTargetDot(int level);
  struct DotState {
    bool shown = true;  // the dot object's active flag after the display
    bool passed = false;
    bool current = false;
    bool operator==(const DotState&) const = default;
  };
  // What the dot display leaves on `dotCount` dots whose objects start active.
  static std::vector<DotState> DotTable(int level, int dotCount = kDotCount);

  // ---- Operations -----------------------------------------------------------------------------
  // Child 1 shown when pass, child 2 when active; each hidden otherwise (absent children skipped).
  static void SetDotHightLight(engine::GameObject* dot, bool active, bool pass);
  engine::Coroutine IE_ShowProgress(float time);
  void WinLevelEffect();
  // The sprite of an avatar resource (a vector icon by resource id, or a SpriteLibrary name);
  // nullptr for none or a broken one (logged).
  static std::shared_ptr<engine::ui::Sprite> AvatarSprite(const std::optional<engine::ResourceRef>& avatar);

  // What the last display decided (for tools and tests).
  bool celebrated() const { return celebrated_; }
  float lastWait() const { return lastWait_; }

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  void BuildLayout();
  void DotDisplay();
  void PreLevelDisplay();
  void PlaySfx(const std::string& key);
  engine::GameObject* Dot(int index) const;
  engine::ui::Image* CurrentBoss() const { return currentBoss.get(); }

  bool celebrated_ = false;
  float lastWait_ = 0.0f;
};

}  // namespace Tavik
