/*
 * Plays the overlay's opening or its win animation, chosen by the static show flag at the moment
 * the component is enabled. Both modes first run DotDisplay, which turns the profile level into
 * dot marks and boss sprites, and then copy the current boss's sprite to the images in
 * bossAvatarsShow. The opening mode hands over to a coroutine that reveals the HUD details, while
 * the win mode runs a chain of tweens. Widgets are reached through handles that are looked up
 * again after a delay, so a missing one skips its step.
 */
#include "level/control/home.h"

#include <map>

#include "framework/assets/asset_manager.h"
#include "framework/audio/sound_manager.h"
#include "framework/config/profile_hooks.h"
#include "framework/screens/scene_manager.h"
#include "level/control/gameplay.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/render/screen.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui.h"

namespace Tavik {

namespace {

// Boss avatars by resource id, made once per game (the content may differ in the next).
std::map<std::string, std::shared_ptr<engine::ui::Sprite>>& AvatarCache() {
  // Built on first use, so the reset object below and early callers reach a constructed map.
  static std::map<std::string, std::shared_ptr<engine::ui::Sprite>> cache;
  return cache;
}
const engine::ProcessReset resetAvatars{[] { AvatarCache().clear(); }};

// The celebration: the avatar group jumps and sways for two seconds.
constexpr const char* kCelebrationController = R"({"name": "BossComplete",
  "states": [{"name": "Celebrate", "clip": "boss_complete", "length": 2.0, "loop": false, "pose": "victory"}]})";
// A dot's pop when the win effect reaches it.
constexpr const char* kDotController = R"({"name": "Dot",
  "states": [{"name": "Pop", "clip": "dot_pop", "length": 0.6, "loop": false, "pose": "jump"}]})";

// Gives null when the text does not parse; the error is logged and BuildLayout carries on with
// that null.
std::shared_ptr<const engine::AnimatorController> Controller(const char* text) {
  std::string error;
  auto c = engine::AnimatorController::FromJsonText(text, &error);
  if (!c) engine::Log::Error("Home: animator controller: " + error);
  return c;
}

// Accepts a null object or an absent child, so callers can pass an unresolved dot without checking
// it.
void SetChildActive(engine::GameObject* o, std::size_t index, bool active) {
  if (o == nullptr) return;
  if (engine::GameObject* child = o->GetChild(index)) child->SetActive(active);
}

// Both anchors get the same point, so the rect keeps its given size instead of stretching with the
// parent.
engine::GameObject* UiObject(engine::World& world, const char* name, engine::GameObject* parent, glm::vec2 anchor,
                             glm::vec2 size, glm::vec2 position) {
  engine::GameObject* o = world.CreateObject(name, parent);
  auto& rt = o->AddComponent<engine::ui::RectTransform>();
  rt.SetAnchors(anchor, anchor);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
  return o;
}

// An empty icon name leaves the sprite unset, which is how the backdrop shows only its colour.
engine::ui::Image& AddImage(engine::GameObject& o, const std::string& icon, glm::vec4 colour = glm::vec4(1.0f)) {
  auto& image = o.AddComponent<engine::ui::Image>();
  if (!icon.empty()) image.SetSprite(engine::ui::SpriteLibrary::Get(icon));
  image.color = colour;
  image.raycastTarget = false;  // the overlay has no controls: taps go to TapToPlay
  return image;
}

}  // namespace

// ---- Chapter arithmetic ----------------------------------------------------------------------

int Home::ChapterIndex(int level) {
  // Each branch subtracts the first level of its own range: level 3 gives 2, level 6 gives 0,
  // level 12 gives 6 and level 13 starts again at 0.
  const int p = ChapterLength(level);
  return level < 6 ? (level - 1) % p : (level - 6) % p;
}

int Home::WinTargetDot(int level) {
  // Level 5 has index 4, but DotTable hides dot 4 in a five-level chapter, so the effect moves to
  // the boss dot. Level 12 needs no special case because its index is already 6.
  const int c = ChapterIndex(level);
  return (level == 5 && c == 4) ? kDotCount - 1 : c;
}

std::vector<Home::DotState> Home::DotTable(int level, int dotCount) {
  // A negative count becomes an empty table, and the loop and the back() call below are then
  // skipped.
  std::vector<DotState> dots(static_cast<std::size_t>(std::max(dotCount, 0)));
  const int p = ChapterLength(level);
  int c = ChapterIndex(level);
  // The boss position (6) is the last dot, whatever the layout's length.
  if (c >= kDotCount - 1 && dotCount > 0) c = dotCount - 1;
  for (int i = 0; i < dotCount; ++i) {
    DotState& d = dots[static_cast<std::size_t>(i)];
    d.current = i == c;
    d.passed = i < c;
    // Step i decides whether the dot before it is shown, so the last dot is not written and keeps
    // its default of true. With length 5 and seven dots, dots 0 to 3 are shown and 4 and 5 are
    // hidden.
    if (i >= 1) dots[static_cast<std::size_t>(i - 1)].shown = i < p;
  }
  // Only level 5 passes this test: p is 5 or 7, and level 7 is the second of its chapter, not the
  // end. Dot 4 holds the current mark but is hidden, so the boss dot has to carry it too.
  if (level == p && level != 7 && dotCount > 0) dots.back() = {dots.back().shown, false, true};
  return dots;
}

// ---- Operations -------------------------------------------------------------------------------

void Home::SetDotHightLight(engine::GameObject* dot, bool active, bool pass) {
  // The first flag drives child 2 and the second drives child 1, so swapping the arguments would
  // exchange the current and passed marks.
  SetChildActive(dot, 1, pass);
  SetChildActive(dot, 2, active);
}

// Looks in the cache, then tries the id as packaged text to rasterise, and only if that cannot be
// loaded uses an icon name. Text that loads but fails to rasterise gives null without trying the
// icon name.
std::shared_ptr<engine::ui::Sprite> Home::AvatarSprite(const std::optional<engine::ResourceRef>& avatar) {
  if (!avatar || avatar->empty()) return nullptr;
  auto& cache = AvatarCache();
  if (auto it = cache.find(avatar->id); it != cache.end()) return it->second;
  std::shared_ptr<engine::ui::Sprite> sprite;
  std::string text;
  if (engine::Content* content = engine::Content::Current(); content != nullptr && content->LoadText(avatar->id, text)) {
    std::string error;
    sprite = engine::ui::RasteriseIcon(text, 128, &error);
    if (!sprite) engine::Log::Error("Home: boss avatar '" + avatar->id + "': " + error);
  } else {
    // Not a packaged resource: a SpriteLibrary icon named like the id's last part.
    const std::size_t slash = avatar->id.find_last_of('/');
    // An id such as "a/b/ogre" gives "ogre"; an id without a slash is used whole.
    const std::string name = slash == std::string::npos ? avatar->id : avatar->id.substr(slash + 1);
    if (engine::ui::SpriteLibrary::IsValidName(name)) sprite = engine::ui::SpriteLibrary::Get(name);
    else engine::Log::Error("Home: boss avatar '" + avatar->id + "' names no icon");
  }
  // Only successes are stored, so a failed id is tried again on the next call.
  if (sprite) cache[avatar->id] = sprite;
  return sprite;
}

engine::GameObject* Home::Dot(int index) const {
  if (index < 0 || index >= static_cast<int>(listStep.size())) return nullptr;
  return listStep[static_cast<std::size_t>(index)].get();
}

// A set playSfx hook replaces the sound manager entirely; with neither present the request is
// dropped silently.
void Home::PlaySfx(const std::string& key) {
  if (playSfx) {
    playSfx(key, 1.0f);
    return;
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(key, 1.0f);
}

// ---- Lifecycle --------------------------------------------------------------------------------

void Home::OnCreate() {
  if (listStep.empty()) BuildLayout();
}

void Home::OnEnable() {
  if (show) {
    OnShownForPlay.Raise();
    PreLevelDisplay();
  } else {
    show = true;  // one-shot: the next opening is for play
    WinLevelEffect();
  }
}

// Clears the marks before applying the table, so nothing from an earlier opening of the pooled
// overlay remains.
void Home::DotDisplay() {
  const int level = ProfileLevel();
  engine::GameObject* panel = progress.get();
  if (panel != nullptr) panel->SetActive(false);
  for (const auto& dot : listStep) {
    SetChildActive(dot.get(), 1, false);
    SetChildActive(dot.get(), 2, false);
  }
  if (panel != nullptr && level > 1) panel->SetActive(true);

  const int count = static_cast<int>(listStep.size());
  if (count < kDotCount) engine::Log::Warning("Home: the layout has " + std::to_string(count) + " dots, not 7");
  const std::vector<DotState> table = DotTable(level, count);
  for (int i = 0; i < count; ++i) {
    engine::GameObject* dot = Dot(i);
    const DotState& d = table[static_cast<std::size_t>(i)];
    SetDotHightLight(dot, d.current, d.passed);
    if (i + 1 < count && dot != nullptr) dot->SetActive(d.shown);
  }

  // Without an asset manager both sprites become null, which also removes the skulls set by
  // BuildLayout.
  AssetManager* assets = AssetManager::Instance();
  if (engine::ui::Image* image = currentBoss.get())
    image->SetSprite(assets ? AvatarSprite(assets->GetBossAvatar()) : nullptr);
  if (engine::ui::Image* image = nextBoss.get())
    image->SetSprite(assets ? AvatarSprite(assets->GetNewBossAvatar()) : nullptr);
}

void Home::PreLevelDisplay() {
  DotDisplay();
  const int level = ProfileLevel();
  // The replay flag has to be read before the next line clears it. A replay of level 13 therefore
  // skips the celebration, but the skip covers this opening only.
  celebrated_ = NewChapterBegins(level) && !Gameplay::ReplayClicked;
  Gameplay::ReplayClicked = false;

  // Read before the celebration changes currentBoss, so the boss dot shows the new chapter's boss
  // while the left avatar shows the defeated one.
  const std::shared_ptr<engine::ui::Sprite> current = currentBoss ? currentBoss->sprite() : nullptr;
  for (const auto& image : bossAvatarsShow)
    if (image) image->SetSprite(current);

  float wait = kPlainWait;
  if (celebrated_) {
    PlaySfx("boss complete");
    engine::tween::DelayedCall(*this, kNewBossSoundDelay, [this] { PlaySfx("new_boss"); }, /*ignoreTimeScale*/ true);
    wait = 0.0f;
    if (engine::Animator* animator = bossAvatarAnimator.get()) {
      animator->gameObject().SetActive(true);
      animator->SetEnabled(true);
      animator->Play("Celebrate");
      // The length is looked up by clip name, so bossAvatarAnimation has to match the controller's
      // clip; the built-in one gives 2.0 s. Without an animator the wait stays 0.
      wait = std::max(animator->GetClipLength(bossAvatarAnimation), 0.0f);
    }
    // Overrides the sprites DotDisplay has just set, so it has to come after that call.
    AssetManager* assets = AssetManager::Instance();
    if (engine::ui::Image* image = currentBoss.get())
      image->SetSprite(assets ? AvatarSprite(assets->GetOldBoss()) : nullptr);
    if (engine::ui::Image* image = nextBoss.get())
      image->SetSprite(assets ? AvatarSprite(assets->GetBossAvatar()) : nullptr);
  }
  lastWait_ = wait;
  // Stops a sequence still waiting from an earlier opening; two of them would each call
  // ShowUIDetail and start a slide.
  engine::StopSequence(*this, "IE_ShowProgress");
  engine::StartSequence(*this, IE_ShowProgress(wait), "IE_ShowProgress");
}

engine::Coroutine Home::IE_ShowProgress(float time) {
  co_await engine::Seconds{time};
  if (Gameplay* gameplay = Gameplay::Instance()) gameplay->ShowUIDetail();
  // Looked up after the wait, because the objects may be destroyed while the coroutine is
  // suspended.
  engine::GameObject* panel = progress.get();
  engine::GameObject* target = progressTarget.get();
  if (panel != nullptr && target != nullptr)
    engine::tween::Move(panel->transform(), target->transform().position(), kSlideSeconds).SetEase(engine::Ease::OutQuad);
}

// At normal time scale the rise, hold and return take 0.7 + 1.5 + 0.2 = 2.4 s, which fits into the
// 3 s StarController waits before calling Win.
void Home::WinLevelEffect() {
  DotDisplay();
  Gameplay::ReplayClicked = false;
  celebrated_ = false;
  const std::shared_ptr<engine::ui::Sprite> current = currentBoss ? currentBoss->sprite() : nullptr;
  for (const auto& image : bossAvatarsShow)
    if (image) image->SetSprite(current);

  const int level = ProfileLevel();
  int t = WinTargetDot(level);
  // In a five-dot layout target 6 becomes 4. An empty layout gives -1, which Dot turns into null.
  if (t == kDotCount - 1) t = static_cast<int>(listStep.size()) - 1;  // the boss dot is the last one
  engine::GameObject* dot = Dot(t);
  SetChildActive(dot, 2, false);

  engine::GameObject* panel = progress.get();
  engine::GameObject* target = progressTarget.get();
  if (panel == nullptr || target == nullptr) return;
  engine::Transform& pt = panel->transform();
  const float restY = target->transform().position().y;
  // The panel may still be above the screen, where BuildLayout puts it, so it is placed at rest
  // directly before it rises.
  pt.SetPosition(target->transform().position());
  engine::tween::MoveY(pt, restY + static_cast<float>(engine::Screen::height() / 4), kRiseSeconds)
      .SetEase(engine::Ease::OutQuad);
  // The callbacks run up to 2.2 s later, so they hold handles and check them instead of keeping
  // raw pointers.
  engine::ObjectHandle dotHandle = engine::MakeHandle(dot);
  engine::ObjectHandle panelHandle = engine::MakeHandle(panel);
  // Runs alongside the rise with the same duration, so its completion marks the end of both and
  // starts the pop and the hold.
  engine::tween::Scale(pt, kRiseScale, kRiseSeconds)
      .SetEase(engine::Ease::OutQuad)
      .OnComplete([this, dotHandle, panelHandle, restY] {
        if (engine::GameObject* d = dotHandle.get()) {
          if (auto* animator = d->GetComponent<engine::Animator>()) {
            // BuildLayout leaves the dot animators disabled, so this one is enabled before it
            // plays.
            animator->SetEnabled(true);
            animator->Play("Pop");
          }
        }
        engine::tween::DelayedCall(
            *this, kHoldSeconds,
            [panelHandle, restY] {
              engine::GameObject* p = panelHandle.get();
              if (p == nullptr) return;
              engine::tween::MoveY(p->transform(), restY, kReturnSeconds).SetEase(engine::Ease::InBack);
              engine::tween::Scale(p->transform(), 1.0f, kReturnSeconds).SetEase(engine::Ease::InBack);
            },
            /*ignoreTimeScale*/ true);
      });
}

// ---- Layout -----------------------------------------------------------------------------------

void Home::BuildLayout() {
  engine::World& w = world();
  engine::GameObject* canvasObject = w.CreateObject("Canvas", &gameObject());
  canvasObject->AddComponent<engine::ui::Canvas>();
  canvasObject->AddComponent<engine::ui::RectTransform>().Stretch();

  const glm::vec2 top{0.5f, 1.0f};
  // The panel waits above the screen and slides down to its target.
  engine::GameObject* target = UiObject(w, "ProgressTarget", canvasObject, top, {660, 260}, {0, -230});
  engine::GameObject* panel = UiObject(w, "Progress", canvasObject, top, {660, 260}, {0, 200});
  progressTarget = engine::MakeHandle(target);
  progress = engine::MakeHandle(panel);
  AddImage(*UiObject(w, "Backdrop", panel, {0.5f, 0.5f}, {660, 250}, {0, 0}), "", {0.12f, 0.14f, 0.22f, 0.85f});

  // Seven dots: child 0 the base ring, child 1 the passed mark, child 2 the current mark.
  const auto controller = Controller(kDotController);
  for (int i = 0; i < kDotCount; ++i) {
    const bool boss = i == kDotCount - 1;
    // Centres the row on the panel: dot 0 lies at -240, dot 3 at 0 and the boss dot at 240.
    const float x = -240.0f + 80.0f * static_cast<float>(i);
    engine::GameObject* dot = UiObject(w, boss ? "BossDot" : "Dot", panel, {0.5f, 0.5f}, {72, 72}, {x, 40});
    dot->SetName("Dot" + std::to_string(i));
    // The three children have to be created in this order, because the marks are addressed by
    // child index.
    engine::GameObject* base = UiObject(w, "Base", dot, {0.5f, 0.5f}, boss ? glm::vec2{70, 70} : glm::vec2{44, 44}, {0, 0});
    engine::ui::Image& baseImage = AddImage(*base, boss ? "skull" : "dot", boss ? glm::vec4(1.0f) : glm::vec4(0.55f, 0.58f, 0.66f, 1.0f));
    AddImage(*UiObject(w, "Passed", dot, {0.5f, 0.5f}, {44, 44}, {0, 0}), "dot_passed");
    AddImage(*UiObject(w, "Current", dot, {0.5f, 0.5f}, {64, 64}, {0, 0}), "dot_current");
    // Only the boss dot's base image joins the list, so its skull gives way to the current boss at
    // the first display.
    if (boss) bossAvatarsShow.push_back(engine::MakeHandle(&baseImage));
    auto& animator = dot->AddComponent<engine::Animator>();
    animator.SetController(controller);
    // The pose drives the base alone; the two marks are its siblings and do not move with it.
    animator.SetPoseTarget(&base->transform());
    animator.SetEnabled(false);
    listStep.push_back(engine::MakeHandle(dot));
  }

  // The avatars: the current chapter's boss on the left, the next one on the right.
  engine::GameObject* avatars = UiObject(w, "BossAvatars", panel, {0.5f, 0.5f}, {600, 120}, {0, -60});
  engine::GameObject* currentObject = UiObject(w, "CurrentBoss", avatars, {0.5f, 0.5f}, {110, 110}, {-230, 0});
  currentBoss = engine::MakeHandle(&AddImage(*currentObject, "skull"));
  engine::GameObject* nextObject = UiObject(w, "NextBoss", avatars, {0.5f, 0.5f}, {90, 90}, {230, 0});
  nextBoss = engine::MakeHandle(&AddImage(*nextObject, "skull", {0.8f, 0.8f, 0.8f, 1.0f}));
  auto& celebration = currentObject->AddComponent<engine::Animator>();
  celebration.SetController(Controller(kCelebrationController));
  celebration.SetPoseTarget(&currentObject->transform());
  celebration.SetEnabled(false);
  bossAvatarAnimator = engine::MakeHandle(&celebration);

  // The settings button, on the left below the panel (clear of the corners): a control, so a tap
  // on it opens the settings popup and does not start the level.
  engine::GameObject* settings = UiObject(w, "Settings", canvasObject, {0.0f, 1.0f}, {96, 96}, {80, -440});
  // AddImage turns raycasts off, so they are turned on again here; otherwise the button would get
  // no taps.
  AddImage(*settings, "settings").raycastTarget = true;
  settings->AddComponent<engine::ui::Button>().onClick.AddListener([] {
    if (SceneManager* screens = SceneManager::Instance()) screens->OpenPopup(SceneID::Settings);
  });
  settingsButton = engine::MakeHandle(settings->GetComponent<engine::ui::Button>());
}

}  // namespace Tavik
