/*
 * Builds a level from a template, runs it through the state machine, keeps the HUD counters in
 * step with play and ends the attempt as a win or a loss. OnStart enters InitState, which calls
 * Init and then Play; from there OnUpdate passes frames to the current state. Keys and gems gather
 * in KeyEarnedAmount and CoinEarnedAmount until CreditEarnings moves them to the profile, after
 * which later gems go straight to the wallet. gameEnded ties Init, Win, Lose and Revive together:
 * it blocks a second ending until Revive clears it. Scene objects are reached through handles that
 * may be empty.
 */
#include "framework/core/tavik_utils.h"
#include "level/control/gameplay.h"

#include <algorithm>
#include <string>

#include "enemies/boss/boss.h"
#include "enemies/guards/gun_red_man.h"
#include "enemies/guards/red_man.h"
#include "enemies/hazards/hazard_counters.h"
#include "level/props/grass_machine.h"
#include "framework/assets/asset_manager.h"
#include "framework/config/config.h"
#include "framework/core/dev_build.h"
#include "framework/core/event_manager.h"
#include "framework/config/experiment_manager.h"
#include "framework/profile/profile.h"
#include "framework/screens/scene_manager.h"
#include "framework/services/attribution_tracker.h"
#include "framework/services/game_event_controller.h"
#include "level/control/game_state.h"
#include "level/control/gameplay_scene.h"
#include "level/control/level_hooks.h"
#include "level/control/star_controller.h"
#include "level/effects/fx_controller.h"
#include "level/field/field.h"
#include "level/field/level.h"
#include "meta/reward/reward_popup.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/render/material.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/ui/ui.h"
#include "squad/combat/damage.h"
#include "squad/group/baby_group.h"
#include "squad/units/baby.h"
#include "squad/runes/rune_flags.h"
#include "squad/skills/reward_skill.h"

namespace Tavik {

namespace {

// An empty handle is passed over, so a HUD element may be left unset or be gone already when these
// helpers run.
void SetActive(const engine::ObjectHandle& h, bool active) {
  if (engine::GameObject* o = h.get()) o->SetActive(active);
}

template <class T>
void SetActive(const engine::ComponentHandle<T>& h, bool active) {
  if (T* c = h.get()) c->gameObject().SetActive(active);
}

// The parent object of a HUD element (its counter group).
template <class T>
engine::GameObject* ParentOf(const engine::ComponentHandle<T>& h) {
  T* c = h.get();
  return c != nullptr ? c->gameObject().parent() : nullptr;
}

void SetText(const engine::ComponentHandle<engine::ui::Text>& h, std::string text) {
  if (engine::ui::Text* t = h.get()) t->SetText(std::move(text));
}

// Fades the canvas group of an object from 0 to 1 over 0.3 s.
void FadeIn(engine::GameObject* o) {
  if (o == nullptr) return;
  auto* group = o->GetComponent<engine::ui::CanvasGroup>();
  if (group == nullptr) return;
  group->alpha = 0.0f;
  engine::ComponentHandle<engine::ui::CanvasGroup> h = engine::MakeHandle(group);
  // The callbacks hold a handle instead of the raw pointer: once the group is gone the setter
  // writes nothing and the getter reports the end value 1.
  engine::tween::To<float>([h] { return h ? h->alpha : 1.0f; },
                           [h](const float& a) {
                             if (h) h->alpha = a;
                           },
                           1.0f, 0.3f)
      .SetLink(engine::tween::LinkTo(*group));
}

// Resolves a level-list entry to a template id (the name as an id, else "Levels/" + name).
std::string TemplateIdFor(engine::Content& content, const std::string& entry) {
  if (entry.empty()) return {};
  // Only a Json resource is accepted, so one of another format with the same name does not hide
  // the template in the level folder. When neither name fits, the empty result makes Init's make()
  // return null.
  if (const engine::ResourceEntry* e = content.Find(entry); e && e->format == engine::ResourceFormat::Json) return entry;
  const std::string inFolder = std::string(AssetManager::kLevelListFolder) + entry;
  if (const engine::ResourceEntry* e = content.Find(inFolder); e && e->format == engine::ResourceFormat::Json) return inFolder;
  return {};
}

}  // namespace

Gameplay::Gameplay() = default;

Gameplay::~Gameplay() {
  if (instance_ == this) instance_ = nullptr;
}

// ---- Properties --------------------------------------------------------------------------------

Tavik::Level* Gameplay::Level() const { return level_.get(); }

::Ship* Gameplay::Ship() const {
  Tavik::Level* level = Level();
  Field* field = level != nullptr ? level->Field() : nullptr;
  return field != nullptr ? field->Ship() : nullptr;
}

engine::Transform* Gameplay::ActiveWalkable() const { return activeWalkable ? &activeWalkable->transform() : nullptr; }
engine::Transform* Gameplay::InactiveWalkable() const {
  return inactiveWalkable ? &inactiveWalkable->transform() : nullptr;
}
engine::Transform* Gameplay::OptimizingNav() const { return optimizingNav ? &optimizingNav->transform() : nullptr; }
engine::Transform* Gameplay::KeyTarget() const { return keyTarget ? &keyTarget->transform() : nullptr; }
engine::Transform* Gameplay::GemCollectTransform() const {
  return gemCollectTransform ? &gemCollectTransform->transform() : nullptr;
}

// ---- Life cycle --------------------------------------------------------------------------------

void Gameplay::OnCreate() {
  instance_ = this;
  gameEnded = false;
  // The text's parent is the whole gem counter. It is hidden here and comes back with a fade in
  // LevelStart.
  engine::GameObject* gem = ParentOf(textCoin);
  groupGem_ = engine::MakeHandle(gem);
  if (gem != nullptr) gem->SetActive(false);
  SetActive(keyGroup, false);
  if (Profile* profile = Profile::Instance()) ShowKeyAmount(profile->KeyAmount());
  SetActive(redmanKillDoneTick, false);
  killStreaks = killStreaksNew1;
  // Effects made during play go with the level: under this controller's object.
  if (::FxController* fx = Fx()) fx->effectsParent = &gameObject();
  // No power-up state of the previous level or attempt carries into this one.
  ClearRuneFlags();
  if (engine::ui::Button* replay = replayButton.get()) {
    replay->SetInteractable(false);
    replay->transform().SetLocalScale(glm::vec3(0.0f));
  }
}

// Entering the first state runs Init, and Play when the attempt is not already lost, before this
// call returns.
void Gameplay::OnStart() { ChangeState(initState_); }

::FxController* Gameplay::Fx() const {
  // The effect controller set on this object wins; the global instance is the fallback.
  if (::FxController* fx = fxController.get()) return fx;
  return ::FxController::Instance();
}

void Gameplay::OnUpdate() {
  const float dt = world().time().deltaTime();
  killStreakTime += dt;
  // The streak expires before the state is ticked, so a kill made by the field in this same frame
  // already starts a new streak at 1.
  if (killStreakTime >= Config::timeResetKillStreak) killStreakNumber = 0;
  // Added here and not in PlayState, so the time grows whichever state is current; LevelStart sets
  // it back to zero.
  levelPlayTime_ += dt;
  stateManager_.DoFrame();
}

void Gameplay::OnEnable() {
  if (EventManager* bus = EventManager::Instance()) {
    bus->Subscribe(EventType::CoinAmountChanged, EventCallback::Bind(this, &Gameplay::OnCoinAmountChanged));
    // Called once by hand because changes made while this was not subscribed went unheard, and the
    // gem text and shop mark would stay out of date.
    OnCoinAmountChanged({});
  }
}

void Gameplay::OnDisable() {
  if (EventManager* bus = EventManager::Instance())
    bus->Unsubscribe(EventType::CoinAmountChanged, EventCallback::Bind(this, &Gameplay::OnCoinAmountChanged));
}

void Gameplay::OnDestroy() {
  // Pending delays capture this controller by raw pointer, so they must be killed before it goes.
  CancelDelays();
  textTween_.Kill();
  if (instance_ == this) instance_ = nullptr;
}

// ---- States ------------------------------------------------------------------------------------

void Gameplay::Play() { ChangeState(playState_); }
void Gameplay::Pause() { ChangeState(pauseState_); }
// Resuming is a full entry into the play state: its Enter sets up the music and logs the sound
// event again.
void Gameplay::Resume() { ChangeState(playState_); }

// Makes the listed level, or the first list entry when that fails, then resets the earnings and
// sets up the squad. False means that no level could be made. True does not promise a running
// attempt, since the squad set-up may already have lost it, which is why InitState tests gameEnded
// afterwards. Run it once per controller: a second run would add the button listeners again.
bool Gameplay::Init() {
  world().time().SetTargetFrameRate(60);
  SceneManager* sm = SceneManager::Instance();
  if (sm != nullptr) sm->HideLoading();

  // The numbering counters of this level start again.
  RedMan::RedmanCount = 0;
  GunRedMan::GunRedmanCount = 0;
  UFOShip::UFOCount = 0;
  Cannon::CannonCount = 0;
  ::GrassMachine::GrassMachineCount = 0;

  levelLoadError_.clear();
  engine::Content* content = engine::Content::Current();
  AssetManager* assets = AssetManager::Instance();
  engine::GameObject* parent = navSurface ? &navSurface->gameObject() : &gameObject();
  if (!navSurface) engine::Log::Error("Gameplay: no navigation surface is set; the level is made under the controller");

  std::string listedId;
  std::string listedName;
  // A list that cannot be read is kept as text in levelLoadError_ instead of ending Init, so the
  // fallback below still gets its turn.
  try {
    AssetManager::ReloadLevelList();
    if (assets != nullptr) {
      if (std::optional<LevelTemplateRef> ref = assets->GetLevel()) {
        listedId = ref->id;
        listedName = ref->name;
      }
    }
  } catch (const std::exception& e) {
    levelLoadError_ = std::string("the level list cannot be read: ") + e.what();
  }

  const int profileLevel = Profile::Instance() ? Profile::Instance()->Level() : 0;
  // Copies a template and checks what the level road cannot do without.
  auto make = [&](const std::string& id) -> engine::GameObject* {
    if (id.empty() || content == nullptr) return nullptr;
    // The checks need a real copy, because Level and Field are looked up on the made object. A
    // copy that fails is destroyed again, so it does not stay under the navigation surface beside
    // the fallback.
    engine::GameObject* made = content->Instantiate(id, parent);
    if (made == nullptr) return nullptr;
    Tavik::Level* level = made->GetComponent<Tavik::Level>();
    std::string problem;
    // The order matters: the later tests use level and rely on this one having ruled out null.
    if (level == nullptr) problem = "its root carries no Level";
    else if (Tavik::Level::ShipTypeName(level->shipName)[0] == '\0') problem = "its shipName is out of range";
    else if (level->Field() == nullptr) problem = "its root carries no Field";
    if (!problem.empty()) {
      engine::Log::Error("Gameplay: the level template " + id + " is rejected: " + problem);
      engine::Destroy(made);
      return nullptr;
    }
    return made;
  };

  engine::GameObject* made = make(listedId);
  if (made == nullptr) {
    // A message stored by the catch above is the true cause, so it is not replaced by the empty id
    // that it led to.
    if (levelLoadError_.empty())
      levelLoadError_ = listedId.empty() ? "the level list names no loadable template for level " + std::to_string(profileLevel)
                                         : "the level template " + listedId + " cannot be made";
    engine::Log::Error("Gameplay: " + levelLoadError_ + "; playing the first list entry instead");
    std::string firstId;
    // The list is read again here and may throw again; firstId then stays empty and make() gives
    // null.
    try {
      const std::vector<std::string>& list = AssetManager::LevelList();
      if (!list.empty() && content != nullptr) firstId = TemplateIdFor(*content, TrimEntry(list.front()));
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Gameplay: the level list cannot be read: ") + e.what());
    }
    // When the first entry is the template that has just failed, a second try would fail the same
    // way, so made stays null and Init gives up.
    if (firstId != listedId) made = make(firstId);
    if (made == nullptr) {
      engine::Log::Error("Gameplay: the first list entry cannot be played either; no level");
      return false;
    }
  }
  levelObject_ = engine::MakeHandle(made);
  Tavik::Level* level = made->GetComponent<Tavik::Level>();
  // Level() answers from here on. It has to be set before the play state is entered, which reaches
  // the field through it.
  level_ = engine::MakeHandle(level);

  SetText(levelName, "Level " + std::to_string(profileLevel));
  SetText(debugLevelNameText, made->name());
  // The template's name in a corner of the screen is for developers only.
  if (engine::ui::Text* debugName = debugLevelNameText.get()) debugName->gameObject().SetActive(DevBuild::Enabled());

  SetActive(dragToMoveTutorial, false);
  SetActive(replayButton, false);
  if (engine::ui::Button* replay = replayButton.get()) replay->onClick.AddListener([this] { OnClickReplay(); });
  if (engine::ui::Button* shop = shopButton.get()) {
    shop->onClick.AddListener([] {
      if (SceneManager* now = SceneManager::Instance()) {
        now->OpenScene(SceneID::Shop2, {}, SceneOpenType::Additive);
        now->CloseScene(SceneID::Home);
      }
    });
  }

  if (Field* field = level->Field()) field->SetGroundColor(level->SideColor());
  if (::FxController* fx = Fx()) fx->InitGrassFx();

  // The earned and the credited amounts start over together, because CreditEarnings and EarnCoin
  // work with the difference between them. A creditedCoins_ left over from before would be taken
  // off the new earnings.
  KeyEarnedAmount = 0;
  CoinEarnedAmount = 0;
  creditedCoins_ = 0;
  credited_ = false;
  IsBonus = level->Bonus();

  BabyGroup* group = BabyGroup::Instance();
  if (group != nullptr) group->Init();
  if (gameEnded) return true;  // the squad could not be made: the attempt is already lost
  // With a skill switch on and the hook set, the hook takes over and StartGame is not called here.
  if ((Config::ShowSkillEveryReplay || Config::ShowSkillOneTime) && LevelHooks::requestShowGacha) {
    LevelHooks::requestShowGacha();
  } else if (group != nullptr) {
    group->StartGame();
  }

  // A replay does not count as a new start from home. Win clears the flag, so the level after it
  // is logged again.
  if (!GameEventController::Replay) {
    if (GameEventController* events = GameEventController::Instance()) events->LogEvent_HomeStart(profileLevel);
  }
  return true;
}

void Gameplay::LevelStart() {
  // Start work happens once per controller: a repeated call would clear the kill count in mid-play
  // and log the start again.
  if (started_) return;
  started_ = true;
  RecuseBabyNumber = 0;
  redmanKill = 0;
  Tavik::Level* level = Level();
  const int maxRed = level != nullptr ? level->MaxRedmanNumber : 0;
  const int maxWhite = level != nullptr ? level->MaxWhiteBabyNumber : 0;

  // The kill counter runs down from the level's maximum while the rescue counter runs up, as in
  // "0/5". The rescue group stays hidden when the level has nobody to rescue.
  if (engine::GameObject* killGroup = ParentOf(redKillText)) killGroup->SetActive(true);
  SetText(redKillText, std::to_string(maxRed));
  if (engine::GameObject* rescueGroup = ParentOf(whitemanRescueText)) rescueGroup->SetActive(maxWhite >= 1);
  if (maxWhite >= 1) SetText(whitemanRescueText, "0/" + std::to_string(maxWhite));

  SetActive(dragToMoveTutorial, false);
  SetActive(levelName, false);
  SetActive(groupGem_, true);
  SetActive(replayButton, !Config::ReviveEnabled);
  FadeIn(groupGem_.get());
  if (level != nullptr && level->HasKey()) {
    SetActive(keyGroup, true);
    FadeIn(keyGroup.get());
  }
  // Zeroed here so that the time between Init and the real start is not part of the level time
  // logged at the end.
  levelPlayTime_ = 0.0f;
  const int profileLevel = Profile::Instance() ? Profile::Instance()->Level() : 0;
  if (GameEventController* events = GameEventController::Instance()) events->LogEvent_GameplayStart(profileLevel);
  AttributionTracker::TrackEvent(AttributionTracker::level_start());
  if (SceneManager* sm = SceneManager::Instance()) sm->CloseScene(SceneID::Home);
  if (BabyGroup* group = BabyGroup::Instance()) group->OnStart();
  if (level != nullptr) level->ShowTextTutorial();
  // Real time, matching the clock that LoseState reads when it logs the difference.
  StartPlayTime = world().time().realtimeSinceStartup();
  SetActive(shopButton, false);
}

void Gameplay::ShowUIDetail() {
  const int profileLevel = Profile::Instance() ? Profile::Instance()->Level() : 0;
  // The shop button appears from level 3 on; at level 2, or without a profile, it is hidden.
  SetActive(shopButton, profileLevel > 2);
  OnShowUIDetail.Raise();
  SetActive(dragToMoveTutorial, true);
}

void Gameplay::ShowWinFx() { SetActive(winFx, true); }

// ---- End of the attempt ------------------------------------------------------------------------

void Gameplay::CreditEarnings() {
  // The flag makes the payment a single one, so Win can call this even when the earnings were paid
  // earlier.
  if (credited_) return;
  credited_ = true;
  Profile* profile = Profile::Instance();
  if (profile == nullptr) return;
  // The profile holds at most 3 keys: 2 held and 2 earned are stored as 3.
  profile->SetKeyAmount(std::min(TavikUtils::AddSaturated(profile->KeyAmount(), KeyEarnedAmount), 3));
  // Only what was not credited yet is paid: a wallet of 500 with 120 earned and 0 credited becomes
  // 620. The difference is taken in long long, so it cannot overflow int before the saturating
  // add.
  profile->SetCoinAmount(TavikUtils::AddSaturated(profile->CoinAmount(), static_cast<long long>(CoinEarnedAmount) - creditedCoins_));
  creditedCoins_ = CoinEarnedAmount;
}

void Gameplay::Win() {
  if (gameEnded) return;
  // Set before anything else, so that a Win or Lose reached from the calls below returns at once.
  gameEnded = true;
  Tavik::Level* level = Level();
  Field* field = level != nullptr ? level->Field() : nullptr;
  Profile* profile = Profile::Instance();
  // Beating a boss starts the revive count over, and with it the choice that ChooseLosePopup makes
  // for later losses.
  if (field != nullptr && field->IsBoss() && profile != nullptr) profile->SetReviveChapterCount(0);
  GameEventController::Replay = false;
  // The profile has already moved on to the next level, so the events name the one just won: 8 in
  // the profile gives 7.
  const int L = (profile != nullptr ? profile->Level() : 1) - 1;
  if (GameEventController* events = GameEventController::Instance()) {
    events->LogEvent_CompleteTime(L, levelPlayTime_);
    if (level != nullptr) {
      events->LogEvent_BabyRecuse(L, RecuseBabyNumber >= level->MaxWhiteBabyNumber);
      events->LogEvent_KillRed(L, redmanKill >= level->MaxRedmanNumber);
      if (StarController* stars = level->StarController())
        events->LogEvent_LevelComplete(L, stars->Stars(), stars->SaveAmount());
    }
    if (KeyEarnedAmount > 0) events->LogEvent_LevelTakeKey(L);
  }
  // When WinState asks for the reward screen, that opens a second or more later in real time, so
  // the credit below is done by then.
  ChangeState(winState_);
  CreditEarnings();
}

void Gameplay::Lose() {
  // Once the finish win has begun (the level is raised, the earnings credited) the attempt is won.
  if (gameEnded || finishWin_) return;
  // Raised before LoseState and the squad's GameEnd run, so a further loss that they cause is
  // ignored.
  gameEnded = true;
  SetActive(replayButton, false);
  ChangeState(loseState_);
  if (BabyGroup* group = BabyGroup::Instance()) group->GameEnd();
  for (RedMan* r : world().FindObjectsOfType<RedMan>()) r->ChangeState(RedMan::MState::Win);
  for (GunRedMan* g : world().FindObjectsOfType<GunRedMan>()) g->ChangeState(GunRedMan::MState::Win);
  if (Boss* boss = world().FindObjectOfType<Boss>(); boss != nullptr && boss->isBoss) boss->ChangeState(Boss::State::Win);
}

void Gameplay::Revive(int numberBabyRespawn) {
  // Cleared first: while it is set, Win and Lose both return at once and the revived attempt could
  // never end.
  gameEnded = false;
  // The count feeds ChooseLosePopupFor, so a loss after this revive may bring a different popup.
  if (Profile* profile = Profile::Instance()) profile->SetReviveChapterCount(TavikUtils::AddSaturated(profile->ReviveChapterCount(), 1));
  // Entering the state does not tick the field. That waits for the next OnUpdate, by which time
  // the squad and the enemies below have been switched back.
  ChangeState(playState_);
  if (BabyGroup* group = BabyGroup::Instance()) group->Revive(numberBabyRespawn);
  for (RedMan* r : world().FindObjectsOfType<RedMan>())
    if (r->State() != RedMan::MState::Dead) r->ChangeStateOnRespawn();
  for (GunRedMan* g : world().FindObjectsOfType<GunRedMan>())
    if (g->State() != GunRedMan::MState::Dead) g->ChangeStateOnRespawn();
  if (Boss* boss = world().FindObjectOfType<Boss>()) boss->ChangeState(Boss::State::Idle);
}

void Gameplay::ShowRewardUI() {
  DelayRealtime(1.0f, [this] {
    SceneManager* sm = SceneManager::Instance();
    // The delay itself dies with the controller, so it may use this directly. The open callback is
    // handed to the scene manager and could run after the controller is gone, so it holds a handle
    // and checks it.
    engine::ComponentHandle<Gameplay> self = engine::MakeHandle(this);
    auto open = [self] {
      Gameplay* gp = self.get();
      SceneManager* now = SceneManager::Instance();
      if (gp == nullptr || now == nullptr) return;
      Tavik::Level* level = gp->Level();
      StarController* stars = level != nullptr ? level->StarController() : nullptr;
      Field* field = level != nullptr ? level->Field() : nullptr;
      // The figures are read when the callback runs, not when the win happened, so gems picked up
      // in between are counted.
      RewardPopup::Data data(gp->CoinEarnedAmount, stars != nullptr ? stars->SaveAmount() : 0, gp->whitemanRescue,
                             gp->redmanKill, field != nullptr && field->IsBoss());
      // The data is complete and the reward screen open before the gameplay scene closes, since
      // the controller and its level go with that screen.
      now->OpenScene(SceneID::Reward, data, SceneOpenType::Additive);
      now->CloseScene(SceneID::Gameplay);
    };
    if (sm != nullptr) sm->ShowLoading(false, 1.0f, open);
  });
}

void Gameplay::OnClickReplay() {
  if (LevelHooks::resetLoseReviveCount) LevelHooks::resetLoseReviveCount();
  const int profileLevel = Profile::Instance() ? Profile::Instance()->Level() : 0;
  if (GameEventController* events = GameEventController::Instance()) events->LogEvent_LevelReplayButton(profileLevel);
  if (GameplayScene* screen = GameplayScene::Instance()) screen->Replay(false);
}

// ---- Delays ------------------------------------------------------------------------------------

void Gameplay::DelayRealtime(float seconds, std::function<void()> action) {
  // Finished delays are dropped whenever a new one is added, so the list does not grow over a long
  // level.
  std::erase_if(delayTweens_, [](const engine::TweenHandle& t) { return !t.IsActive(); });
  // Owned by the controller's object, which lives and dies with the gameplay screen.
  delayTweens_.push_back(engine::tween::DelayedCall(*this, seconds, std::move(action), /*ignoreTimeScale*/ true));
}

void Gameplay::CancelDelays() {
  for (engine::TweenHandle& t : delayTweens_) t.Kill();
  delayTweens_.clear();
}

// ---- HUD counters ------------------------------------------------------------------------------

void Gameplay::KillRedmans(int number) {
  // The streak counts calls, not kills: one call with number 3 adds 3 to redmanKill but 1 to the
  // streak. The first kill shows no banner, as the streak must be above 1.
  ++killStreakNumber;
  killStreakTime = 0.0f;
  if (killStreakNumber > 1 && ExperimentManager::SoundKillStreak1) ShowKillStreak();
  redmanKill += number;
  Tavik::Level* level = Level();
  // With a maximum of 10 and 8 killed, a call with 2 leaves 0: the number is hidden and the tick
  // shown. A kill count beyond the maximum makes this negative, with the same result.
  const int left = (level != nullptr ? level->MaxRedmanNumber : 0) - redmanKill;
  SetText(redKillText, std::to_string(left));
  SetActive(redKillText, left > 0);
  SetActive(redmanKillDoneTick, left <= 0);
  TextEffect(redKillText.get());
}

void Gameplay::ShowKillStreak() {
  const int index = KillStreak::EntryIndex(killStreakNumber, killStreaks.size());
  if (index < 0) return;  // no banner table: nothing to show
  engine::Content* content = engine::Content::Current();
  if (content == nullptr || killStreakTemplate.empty()) return;
  // Without a UI panel the banner is made under the controller's own object.
  engine::GameObject* parent = UIPanel ? UIPanel.get() : &gameObject();
  engine::GameObject* made = content->Instantiate(killStreakTemplate.id, parent);
  if (made == nullptr) {
    engine::Log::Error("Gameplay: the kill-streak banner " + killStreakTemplate.id + " cannot be made");
    return;
  }
  // Handles of banners that are gone are cleared out before the new one is added.
  std::erase_if(banners_, [](const engine::ObjectHandle& h) { return !h; });
  banners_.push_back(engine::MakeHandle(made));
  if (KillStreak* banner = made->GetComponent<KillStreak>()) {
    banner->Show(killStreaks[static_cast<std::size_t>(index)]);
  } else {
    engine::Log::Error("Gameplay: the kill-streak banner " + killStreakTemplate.id + " carries no KillStreak");
    // Without a KillStreak nothing would fill this copy in, so it is removed instead of staying on
    // the screen.
    engine::Destroy(made);
  }
}

std::size_t Gameplay::LiveBannerCount() const {
  // Destroyed banners keep their entry until the next banner is made, so the size of the list
  // would be too high.
  return static_cast<std::size_t>(std::count_if(banners_.begin(), banners_.end(), [](const engine::ObjectHandle& h) { return static_cast<bool>(h); }));
}

void Gameplay::TextEffect(engine::ui::Text* text) {
  // The running punch stops where it stands: its counter keeps the scale it had reached.
  textTween_.Kill();
  textTween_ = {};
  if (text == nullptr) return;
  // The stopped punch may have left the text enlarged. Starting again from 1 keeps quick kills
  // from adding up to a lasting change of size. One tween serves both counters, so an effect on
  // one also ends the effect on the other.
  text->transform().SetLocalScale(glm::vec3(1.0f));
  textTween_ = engine::tween::PunchScale(text->transform(), glm::vec3(1.3f), 0.3f, 10, 1.0f);
  textTween_.SetLink(engine::tween::LinkTo(*text));
}

void Gameplay::EarnCoin(int coin) {
  CoinEarnedAmount = TavikUtils::AddSaturated(CoinEarnedAmount, coin);
  Profile* profile = Profile::Instance();
  // After the credit, gems go straight to the wallet (and still count for the reward screen).
  if (credited_ && profile != nullptr && coin != 0) {
    profile->SetCoinAmount(TavikUtils::AddSaturated(profile->CoinAmount(), coin));
    creditedCoins_ = TavikUtils::AddSaturated(creditedCoins_, coin);
  }
  const int wallet = profile != nullptr ? profile->CoinAmount() : 0;
  // Shows the wallet plus what is still uncredited. Before the credit, a wallet of 500 and 10
  // earned show 510. After a credit of 120 the wallet is 620; 5 more gems raise the wallet, the
  // earned and the credited amounts alike, and the text shows 625 with nothing counted twice.
  SetText(textCoin, std::to_string(TavikUtils::AddSaturated(wallet, static_cast<long long>(CoinEarnedAmount) - creditedCoins_)));
}

void Gameplay::OnCoinAmountChanged(const std::any&) {
  Profile* profile = Profile::Instance();
  if (profile == nullptr) return;
  SetText(textCoin, std::to_string(profile->CoinAmount()));
  engine::ui::Button* shop = shopButton.get();
  // The mark for new goods is the first child of the button's first child; a button without that
  // nesting goes without the mark.
  engine::GameObject* inner = shop != nullptr && shop->gameObject().childCount() > 0 ? shop->gameObject().GetChild(0) : nullptr;
  const bool fresh = profile->NewItemInShop();
  if (inner != nullptr && inner->childCount() > 0) inner->GetChild(0)->SetActive(fresh);
  if (shop != nullptr) {
    if (engine::Animator* anim = shop->gameObject().GetComponent<engine::Animator>()) anim->SetEnabled(fresh);
  }
}

void Gameplay::CollectKey() {
  ++KeyEarnedAmount;
  const int held = Profile::Instance() ? Profile::Instance()->KeyAmount() : 0;
  // The cap of 3 applies to the display here and to the stored amount in CreditEarnings, while
  // KeyEarnedAmount itself keeps counting. With 2 held and 2 earned, three slots are lit.
  ShowKeyAmount(std::clamp(TavikUtils::AddSaturated(held, KeyEarnedAmount), 0, 3));
}

void Gameplay::ShowKeyAmount(int amount) {
  engine::GameObject* group = keyGroup.get();
  if (group == nullptr) return;
  // The first three children are the key slots; child 0 of a slot is its filled mark.
  for (std::size_t i = 0; i < std::min<std::size_t>(3, group->childCount()); ++i) {
    engine::GameObject* slot = group->GetChild(i);
    engine::GameObject* full = slot != nullptr && slot->childCount() > 0 ? slot->GetChild(0) : nullptr;
    // Slots at or above the amount are cleared as well, so the display can go down: 2 lights slots
    // 0 and 1 and clears slot 2.
    if (full != nullptr) full->SetActive(static_cast<int>(i) < amount);
  }
}

void Gameplay::RescueWhiteMan() {
  Tavik::Level* level = Level();
  const int max = level != nullptr ? level->MaxWhiteBabyNumber : 0;
  // The inner max keeps the upper bound from falling below 0, as std::clamp has no defined result
  // when its bounds are reversed. At 5 of 5 a further rescue stays at 5.
  whitemanRescue = std::clamp(whitemanRescue + 1, 0, std::max(0, max));
  SetText(whitemanRescueText, std::to_string(whitemanRescue) + "/" + std::to_string(max));
  TextEffect(whitemanRescueText.get());
}

void Gameplay::FalldownAWhiteMan() {
  Tavik::Level* level = Level();
  const int max = level != nullptr ? level->MaxWhiteBabyNumber : 0;
  // The lower bound keeps a fall at 0 rescued from showing a negative count.
  whitemanRescue = std::clamp(whitemanRescue - 1, 0, std::max(0, max));
  SetText(whitemanRescueText, std::to_string(whitemanRescue) + "/" + std::to_string(max));
}

// Kept apart from whitemanRescue: a fall does not lower this count, and Win compares it with the
// level's maximum for the rescue event.
void Gameplay::AddARescueBaby() { ++RecuseBabyNumber; }

void Gameplay::RefreshWeapon() {
  Tavik::Level* level = Level();
  if (level == nullptr) return;
  // The stored id comes from the save file: a unit falls back to "Default" when it names no weapon.
  for (Baby* baby : level->Babies)
    if (baby != nullptr) baby->RestoreProfileWeapon();
}

void Gameplay::RefreshSkin() {
  Tavik::Level* level = Level();
  if (level == nullptr) return;
  ::FxController* fx = Fx();
  for (Baby* baby : level->Babies) {
    if (baby == nullptr) continue;
    // The skin is changed before the effect is shown, so the effect plays on the new look.
    baby->UpdateSkin();
    if (fx != nullptr) fx->ShowAppearSkinVFX(baby);
  }
}

void Gameplay::EquipEffect() {
  BabyGroup* group = BabyGroup::Instance();
  Baby* leader = group != nullptr ? group->LeaderBaby() : nullptr;
  if (leader == nullptr) return;
  if (engine::GameObject* fx = leader->EquipEffect()) {
    // Switched off first so that an effect still active from an earlier call goes through a fresh
    // activation.
    fx->SetActive(false);
    fx->SetActive(true);
  }
}

void Gameplay::ShowOutlineWall(bool show) {
  if (babyHidenMaterial) babyHidenMaterial->SetFloat("_show", show ? 1.0f : 0.0f);
}

void Gameplay::UsingSkills() {
  DelayRealtime(0.6f, [this] {
    if (Profile* profile = Profile::Instance()) {
      // A copy of the list, so a skill that changes the profile while it runs does not disturb the
      // loop.
      const std::vector<SkillItemType> skills = profile->UsingSkills();
      for (SkillItemType type : skills) {
        // A skillRunner, when set, replaces RunRewardSkill. A type that is refused is logged and
        // the remaining skills still run.
        if (!(skillRunner ? skillRunner(type) : RunRewardSkill(type)))
          engine::Log::Warning("Gameplay: the reward skill " + std::to_string(static_cast<int>(type)) +
                               " has no definition; skipped");
      }
    }
    EquipEffect();
  });
}

void Gameplay::HideReplay() { SetActive(replayButton, false); }

void Gameplay::ShowUI() { SetActive(UIPanel, true); }
void Gameplay::ShowCheatButtons() {
  for (const engine::ObjectHandle& b : cheatButtons) SetActive(b, true);
}
void Gameplay::HideUI() { SetActive(UIPanel, false); }

void Gameplay::SlowMotion(std::function<void()> action) {
  if (MotionSlowed) return;
  // Raised before the action runs, so a call made from inside the action is refused. It stays
  // raised after this method returns.
  MotionSlowed = true;
  if (action) action();
}

// Tells whether a coming hit should finish the field. On a boss field that is the real boss with
// exactly 1 health left. Elsewhere one kill must be missing from the maximum, and the enemy must
// be within reach of the damage or of the number of attackers.
bool Gameplay::IsLastEnemy(engine::GameObject* enemy, int maxdamage) const {
  if (enemy == nullptr) return false;
  Tavik::Level* level = Level();
  Field* field = level != nullptr ? level->Field() : nullptr;
  if (field != nullptr && field->IsBoss()) {
    Boss* boss = enemy->GetComponent<Boss>();
    return boss != nullptr && boss->isBoss && boss->Health() == 1;
  }
  if (level == nullptr || level->MaxRedmanNumber - redmanKill != 1) return false;
  IDamage* damage = enemy->GetComponent<IDamage>();
  if (damage == nullptr) return false;
  const int health = damage->GetHealth();
  if (health > 0 && health <= maxdamage) return true;
  BabyGroup* group = BabyGroup::Instance();
  const int attacking = group != nullptr ? static_cast<int>(group->BabiesAttacking().size()) : 0;
  // Attackers are weighed one for one against health: with 5 health and a maxdamage of 3 the test
  // above fails, but 6 attacking units still make it true.
  return attacking >= health;
}

// ---- Lose popup choice -------------------------------------------------------------------------

int Gameplay::ChooseLosePopup() {
  // This is the number of revives since the last boss win, as Revive adds to it and Win clears it
  // on a boss field. No profile counts as 0.
  const int c = Profile::Instance() ? Profile::Instance()->ReviveChapterCount() : 0;
  return static_cast<int>(ChooseLosePopupFor({Config::ReviveEnabled, Config::ReviveChapterC, Config::ReviveChapterD},
                                             c, AssetManager::FirstChapter()));
}

// The first rule that fits wins, so the order is the priority. In the first chapter with revive
// on, the free popup comes whatever the count. Otherwise reviveChapterC gives the free popup at
// count 0 and LosePopupC from 1 on, and hides reviveChapterD when both are set. With neither
// chapter switch, count 0 gives the free popup only if revive is on.
SceneID Gameplay::ChooseLosePopupFor(const LoseSwitches& s, int reviveChapterCount, bool firstChapter) {
  if (firstChapter && s.reviveEnabled) return SceneID::LosePopupFree;
  if (s.reviveChapterC) return reviveChapterCount <= 0 ? SceneID::LosePopupFree : SceneID::LosePopupC;
  if (s.reviveChapterD) return SceneID::LosePopup4;
  if (reviveChapterCount <= 0 && s.reviveEnabled) return SceneID::LosePopupFree;
  return SceneID::LosePopup;
}

}  // namespace Tavik
