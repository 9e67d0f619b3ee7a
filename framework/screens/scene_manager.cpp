/*
 * Runs screen and popup requests one at a time. The request calls only append to actions_;
 * OnUpdate moves the front one into action_ and StartNext carries it out, using StartLoad and
 * Place when a screen must be shown. A request that animates a screen stays in action_ until the
 * screen reports through OnSceneAnimatedIn or OnSceneAnimatedOut, and later requests wait
 * meanwhile. scenes_ maps scene names to held screens, pooled ones included, while visibleScenes_
 * and visiblePopups_ list the open ones from bottom to top. A popup covered by another stays
 * listed but inactive.
 */
#include "framework/screens/scene_manager.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/sdk/ad_network.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/ui/ui.h"

namespace Tavik {

namespace {
const char* KindName(SceneManager::ActionType t) {
  switch (t) {
    case SceneManager::ActionType::OpenScene: return "OpenScene";
    case SceneManager::ActionType::CloseScene: return "CloseScene";
    case SceneManager::ActionType::CloseScenes: return "CloseScenes";
    case SceneManager::ActionType::PreloadScene: return "PreloadScene";
    case SceneManager::ActionType::ReloadScene: return "ReloadScene";
    case SceneManager::ActionType::ReloadScenes: return "ReloadScenes";
    case SceneManager::ActionType::OpenPopup: return "OpenPopup";
    case SceneManager::ActionType::ClosePopup: return "ClosePopup";
    case SceneManager::ActionType::ClosePopups: return "ClosePopups";
  }
  return "?";
}

std::string NameOf(const SceneBase* screen) { return screen ? screen->gameObject().name() : std::string("(none)"); }
}  // namespace

// --- Requests --------------------------------------------------------------------------------

void SceneManager::OpenScene(SceneID sceneId, std::any data, SceneOpenType openType) {
  // Nothing is opened here, and the id isn't checked until StartLoad, so a bad id shows up in the
  // log only when its turn comes.
  actions_.push_back(std::make_unique<SceneOpenAction>(sceneId, std::move(data), openType));
}
void SceneManager::PreloadScene(SceneID sceneId) {
  actions_.push_back(std::make_unique<SceneAction>(ActionType::PreloadScene, sceneId));
}
// END stands for the topmost full screen; StartNext tests for it.
void SceneManager::CloseScene() { actions_.push_back(std::make_unique<SceneAction>(ActionType::CloseScene, SceneID::END)); }
void SceneManager::CloseScene(SceneID sceneId) {
  actions_.push_back(std::make_unique<SceneAction>(ActionType::CloseScene, sceneId));
}
void SceneManager::CloseScenes() { actions_.push_back(std::make_unique<Action>(ActionType::CloseScenes)); }
void SceneManager::OpenPopup(SceneID sceneId, std::any data) {
  actions_.push_back(std::make_unique<PopupOpenAction>(sceneId, std::move(data)));
}
void SceneManager::ClosePopup() { actions_.push_back(std::make_unique<Action>(ActionType::ClosePopup)); }
void SceneManager::ClosePopups() { actions_.push_back(std::make_unique<Action>(ActionType::ClosePopups)); }
void SceneManager::ReloadScene(SceneID sceneId, std::any data) {
  actions_.push_back(std::make_unique<SceneReloadAction>(sceneId, std::move(data)));
}
void SceneManager::ReloadScenes() { actions_.push_back(std::make_unique<Action>(ActionType::ReloadScenes)); }

// --- State -----------------------------------------------------------------------------------

template <class T>
void SceneManager::Remove(std::vector<engine::ComponentHandle<T>>& list, const SceneBase* screen) {
  std::erase_if(list, [screen](const engine::ComponentHandle<T>& h) { return !h || h.get() == screen; });
}

// Forgets screens whose objects were destroyed elsewhere. StartNext and OnSceneAnimatedOut rely on
// this when they dereference back() of a visible list.
void SceneManager::Prune() {
  std::erase_if(visibleScenes_, [](const auto& h) { return !h; });
  std::erase_if(visiblePopups_, [](const auto& h) { return !h; });
  std::erase_if(scenes_, [](const auto& kv) { return !kv.second; });
}

// Returns a copy, bottom to top and without dead handles, so callers can clear visibleScenes_ and
// still walk the result.
std::vector<Scene*> SceneManager::visibleScenes() const {
  std::vector<Scene*> out;
  for (const auto& h : visibleScenes_)
    if (Scene* s = h.get()) out.push_back(s);
  return out;
}

std::vector<Popup*> SceneManager::visiblePopups() const {
  std::vector<Popup*> out;
  for (const auto& h : visiblePopups_)
    if (Popup* p = h.get()) out.push_back(p);
  return out;
}

// Also finds pooled and covered screens; callers that care test activeSelf(). The result is null
// for a name not held or a screen since destroyed.
SceneBase* SceneManager::FindScreen(const std::string& sceneName) const {
  auto it = scenes_.find(sceneName);
  return it == scenes_.end() ? nullptr : it->second.get();
}

std::size_t SceneManager::heldCount() const {
  std::size_t n = 0;
  for (const auto& kv : scenes_)
    if (kv.second) ++n;
  return n;
}

engine::Transform* SceneManager::sceneNode() const { return sceneNode_ ? &sceneNode_->transform() : nullptr; }
engine::Transform* SceneManager::popupNode() const { return popupNode_ ? &popupNode_->transform() : nullptr; }
engine::Transform* SceneManager::poolNode() const { return poolNode_ ? &poolNode_->transform() : nullptr; }

// --- Creation --------------------------------------------------------------------------------

void SceneManager::OnCreate() {
  Initialized = true;
  engine::World& w = world();
  poolNode_ = engine::MakeHandle(w.CreateObject("pool", &gameObject()));
  sceneNode_ = engine::MakeHandle(w.CreateObject("scenes", &gameObject()));
  popupNode_ = engine::MakeHandle(w.CreateObject("popups", &gameObject()));
  // Put the nodes first: the shields and the splash come after them.
  poolNode_->transform().SetSiblingIndex(0);
  sceneNode_->transform().SetSiblingIndex(1);
  popupNode_->transform().SetSiblingIndex(2);

  if (SceneShield* shield = popupShield.get()) shield->sortOrder = kPopupShieldSortOrder;
  if (LoadingShield* shield = loadingShield.get()) shield->sortOrder = kLoadingSortOrder;
  // With no loadingScreen set, one is taken from the splash object: the Image on its first child,
  // or a new one stretched over it. HideSplash fades that image and switches off its parent, so
  // the image has to sit on a child of the splash.
  if (!loadingScreen) {
    if (engine::GameObject* s = splash.get()) {
      engine::ui::Canvas* canvas = s->GetComponent<engine::ui::Canvas>();
      if (canvas == nullptr) {
        canvas = &s->AddComponent<engine::ui::Canvas>();
        canvas->sortOrder = kSplashSortOrder;
      }
      engine::ui::Image* image = nullptr;
      if (s->childCount() > 0) image = s->GetChild(0)->GetComponent<engine::ui::Image>();
      if (image == nullptr) {
        engine::GameObject* child = w.CreateObject("Image", s);
        child->AddComponent<engine::ui::RectTransform>().Stretch();
        image = &child->AddComponent<engine::ui::Image>();
        image->color = glm::vec4(0.96f, 0.76f, 0.26f, 1.0f);
      }
      loadingScreen = engine::MakeHandle(image);
    }
  }
  PlaceShieldAfterScenes();
  AdoptLoadedScreens();
}

// Searches root by root: a SceneBase on the root itself wins over one below it, and the first root
// that has either ends the search.
SceneBase* SceneManager::FindScreenIn(engine::Scene& scene) {
  for (engine::GameObject* root : scene.roots()) {
    if (root == nullptr || root->destroyed()) continue;
    if (SceneBase* s = root->GetComponent<SceneBase>()) return s;
    if (SceneBase* s = root->GetComponentInChildren<SceneBase>(false)) return s;
  }
  return nullptr;
}

// Keeps the shield directly after the scenes node, and so ahead of the popups node. A shield that
// isn't a direct child of the manager is left where it is, since sibling indexes under another
// parent can't be compared.
void SceneManager::PlaceShieldAfterScenes() {
  SceneShield* shield = popupShield.get();
  if (shield == nullptr || !sceneNode_) return;
  engine::Transform& t = shield->transform();
  if (t.parent() != &gameObject().transform()) return;
  const int scenesAt = sceneNode_->transform().GetSiblingIndex();
  const int shieldAt = t.GetSiblingIndex();
  // With scenes at 1 and the shield at 3, the shield goes to 2 and popups moves to 3. With the
  // shield at 0 and scenes at 1, taking the shield out moves scenes to 0, so 1 is already the
  // place after it.
  t.SetSiblingIndex(shieldAt < scenesAt ? scenesAt : scenesAt + 1);
}

// Takes over screens that are already loaded when the manager is created. They count as shown:
// they are listed and given an id, but neither Init nor AnimateIn is called on them here.
void SceneManager::AdoptLoadedScreens() {
  engine::World& w = world();
  for (engine::Scene* scene : w.loadedScenes()) {
    if (scene == &gameObject().scene()) continue;
    SceneBase* screen = FindScreenIn(*scene);
    if (screen == nullptr) continue;
    screen->SetId(SceneNames::FromName(scene->name()));
    screen->gameObject().SetName(scene->name());
    screen->manager_ = engine::MakeHandle(this);
    scenes_[scene->name()] = engine::MakeHandle(screen);
    if (auto* s = dynamic_cast<Scene*>(screen)) {
      visibleScenes_.push_back(engine::MakeHandle(s));
      screen->gameObject().SetParent(&*sceneNode_, false);
    } else if (auto* p = dynamic_cast<Popup*>(screen)) {
      visiblePopups_.push_back(engine::MakeHandle(p));
      screen->gameObject().SetParent(&*popupNode_, false);
      LiftPopupCanvases(*screen);
    }
    // A Scene or Popup has been moved under its node by now, so unloading takes only what is left
    // of its scene.
    w.UnloadScene(*scene);
    PlaceShieldAfterScenes();
  }
}

// --- The frame -------------------------------------------------------------------------------

void SceneManager::OnUpdate() {
  Prune();
  // The back key belongs to the ad while one covers the screen.
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && !engine::AdNetwork::Get().showing()) {
    SceneBase* top = nullptr;
    if (!visiblePopups_.empty()) top = visiblePopups_.back().get();
    else if (!visibleScenes_.empty()) top = visibleScenes_.back().get();
    // This runs even while a request is in progress. Whatever the handler requests is only queued,
    // and can start below in this same frame if nothing else is running or waiting.
    if (top) engine::Guarded("screen back key", [top] { top->OnBackButtonPressed(); });
  }
  if (!action_ && !actions_.empty()) {
    action_ = std::move(actions_.front());
    actions_.pop_front();
    StartNext();
  }
}

void SceneManager::StartNext() {
  Action* a = action_.get();
  switch (a->type) {
    case ActionType::OpenScene:
    case ActionType::PreloadScene:
      StartLoad(static_cast<SceneAction*>(a)->sceneId);
      return;
    case ActionType::CloseScene: {
      const SceneID id = static_cast<SceneAction*>(a)->sceneId;
      if (id == SceneID::END) {
        if (visibleScenes_.empty()) return EndRequest();
        Scene* top = visibleScenes_.back().get();
        visibleScenes_.pop_back();
        return CallAnimateOut(*top);
      }
      auto* screen = dynamic_cast<Scene*>(FindScreen(SceneNames::GetSceneName(id)));
      if (screen == nullptr) return EndRequest();
      Remove(visibleScenes_, screen);
      return CallAnimateOut(*screen);
    }
    case ActionType::CloseScenes: {
      auto list = visibleScenes();
      // Cleared here because Release doesn't touch the visible lists. These screens go without an
      // exit animation.
      visibleScenes_.clear();
      for (Scene* s : list) Release(*s);
      return EndRequest();
    }
    case ActionType::ReloadScene: {
      auto* reload = static_cast<SceneReloadAction*>(a);
      const std::string name = SceneNames::GetSceneName(reload->sceneId);
      SceneBase* screen = FindScreen(name);
      if (screen == nullptr || !screen->gameObject().activeSelf()) return EndRequest();
      // A screen kept alive is reloaded by a second Init on the same object, with no animation;
      // one that isn't is destroyed and loaded anew.
      if (screen->AliveAfterClose()) {
        CallInit(*screen, reload->data);
        return EndRequest();
      }
      // Remembered so Place can put the new copy at the same depth.
      reload->index = screen->gameObject().siblingIndex();
      Remove(visibleScenes_, screen);
      // Without this, StartLoad could find the old object by name instead of loading the scene
      // again.
      scenes_.erase(name);
      engine::Destroy(screen->gameObject());
      return StartLoad(reload->sceneId);
    }
    case ActionType::ReloadScenes: {
      auto list = visibleScenes();
      visibleScenes_.clear();
      for (Scene* s : list) {
        // Goes to the end of the queue, behind requests already waiting. Additive is needed
        // because Single would release the screens reopened before it. Walking the list from
        // bottom to top keeps their order.
        OpenScene(s->id(), {}, SceneOpenType::Additive);
        Release(*s);
      }
      return EndRequest();
    }
    case ActionType::OpenPopup: {
      const SceneID id = static_cast<PopupOpenAction*>(a)->sceneId;
      SceneBase* held = FindScreen(SceneNames::GetSceneName(id));
      // A popup already on top is left as it is, without a new Init. One covered by another is
      // inactive and passes this test.
      if (held != nullptr && held->gameObject().activeSelf()) return EndRequest();
      if (visiblePopups_.empty()) {
        if (SceneShield* shield = popupShield.get()) shield->Show(0.8f);
        return StartLoad(id);
      }
      // The current top animates out first; OnSceneAnimatedOut then hides it and calls StartLoad
      // for the new one.
      return CallAnimateOut(*visiblePopups_.back().get());
    }
    case ActionType::ClosePopup:
    case ActionType::ClosePopups: {
      if (visiblePopups_.empty()) return EndRequest();
      Popup* top = visiblePopups_.back().get();
      visiblePopups_.pop_back();
      // The shield goes as soon as the last popup starts to leave. With ClosePopups and several
      // popups open, it stays until the top one has left.
      if (visiblePopups_.empty()) {
        if (SceneShield* shield = popupShield.get()) shield->Hide();
      }
      return CallAnimateOut(*top);
    }
  }
}

void SceneManager::StartLoad(SceneID id) {
  const std::string name = SceneNames::GetSceneName(id);
  const ActionType kind = action_ ? action_->type : ActionType::OpenScene;
  if (name == SceneNames::INVALID_SCENE) {
    engine::Log::Error(std::string("SceneManager: ") + KindName(kind) + " of screen id " +
                       std::to_string(static_cast<int>(id)) + " refused: it names no loadable screen");
    return EndRequest();
  }
  // A held but inactive screen, pooled or covered, is used again without loading its scene.
  if (SceneBase* held = FindScreen(name)) {
    if (held->gameObject().activeSelf()) return EndRequest();  // already shown
    held->gameObject().SetActive(true);
    return Place(*held, name);
  }
  engine::World& w = world();
  engine::Scene* loaded = w.LoadSceneAdditive(name);
  if (loaded == nullptr) {
    engine::Log::Error("SceneManager: screen scene '" + name + "' could not be loaded; " + KindName(kind) +
                       " request dropped");
    return EndRequest();
  }
  SceneBase* screen = FindScreenIn(*loaded);
  std::string why;
  // Place downcasts by request kind with static_cast, so a newly loaded screen of the wrong kind
  // is refused here. PreloadScene accepts both kinds.
  if (screen == nullptr) {
    why = "holds no SceneBase";
  } else if ((kind == ActionType::OpenScene || kind == ActionType::ReloadScene) && dynamic_cast<Scene*>(screen) == nullptr) {
    why = "holds a popup, not a full screen";
  } else if (kind == ActionType::OpenPopup && dynamic_cast<Popup*>(screen) == nullptr) {
    why = "holds a full screen, not a popup";
  }
  if (!why.empty()) {
    engine::Log::Error("SceneManager: screen scene '" + name + "' " + why + "; " + KindName(kind) + " request dropped");
    w.UnloadScene(*loaded);
    if (kind == ActionType::OpenPopup && visiblePopups_.empty()) {
      if (SceneShield* shield = popupShield.get()) shield->Hide();
    }
    return EndRequest();
  }
  screen->gameObject().SetName(name);
  scenes_[name] = engine::MakeHandle(screen);
  Place(*screen, name);  // may end the request (a screen that animates in at once)
  // Comes after Place, which has moved the screen out of this scene and under one of the manager's
  // nodes.
  w.UnloadScene(*loaded);
}

// Sets parent, id and list entry before Init, and calls Init before AnimateIn. AnimateIn has to be
// last: it may report at once and end the request, which owns the data passed to Init.
void SceneManager::Place(SceneBase& screen, const std::string& sceneName) {
  Action* a = action_.get();
  if (a == nullptr) return;
  screen.manager_ = engine::MakeHandle(this);
  engine::GameObject& object = screen.gameObject();
  switch (a->type) {
    case ActionType::OpenScene: {
      auto* open = static_cast<SceneOpenAction*>(a);
      if (open->openType == SceneOpenType::Single) {
        auto list = visibleScenes();
        visibleScenes_.clear();
        for (Scene* s : list)
          if (s != &screen) Release(*s);
      }
      object.SetParent(&*sceneNode_, false);
      object.transform().SetAsLastSibling();
      screen.SetId(open->sceneId);
      Remove(visibleScenes_, &screen);
      visibleScenes_.push_back(engine::MakeHandle(static_cast<Scene*>(&screen)));
      CallInit(screen, open->data);
      return CallAnimateIn(screen);
    }
    case ActionType::PreloadScene:
      object.SetParent(&*poolNode_, false);
      // StartLoad activates a held screen before calling here, so preloading one that is already
      // pooled has to switch it off again.
      object.SetActive(false);
      screen.SetId(static_cast<SceneAction*>(a)->sceneId);
      return EndRequest();
    case ActionType::ReloadScene: {
      auto* reload = static_cast<SceneReloadAction*>(a);
      object.SetParent(&*sceneNode_, false);
      screen.SetId(reload->sceneId);
      Remove(visibleScenes_, &screen);
      // The index was taken before the old copy left, and the list may be shorter: index 2 with
      // one other visible screen inserts at 1.
      const int at = std::clamp(reload->index, 0, static_cast<int>(visibleScenes_.size()));
      visibleScenes_.insert(visibleScenes_.begin() + at, engine::MakeHandle(static_cast<Scene*>(&screen)));
      if (reload->index >= 0) object.transform().SetSiblingIndex(reload->index);
      CallInit(screen, reload->data);
      return CallAnimateIn(screen);
    }
    case ActionType::OpenPopup: {
      auto* open = static_cast<PopupOpenAction*>(a);
      object.SetParent(&*popupNode_, false);
      object.transform().SetAsLastSibling();
      screen.SetId(open->sceneId);
      // A popup hidden behind another is moved to the top, never listed twice.
      Remove(visiblePopups_, &screen);
      visiblePopups_.push_back(engine::MakeHandle(static_cast<Popup*>(&screen)));
      LiftPopupCanvases(screen);
      CallInit(screen, open->data);
      return CallAnimateIn(screen);
    }
    default:
      return;
  }
}

// Pools or destroys a screen according to aliveAfterClose. A pooled one stays in scenes_, so the
// next open finds it without loading. The visible lists aren't touched; callers take the screen
// off them first.
void SceneManager::Release(SceneBase& screen) {
  if (screen.AliveAfterClose()) {
    screen.gameObject().SetActive(false);
    screen.gameObject().SetParent(&*poolNode_, false);
    return;
  }
  for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
    if (it->second.get() == &screen) {
      scenes_.erase(it);
      break;
    }
  }
  engine::Destroy(screen.gameObject());
}

// Raises a popup's root canvases to at least kPopupSortOrder: lower orders are replaced, higher
// ones kept. Nested canvases are left alone, and a second call on the same popup changes nothing.
void SceneManager::LiftPopupCanvases(SceneBase& screen) {
  for (engine::ui::Canvas* c : screen.gameObject().GetComponentsInChildren<engine::ui::Canvas>(true)) {
    if (!c->isRootCanvas() || c->sortOrder >= kPopupSortOrder) continue;
    c->sortOrder = kPopupSortOrder;
    if (c->enabled()) {  // re-register its drawer at the new order
      c->SetEnabled(false);
      c->SetEnabled(true);
    }
  }
}

void SceneManager::CallInit(SceneBase& screen, const std::any& data) {
  engine::Guarded("screen Init", [&] { screen.Init(data); });
}

// Records who should report, then starts the animation. If AnimateIn fails, the report is made on
// the screen's behalf so the queue doesn't stall. The comparison with before covers a screen that
// reported and then failed: its request has already ended and must not be reported again.
void SceneManager::CallAnimateIn(SceneBase& screen) {
  asked_ = engine::MakeHandle(&screen);
  const Action* before = action_.get();
  if (!engine::Guarded("screen AnimateIn", [&] { screen.AnimateIn(); }) && action_.get() == before && before) {
    engine::Log::Error("SceneManager: '" + NameOf(&screen) + "' failed to animate in; taken as shown");
    OnSceneAnimatedIn(&screen);
  }
}

void SceneManager::CallAnimateOut(SceneBase& screen) {
  asked_ = engine::MakeHandle(&screen);
  const Action* before = action_.get();
  if (!engine::Guarded("screen AnimateOut", [&] { screen.AnimateOut(); }) && action_.get() == before && before) {
    engine::Log::Error("SceneManager: '" + NameOf(&screen) + "' failed to animate out; taken as hidden");
    OnSceneAnimatedOut(&screen);
  }
}

// --- Reports ---------------------------------------------------------------------------------

void SceneManager::OnSceneAnimatedIn(SceneBase* scene) {
  if (!action_) return;
  // A report from another screen is logged but still ends the request.
  if (asked_.get() != scene) {
    engine::Log::Warning("SceneManager: animated-in report from '" + NameOf(scene) + "' while '" +
                         NameOf(asked_.get()) + "' was asked to animate");
  }
  EndRequest();
}

// Carries on the requests that begin with an exit animation; what follows depends on the request
// kind. The reporting screen, not asked_, is the one released or hidden.
void SceneManager::OnSceneAnimatedOut(SceneBase* scene) {
  if (!action_) return;
  if (asked_.get() != scene) {
    engine::Log::Warning("SceneManager: animated-out report from '" + NameOf(scene) + "' while '" +
                         NameOf(asked_.get()) + "' was asked to animate");
  }
  switch (action_->type) {
    case ActionType::CloseScene:
      if (scene) Release(*scene);
      return EndRequest();
    case ActionType::OpenPopup:
      // The covered popup stays in visiblePopups_ and keeps its place, so closing the new one
      // brings it back.
      if (scene) scene->gameObject().SetActive(false);
      return StartLoad(static_cast<PopupOpenAction*>(action_.get())->sceneId);
    case ActionType::ClosePopup: {
      if (scene) Release(*scene);
      Prune();
      if (!visiblePopups_.empty()) {
        Popup* below = visiblePopups_.back().get();
        below->gameObject().SetActive(true);
        // The request stays open until the popup below reports in. That popup gets AnimateIn but
        // no new Init.
        return CallAnimateIn(*below);
      }
      return EndRequest();
    }
    case ActionType::ClosePopups: {
      if (scene) Release(*scene);
      // The top popup was taken off the list in StartNext; the rest are released without
      // animation.
      auto rest = visiblePopups();
      visiblePopups_.clear();
      for (Popup* p : rest) Release(*p);
      if (SceneShield* shield = popupShield.get()) shield->Hide();
      return EndRequest();
    }
    default:
      return;
  }
}

// --- Loading shield and splash --------------------------------------------------------------

void SceneManager::ShowLoading(bool loadingAnimationEnabled, float opacity, std::function<void()> onComplete) {
  if (LoadingShield* shield = loadingShield.get()) shield->Show(loadingAnimationEnabled, opacity, std::move(onComplete));
  else if (onComplete) onComplete();
}

void SceneManager::HideLoading() {
  if (LoadingShield* shield = loadingShield.get()) shield->Hide();
}

void SceneManager::HideSplash() {
  engine::ui::Image* image = loadingScreen.get();
  if (image == nullptr) return;
  engine::GameObject* parent = image->gameObject().parent();
  // Nothing to do once the splash is off, so calling again after the fade has no effect. A call
  // during the fade restarts it from the current alpha.
  if (parent == nullptr || !parent->activeInHierarchy()) return;
  splashTween_.Kill();
  splashTween_ = engine::tween::ToAlpha([image] { return image->color; }, [image](const glm::vec4& c) { image->color = c; },
                                        0.0f, 0.2f)
                     .SetTarget(image)
                     .SetLink(engine::tween::LinkTo(image->gameObject()));
  // The parent is what gets switched off. It is held by handle because it may be gone by the time
  // the fade ends.
  engine::ObjectHandle splashObject = engine::MakeHandle(parent);
  splashTween_.OnComplete([splashObject] {
    if (engine::GameObject* o = splashObject.get()) o->SetActive(false);
  });
}

}  // namespace Tavik
