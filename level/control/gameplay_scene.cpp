#include "level/control/gameplay_scene.h"

#include "framework/profile/profile.h"
#include "framework/screens/scene_manager.h"
#include "framework/services/ads.h"
#include "framework/services/game_event_controller.h"
#include "level/control/gameplay.h"

namespace Tavik {

GameplayScene::GameplayScene() { aliveAfterClose = false; }

GameplayScene::~GameplayScene() {
  if (instance_ == this) instance_ = nullptr;
}

void GameplayScene::OnCreate() { instance_ = this; }

void GameplayScene::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

int GameplayScene::FirstLevelOfChapter(int level) {
  if (level < 6) return 1;
  return level - ((level - 6) % 7);
}

void GameplayScene::Replay(bool withLoading) {
  GameEventController::Replay = true;
  Gameplay::ReplayClicked = true;
  // The old attempt's pending steps (finish win, reward, lose popup) die with it.
  if (Gameplay* gp = Gameplay::Instance()) gp->CancelDelays();
  if (Ads* ads = Ads::Instance()) {
    ads->SetInterstitialAllowed(true);
    ads->ShowInterstitial([] {}, "replay");
  }
  SceneManager* sm = SceneManager::Instance();
  if (sm == nullptr) return;
  if (!withLoading) {
    sm->ReloadScene(SceneID::Gameplay);
    return;
  }
  sm->ShowLoading(false, 0.7f, [] {
    if (SceneManager* now = SceneManager::Instance()) now->ReloadScene(SceneID::Gameplay);
  });
}

void GameplayScene::ReplayChapter() {
  if (Profile* profile = Profile::Instance()) profile->SetLevel(FirstLevelOfChapter(profile->Level()));
  Replay(true);
}

}  // namespace Tavik
