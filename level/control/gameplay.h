#pragma once
// Gameplay: the in-level controller of the gameplay screen (one per loaded screen).
//
// Road of one attempt:
//   created      Instance = this, HUD groups hidden, rune states of the last level cleared
//                (SpeedupRune, GiantRune, InvisibleRune), replay button made non-interactable
//                at scale 0 (it stays unseen and unpressable for good).
//   first frame  ChangeState(initState): InitState.Enter -> Init() -> Play() -> PlayState; a
//                level whose squad has no unit is lost inside Init (LoseState) and stays so.
//   Init()       resets the guards', hazards' and mowing machines' numbering counters, copies
//                the level template that the level list names for Profile.Level under the
//                navigation surface (the field sets itself up, then the level takes its
//                counts), fills the HUD labels,
//                wires the replay and shop buttons, colours the ground, starts the squad
//                (BabyGroup::Init, then BabyGroup::StartGame or the gacha) and logs the
//                home-start event unless the attempt is a replay.
//                A list entry that names no loadable template is a content error: it is logged
//                (with the level and the entry) and the first list entry is played instead; the
//                stored level is left as it is. When even that fails Init logs and returns false.
//   LevelStart() the first touch not over a control (TapToPlay): once per attempt.
//   Win()/Lose() once per attempt (gameEnded); Revive(n) reopens it.
//
// Money held during an attempt: CoinEarnedAmount and KeyEarnedAmount collect the attempt's gems
// and keys; CreditEarnings() adds them to the profile once. On a finish win the credit is made in
// the same step as the level raise (the home overlay's win effect still reads the raised level
// during the 1 s before Win()), so no save can hold the next level without what was earned.
// Gems earned after the credit (coins still flying, the boss-death bonus) go to the wallet as
// they come, so everything reaches the wallet before the reward screen opens; CoinEarnedAmount
// keeps counting them for the reward screen's GemCollected.
//
// Delayed steps (finish win, reward screen, lose popup) run on real time and are owned by the
// gameplay screen: a replay or close inside the delay drops them.
//
// Statics outlive the screen: StartPlayTime, FailCountByLevel, DieCount, IsBonus, ReplayClicked.
// Threads: main thread only.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "framework/screens/scene_id.h"
#include "level/control/game_state.h"
#include "level/control/kill_streak.h"
#include "level/effects/fx_controller.h"
#include "platform/data/fields.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/process_reset.h"
#include "platform/tween/tween.h"

namespace engine {
class Camera;
class NavMeshSurface;
class Transform;
class GameObject;
namespace ui {
class Text;
class Button;
}  // namespace ui
}  // namespace engine

class Ship;

namespace engine {
class Material;
}

namespace Tavik {
enum class SkillItemType : int;
}

namespace Tavik {

class Level;
class Field;

class Gameplay : public engine::Component {
 public:
  Gameplay();
  ~Gameplay() override;

  // ---- Scene objects (content field names) ---------------------------------------------------
  engine::ComponentHandle<engine::Camera> camera;
  engine::ObjectHandle UIPanel;
  engine::ObjectHandle winFx;
  engine::ComponentHandle<engine::ui::Text> levelName;
  engine::ComponentHandle<engine::ui::Text> debugLevelNameText;
  engine::ComponentHandle<engine::ui::Button> replayButton;
  engine::ComponentHandle<engine::ui::Text> textCoin;
  engine::ObjectHandle keyGroup;
  engine::ObjectHandle keyTarget;
  engine::ComponentHandle<engine::NavMeshSurface> navSurface;
  engine::ObjectHandle activeWalkable;
  engine::ObjectHandle inactiveWalkable;
  engine::ObjectHandle optimizingNav;
  engine::ObjectHandle dragToMoveTutorial;
  engine::ObjectHandle gemCollectTransform;
  engine::ComponentHandle<engine::ui::Text> redKillText;
  engine::ObjectHandle redmanKillDoneTick;
  engine::ComponentHandle<engine::ui::Text> whitemanRescueText;
  engine::ComponentHandle<engine::ui::Button> shopButton;
  // The scene's effects service; its one-shot copies go under this controller's object.
  engine::ComponentHandle<::FxController> fxController;
  // The debug controls the hidden corner gesture reveals (GameplayScene); hidden in the layout.
  std::vector<engine::ObjectHandle> cheatButtons;

  // ---- Per-attempt counters -------------------------------------------------------------------
  int RecuseBabyNumber = 0;   // white units that joined the squad in this attempt
  int redmanKill = 0;         // kills counted (a level boss counts 5)
  int whitemanRescue = 0;     // the HUD rescue counter
  int killStreakNumber = 0;
  float killStreakTime = 0.0f;
  // The banner table in use (killStreaksNew1 is copied in when the controller is created) and the
  // banner template, made under UIPanel for each streak kill from the second on.
  std::vector<KillStreakElement> killStreaks;
  std::vector<KillStreakElement> killStreaksNew1;
  engine::ResourceRef killStreakTemplate;
  bool gameEnded = false;
  int KeyEarnedAmount = 0;
  int CoinEarnedAmount = 0;
  bool WinLevel = false;      // the level boss has died (set by the boss)
  // Draws squad units hidden behind walls; ShowOutlineWall switches its "_show".
  std::shared_ptr<engine::Material> babyHidenMaterial;

  // ---- Slow motion and vibration values (read by weapons) -------------------------------------
  float delaySlowMotion = 0.0f;
  float startTimeScale = 0.3f;
  float slowDuration = 1.2f;
  float endSlowDuration = 0.2f;
  float zoomScale = 0.9f;
  float zoomInDuration = 0.4f;
  float zoomOutDuration = 0.4f;
  float zoomOutDelay = 1.0f;
  float normalVibrate = 0.1f;
  float lastHitVibrate = 0.3f;
  bool MotionSlowed = false;
  bool Slowing = false;

  template <class V>
  void Describe(V& v) {
    v("camera", camera);
    v("UIPanel", UIPanel);
    v("winFx", winFx);
    v("levelName", levelName);
    v("debugLevelNameText", debugLevelNameText);
    v("replayButton", replayButton);
    v("textCoin", textCoin);
    v("keyGroup", keyGroup);
    v("keyTarget", keyTarget);
    v("navSurface", navSurface);
    v("activeWalkable", activeWalkable);
    v("inactiveWalkable", inactiveWalkable);
    v("optimizingNav", optimizingNav);
    v("dragToMoveTutorial", dragToMoveTutorial);
    v("gemCollectTransform", gemCollectTransform);
    v("redKillText", redKillText);
    v("redmanKillDoneTick", redmanKillDoneTick);
    v("whitemanRescueText", whitemanRescueText);
    v("shopButton", shopButton);
    v("fxController", fxController);
    v("delaySlowMotion", delaySlowMotion);
    v("killStreaksNew1", killStreaksNew1);
    v("killStreakTemplate", killStreakTemplate);
    v("cheatButtons", cheatButtons);
  }

  // ---- Statics --------------------------------------------------------------------------------
  static Gameplay* Instance() { return instance_; }
  static inline engine::Event<> OnShowUIDetail;
  static inline float StartPlayTime = 0.0f;   // real time at the last start, win or loss
  static inline int FailCountByLevel = 0;
  static inline int DieCount = 0;
  static inline bool IsBonus = false;
  static inline bool ReplayClicked = false;
  static inline const engine::ProcessReset resetStatics_{[] {
    OnShowUIDetail.Clear();
    StartPlayTime = 0.0f;
    FailCountByLevel = 0;
    DieCount = 0;
    IsBonus = false;
    ReplayClicked = false;
  }};

  // ---- Properties -----------------------------------------------------------------------------
  Tavik::Level* Level() const;
  ::Ship* Ship() const;                 // the level's field's finish vehicle (may be null)
  engine::Camera* Camera() const { return camera.get(); }
  // The effects service: fxController, else the scene's FxController::Instance().
  ::FxController* Fx() const;
  engine::NavMeshSurface* NavSurface() const { return navSurface.get(); }
  engine::Transform* ActiveWalkable() const;
  engine::Transform* InactiveWalkable() const;
  engine::Transform* OptimizingNav() const;
  engine::Transform* KeyTarget() const;
  engine::Transform* GemCollectTransform() const;
  float LevelPlayTime() const { return levelPlayTime_; }
  bool Started() const { return started_; }
  void SetStarted(bool value) { started_ = value; }
  bool Playing() const { return stateManager_.CurrentState() == &playState_; }

  GameStateManager& StateManager() { return stateManager_; }
  GameState& initState() { return initState_; }
  GameState& playState() { return playState_; }
  GameState& pauseState() { return pauseState_; }
  GameState& winState() { return winState_; }
  GameState& loseState() { return loseState_; }
  bool ChangeState(GameState& next) { return stateManager_.ChangeState(&next); }

  // ---- Level road -----------------------------------------------------------------------------
  // Loads and prepares the level (see the note on top). False when no template could be made.
  bool Init();
  void Play();
  void Pause();
  void Resume();
  void LevelStart();
  void ShowUIDetail();
  void ShowWinFx();

  // ---- End of the attempt ---------------------------------------------------------------------
  void Win();
  void Lose();
  void Revive(int numberBabyRespawn);
  void ShowRewardUI();
  void OnClickReplay();
  // The lose popup that the switches and Profile.ReviveChapterCount choose (see LoseState):
  // free in the first chapter with ReviveEnabled; with ReviveChapterC free at a count of 0 or
  // less, else the C popup; with ReviveChapterD the fourth; free at a count of 0 or less with
  // ReviveEnabled; otherwise the plain lose popup.
  struct LoseSwitches {
    bool reviveEnabled = false;
    bool reviveChapterC = false;
    bool reviveChapterD = false;
  };
  static SceneID ChooseLosePopupFor(const LoseSwitches& switches, int reviveChapterCount, bool firstChapter);
  static int ChooseLosePopup();  // with the game's switches: a SceneID value

  // ---- HUD counters ---------------------------------------------------------------------------
  // A kill worth `number` guards (a level boss: 5). The streak grows by one whatever `number`
  // is; from its second kill a banner shows (none with an empty table).
  void KillRedmans(int number);
  void ShowKillStreak();
  // The banners made by ShowKillStreak that are still alive (for tests and tools).
  std::size_t LiveBannerCount() const;
  // The counter punch: kills a running punch where it stands (that counter keeps the scale it
  // reached), sets `text`'s scale to 1 and punches it by 1.3 over 0.3 s.
  void TextEffect(engine::ui::Text* text);
  // The attempt's earnings grow by `coin`; the coin text shows the wallet plus what is held.
  void EarnCoin(int coin);
  // The bus's CoinAmountChanged: the coin text shows the wallet alone; the shop badge (child 0 of
  // the shop button's child 0) and its animator follow Profile::NewItemInShop.
  void OnCoinAmountChanged(const std::any& data);
  void CollectKey();
  void ShowKeyAmount(int amount);
  void RescueWhiteMan();
  void FalldownAWhiteMan();
  void AddARescueBaby();
  // Every squad unit of the level gets the profile's weapon again ("Default" when the stored id
  // names none, with a log line).
  void RefreshWeapon();
  // Every squad unit of the level takes its skin again, with the appear effect.
  void RefreshSkin();
  // Restarts the leader's equip effect (none without a leader).
  void EquipEffect();
  // "_show" of babyHidenMaterial: 1 when shown, else 0.
  void ShowOutlineWall(bool show);
  // 0.6 s of real time later: each skill of Profile::UsingSkills in order, executed from its
  // "SkillDatas" asset (RunRewardSkill), then EquipEffect(). A skill without an asset is skipped
  // with a log line and not executed.
  void UsingSkills();
  // Replaces the skill runner (tests and tools); false when the skill has no definition.
  static inline std::function<bool(SkillItemType)> skillRunner;
  static inline const engine::ProcessReset resetSkillRunner_{[] { skillRunner = nullptr; }};
  void HideReplay();
  void ShowUI();
  void HideUI();
  // Shows every object of cheatButtons.
  void ShowCheatButtons();
  // Whether a hit of `maxdamage` on `enemy` ends the level's fight: it is the last kill of the
  // level's total.
  bool IsLastEnemy(engine::GameObject* enemy, int maxdamage) const;
  // The blow that ends the level's fight: acts at most once per gameplay screen (MotionSlowed)
  // and runs `action` (may be empty); the game keeps its speed and the action runs at once.
  void SlowMotion(std::function<void()> action);

  // ---- Delays and money --------------------------------------------------------------------
  // Runs `action` after `seconds` of real time, owned by the gameplay screen: it never runs once
  // the screen is closed, reloaded or destroyed, nor after CancelDelays().
  void DelayRealtime(float seconds, std::function<void()> action);
  void CancelDelays();
  // Credits the attempt's keys (stored total capped at 3) and gems to the profile, once. The
  // finish win calls it in the same step as the level raise, so any save holds both; Win()
  // credits whatever is not credited yet. Gems earned after it go to the wallet as they come.
  void CreditEarnings();
  bool EarningsCredited() const { return credited_; }
  // The finish win has begun (the level was raised): a loss can no longer end the attempt.
  void MarkFinishWin() { finishWin_ = true; }
  bool FinishWinStarted() const { return finishWin_; }
  // The level copy made by Init (for tests and tools).
  engine::GameObject* LevelObject() const { return levelObject_.get(); }
  // The content error of the last Init, empty when the listed level loaded.
  const std::string& LevelLoadError() const { return levelLoadError_; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static inline Gameplay* instance_ = nullptr;

  GameStateManager stateManager_;
  InitState initState_{this};
  PlayState playState_{this};
  PauseState pauseState_{this};
  WinState winState_{this};
  LoseState loseState_{this};

  engine::ComponentHandle<Tavik::Level> level_;
  engine::ObjectHandle groupGem_;
  float levelPlayTime_ = 0.0f;
  bool started_ = false;
  bool credited_ = false;
  bool finishWin_ = false;
  int creditedCoins_ = 0;
  engine::ObjectHandle levelObject_;
  std::string levelLoadError_;
  std::vector<engine::TweenHandle> delayTweens_;
  std::vector<engine::ObjectHandle> banners_;
  engine::TweenHandle textTween_;

  friend class InitState;
  friend class PlayState;
  friend class WinState;
  friend class LoseState;
};

}  // namespace Tavik
