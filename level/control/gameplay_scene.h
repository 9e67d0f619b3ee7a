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
#include "framework/screens/scene_base.h"

namespace Tavik {

class GameplayScene : public Scene {
 public:
  GameplayScene();
  ~GameplayScene() override;

  static GameplayScene* Instance() { return instance_; }
  static int FirstLevelOfChapter(int level);

  void Init(const std::any&) override {}
  void OnBackButtonPressed() override {}

  void Replay(bool withLoading);
  void ReplayChapter();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  static inline GameplayScene* instance_ = nullptr;
};

}  // namespace Tavik
