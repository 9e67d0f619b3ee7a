#pragma once
// GameplayScene: the screen class of the gameplay screen (SceneID::Gameplay). It takes no data
// and ignores the back key; closing it destroys it (aliveAfterClose off).
//
//   Replay(withLoading)  GameEventController::Replay, Ads::InterstitialAllowed and
//                        Gameplay::ReplayClicked set; the "replay" interstitial offered; the
//                        screen reloaded at once, or behind the loading screen (opacity 0.7).
//   ReplayChapter()      Profile.Level = the first level of its chapter (1 below 6, else
//                        L - (L - 6) % 7), then Replay(true).
//   FirstLevelOfChapter(L)  that arithmetic.
//
// Debug controls (every build). The hidden ten-tap corner gesture (CheatGesture, level/debug)
// reveals Gameplay::cheatButtons: it sets CheatEnabled for the run, stores "CheatUIActived" = 1
// and writes the settings at once; every gameplay screen shows the controls again before its
// first frame while either holds, so the unlock survives a restart. The controls only step
// levels:
//   Restart(offset)  Profile.Level += offset, never below 1; interstitials allowed again; the
//                    screen reloaded (Restart(0) replays the level).
//   Skip()           a rewarded video ("gameplay_skip"); when watched, the next level
//                    (Restart(1)), so the video's reward is the skip itself.
//   Next(), Prev()   reload the screen without changing the level.
// The A/B label (abText) shows the player's group, abTexts[ExperimentManager::TestIndex()], and
// logs " AB Test: <variant> = <label>" as an error line when the screen is created. Its button
// (abButton), a developer shortcut, moves to the next group (ExperimentManager::NextTestIndex)
// and exists only in a development build (Tavik::DevBuild; hidden otherwise).
// Buttons are bound in content to the by-name methods "Restart" (int offset), "Skip", "Next",
// "Prev" and "NextABTest" (component "GameplayScene").
#include <string>
#include <vector>

#include "framework/screens/scene_base.h"
#include "level/debug/cheat_gesture.h"
#include "platform/core/handle.h"
#include "platform/core/process_reset.h"

namespace engine {
class Registry;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace Tavik {

class GameplayScene : public Scene {
 public:
  static constexpr const char* kCheatUIActived = "CheatUIActived";

  engine::ComponentHandle<engine::ui::Button> abButton;
  engine::ComponentHandle<engine::ui::Text> abText;
  int cheatCounter = 0;  // taps of the gesture matched so far (this screen)
  static inline bool CheatEnabled = false;  // unlocked in this run of the game
  static inline std::vector<std::string> abTexts;
  static inline const engine::ProcessReset resetStatics_{[] {
    CheatEnabled = false;
    abTexts.clear();
  }};

  GameplayScene();
  ~GameplayScene() override;

  template <class V>
  void Describe(V& v) {
    Scene::Describe(v);
    v("abButton", abButton);
    v("abText", abText);
  }

  static GameplayScene* Instance() { return instance_; }
  static int FirstLevelOfChapter(int level);

  void Init(const std::any&) override {}
  void OnBackButtonPressed() override {}

  void Replay(bool withLoading);
  void ReplayChapter();

  // The stored setting "CheatUIActived": read as stored 1, written as 1 or 0 (flushed at once).
  static bool CheatUIActived();
  static void SetCheatUIActived(bool value);
  void Restart(int offset);
  void Skip();
  void Next();
  void Prev();
  void TakeScreenShot() {}
  void NextABTest();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void ShowABText();
  void Reload();

  CheatGesture gesture_;
  static inline GameplayScene* instance_ = nullptr;
};

// The by-name methods of the gameplay screen's debug controls.
void RegisterGameplaySceneMethods();

}  // namespace Tavik
