/*
 * Runs the gameplay screen around the level controller: the hidden debug unlock, the A/B label,
 * and the ways to restart, skip or replay a level. Level changes go into the profile first and a
 * screen reload follows, so the new attempt starts from the stored level. The unlock lives both in
 * a static flag for the run and in a stored setting, and OnStart accepts either. Profile, ads,
 * configuration and controller are looked up at each use and may be absent, in which case that
 * step is skipped.
 */
#include "level/control/gameplay_scene.h"

#include <algorithm>

#include "framework/config/config.h"
#include "framework/config/experiment_manager.h"
#include "framework/core/dev_build.h"
#include "framework/profile/profile.h"
#include "framework/screens/scene_manager.h"
#include "framework/services/ads.h"
#include "framework/services/game_event_controller.h"
#include "level/control/gameplay.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/message.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/ui.h"

namespace Tavik {

namespace {
// The boot's configuration, never created here (a bare gameplay screen has none).
Config* ExistingConfig() {
  // The cached instance spares a search of the world; with neither the result is null, which
  // callers must check.
  if (Config* c = Config::CachedInstance()) return c;
  engine::World* w = engine::World::Current();
  return w ? w->FindObjectOfType<Config>() : nullptr;
}
}  // namespace

GameplayScene::GameplayScene() { aliveAfterClose = false; }

GameplayScene::~GameplayScene() {
  // Cleared only while it still points here, so a screen destroyed after its successor was created
  // does not wipe the successor's entry.
  if (instance_ == this) instance_ = nullptr;
}

void GameplayScene::OnCreate() {
  instance_ = this;
  gesture_ = CheatGesture(CheatGesture::StoredOrder());
  cheatCounter = 0;
  Config* config = ExistingConfig();
  if (config) {
    ExperimentManager& experiments = config->ExperiementManager();
    // The list is static and outlives the screen, so without clearing it each reload would append
    // the labels again. With three tests it holds "0", "1" and "2"; an index of 3 or -1 is logged
    // as "?".
    abTexts.clear();
    for (int i = 0; i < experiments.TestCount(); ++i) abTexts.push_back(std::to_string(i));
    ShowABText();
    const int index = experiments.TestIndex();
    const std::string label = index >= 0 && index < static_cast<int>(abTexts.size()) ? abTexts[static_cast<std::size_t>(index)] : "?";
    engine::Log::Error(" AB Test: " + std::to_string(static_cast<int>(experiments.ABTest())) + " = " + label);
  }
  if (engine::ui::Button* b = abButton.get()) {
    b->gameObject().SetActive(DevBuild::Enabled());
    b->onClick.AddListener([this] { NextABTest(); });
  }
}

void GameplayScene::OnStart() {
  // A stored unlock alone leaves CheatEnabled false, so OnUpdate keeps matching taps in that run.
  if (CheatEnabled || CheatUIActived())
    if (Gameplay* gp = Gameplay::Instance()) gp->ShowCheatButtons();
}

void GameplayScene::OnUpdate() {
  if (CheatEnabled || !engine::Input::GetPointerDown()) return;
  const glm::vec2 size(engine::Input::screenSize());
  const bool done = gesture_.Tap(engine::Input::pointerPosition(), size);
  cheatCounter = gesture_.count();
  if (!done) return;
  CheatEnabled = true;
  if (Gameplay* gp = Gameplay::Instance()) gp->ShowCheatButtons();
  SetCheatUIActived(true);
}

void GameplayScene::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

bool GameplayScene::CheatUIActived() { return engine::KeyValueStore::Shared().GetInt(kCheatUIActived, 0) == 1; }

void GameplayScene::SetCheatUIActived(bool value) {
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  store.SetInt(kCheatUIActived, value ? 1 : 0);
  store.Flush();  // a failure is logged and retried with the next write
}

void GameplayScene::ShowABText() {
  engine::ui::Text* text = abText.get();
  Config* config = ExistingConfig();
  if (!text || !config) return;
  const int index = config->ExperiementManager().TestIndex();
  if (index >= 0 && index < static_cast<int>(abTexts.size())) text->SetText(abTexts[static_cast<std::size_t>(index)]);
}

void GameplayScene::NextABTest() {
  // Content can call this by name without the button, so hiding the button is not enough.
  if (!DevBuild::Enabled()) return;
  if (Config* config = ExistingConfig()) config->ExperiementManager().NextTestIndex();
  ShowABText();
}

void GameplayScene::Reload() {
  if (SceneManager* sm = SceneManager::Instance()) sm->ReloadScene(SceneID::Gameplay);
}

void GameplayScene::Restart(int offset) {
  if (Profile* profile = Profile::Instance()) {
    // The sum is made in 64 bits so that it cannot overflow before the clamp: level 2 with offset
    // -5 gives -3 and is stored as 1.
    const long long level = static_cast<long long>(profile->Level()) + offset;
    profile->SetLevel(static_cast<int>(std::clamp<long long>(level, 1, 2147483647LL)));
  }
  if (Ads* ads = Ads::Instance()) ads->SetInterstitialAllowed(true);
  Reload();
}

void GameplayScene::Skip() {
  Ads* ads = Ads::Instance();
  if (!ads) return;
  ads->ShowRewardedVideo("gameplay_skip", [](RewardedVideoState state) {
    if (state != RewardedVideoState::Watched) return;
    // The screen may have been replaced while the video ran, so the current one is looked up
    // instead of capturing this.
    if (GameplayScene* scene = GameplayScene::Instance()) scene->Restart(1);
  });
}

void GameplayScene::Next() { Reload(); }
void GameplayScene::Prev() { Reload(); }

int GameplayScene::FirstLevelOfChapter(int level) {
  if (level < 6) return 1;
  // Chapters after the first span seven levels: 12 gives 12 - 6 = 6, while 13 gives 13 - 0 = 13.
  return level - ((level - 6) % 7);
}

void GameplayScene::Replay(bool withLoading) {
  GameEventController::Replay = true;
  Gameplay::ReplayClicked = true;
  // The old attempt's pending steps (finish win, reward, lose popup) die with it.
  if (Gameplay* gp = Gameplay::Instance()) gp->CancelDelays();
  if (Ads* ads = Ads::Instance()) {
    ads->SetInterstitialAllowed(true);
    // The callback is empty because the reload below does not depend on how the ad ends.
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
  // The level must be lowered before Replay starts the reload; from level 15 the chapter restarts
  // at 13.
  if (Profile* profile = Profile::Instance()) profile->SetLevel(FirstLevelOfChapter(profile->Level()));
  Replay(true);
}

void RegisterGameplaySceneMethods() {
  engine::Methods::For<GameplayScene>("GameplayScene")
      .Add("Restart", &GameplayScene::Restart)
      .Add("Skip", &GameplayScene::Skip)
      .Add("Next", &GameplayScene::Next)
      .Add("Prev", &GameplayScene::Prev)
      .Add("NextABTest", &GameplayScene::NextABTest);
}

}  // namespace Tavik
