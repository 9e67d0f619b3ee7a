#pragma once
// Gameplay: the in-level controller of the gameplay screen (one per loaded screen).
//
// Road of one attempt:
//   created      Instance = this, HUD groups hidden, rune states of the last level cleared
//                (SpeedupRune, GiantRune, InvisibleRune), replay button made non-interactable
//                at scale 0 (it stays unseen and unpressable for good).
//   first frame  ChangeState(initState): InitState.Enter -> Init() -> Play() -> PlayState.
//   Init()       resets the guards' and hazards' numbering counters, copies the level template
//                that the level list names for Profile.Level under the navigation surface (the
//                field sets itself up, then the level takes its counts), fills the HUD labels,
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
// and keys; Win() credits them to the profile. Gems earned after Win() (coins still flying, the
// boss-death bonus) are credited as they come, so everything reaches the wallet before the
// reward screen opens. On a finish win the profile's level is raised before the credit: the
// profile's saves are held from that raise until Win() has credited (HoldProfileSaves), so a
// quit in between saves neither or both.
//
// Delayed steps (finish win, reward screen, lose popup) run on real time and are owned by the
// gameplay screen: a replay or close inside the delay drops them.
//
// Statics outlive the screen: StartPlayTime, FailCountByLevel, DieCount, IsBonus, ReplayClicked.
// Threads: main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "level/control/game_state.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"

namespace engine {
class Camera;
class NavMeshSurface;
class Text;
class Button;
class Image;
class RectTransform;
class Transform;
class GameObject;
}  // namespace engine

class Ship;

namespace Tavik {

class Level;
class Field;

class Gameplay : public engine::Component {
 public:
  Gameplay();
  ~Gameplay() override;

  // ---- Editor-set scene objects (content field names) ----------------------------------------
  engine::ComponentHandle<engine::Camera> camera;
  engine::ObjectHandle UIPanel;
  engine::ObjectHandle winFx;
  engine::ComponentHandle<engine::Text> levelName;
  engine::ComponentHandle<engine::Text> debugLevelNameText;
  engine::ComponentHandle<engine::Button> replayButton;
  engine::ComponentHandle<engine::Text> textCoin;
  engine::ObjectHandle keyGroup;
  engine::ObjectHandle keyTarget;
  engine::ComponentHandle<engine::NavMeshSurface> navSurface;
  engine::ObjectHandle activeWalkable;
  engine::ObjectHandle inactiveWalkable;
  engine::ObjectHandle optimizingNav;
  engine::ObjectHandle dragToMoveTutorial;
  engine::ObjectHandle gemCollectTransform;
  engine::ComponentHandle<engine::Text> redKillText;
  engine::ObjectHandle redmanKillDoneTick;
  engine::ComponentHandle<engine::Text> whitemanRescueText;
  engine::ComponentHandle<engine::Button> shopButton;

  // ---- Per-attempt counters -------------------------------------------------------------------
  int RecuseBabyNumber = 0;   // white units that joined the squad in this attempt
  int redmanKill = 0;         // kills counted (a level boss counts 5)
  int whitemanRescue = 0;     // the HUD rescue counter
  int killStreakNumber = 0;
  float killStreakTime = 0.0f;
  bool gameEnded = false;
  int KeyEarnedAmount = 0;
  int CoinEarnedAmount = 0;
  bool WinLevel = false;      // the level boss has died (set by the boss)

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
    v("delaySlowMotion", delaySlowMotion);
  }

  // ---- Statics --------------------------------------------------------------------------------
  static Gameplay* Instance() { return instance_; }
  static inline engine::Event<> OnShowUIDetail;
  static inline float StartPlayTime = 0.0f;   // real time at the last start, win or loss
  static inline int FailCountByLevel = 0;
  static inline int DieCount = 0;
  static inline bool IsBonus = false;
  static inline bool ReplayClicked = false;

  // ---- Properties -----------------------------------------------------------------------------
  Tavik::Level* Level() const;
  ::Ship* Ship() const;                 // the level's field's finish vehicle (may be null)
  engine::Camera* Camera() const { return camera.get(); }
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
  // The lose popup that the switches and Profile.ReviveChapterCount choose (see LoseState).
  static int ChooseLosePopup();  // a SceneID value

  // ---- HUD counters (the least the level road needs) ------------------------------------------
  void KillRedmans(int number);
  void EarnCoin(int coin);
  void CollectKey();
  void ShowKeyAmount(int amount);
  void RescueWhiteMan();
  void FalldownAWhiteMan();
  void AddARescueBaby();
  void HideReplay();
  void ShowUI();
  void HideUI();
  // Whether a hit of `maxdamage` on `enemy` ends the level's fight (the least version: the
  // last kill of the level's total).
  bool IsLastEnemy(engine::GameObject* enemy, int maxdamage) const;

  // ---- Seams for the screen and tests ---------------------------------------------------------
  // Runs `action` after `seconds` of real time, owned by the gameplay screen's object: it never
  // runs once the screen is closed, replayed or destroyed.
  void DelayRealtime(float seconds, std::function<void()> action);
  // The profile's writes are held from a finish win's level raise until Win() credits.
  bool ProfileSavesHeld() const { return savesHeld_; }
  void HoldProfileSaves();
  void ReleaseProfileSaves();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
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
  bool won_ = false;
  bool savesHeld_ = false;

  friend class InitState;
  friend class PlayState;
  friend class WinState;
  friend class LoseState;
};

}  // namespace Tavik
