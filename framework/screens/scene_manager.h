#pragma once
// SceneManager: the only code that loads, shows, hides, pools, reloads and destroys screens.
//
//   auto* sm = Tavik::SceneManager::Instance();
//   sm->OpenScene(Tavik::SceneID::Reward, RewardPopup::Data{...}, Tavik::SceneOpenType::Additive);
//   sm->OpenPopup(Tavik::SceneID::LosePopup);
//   sm->ClosePopup();
//   // in a screen: void AnimateIn() override { ...tween...OnComplete([this]{ Manager()->OnSceneAnimatedIn(this); }); }
//
// Requests (OpenScene, PreloadScene, CloseScene, CloseScenes, OpenPopup, ClosePopup,
// ClosePopups, ReloadScene, ReloadScenes) only enqueue. Each frame (the manager's per-frame step)
// the back key goes to the top popup, else the top full screen (also while a request is in
// flight); then, when no request is in flight, the oldest queued request starts. So at most one
// request starts per frame. A request that shows or hides a screen ends when that screen reports
// (OnSceneAnimatedIn / OnSceneAnimatedOut); one with nothing to show ends at once.
//
// Screens are engine scenes named after their SceneID (SceneNames), loaded through the world's
// scene loader (platform/data). The screen's object (the one carrying the SceneBase: the first
// root that carries one, or has one among its active descendants) is named after the scene,
// moved under the manager's "scenes", "popups" or "pool" node, and the emptied engine scene is
// unloaded. Screens with aliveAfterClose are pooled when closed (inactive under "pool"), others
// destroyed. When the manager is created it adopts the screens already loaded (no Init, no
// AnimateIn).
//
// Popups: the first popup shows the popup shield at 0.8; a newer popup first animates the top
// one out and hides it; closing the top popup releases it and shows and animates in the one
// below; the shield hides when the last popup leaves.
//
// Safety (beyond the plain protocol):
// - Screens are held by generation-checked handles; a screen destroyed behind the manager's back
//   drops out of its lists instead of being touched.
// - Re-opening a popup that is hidden behind another moves it to the top instead of listing it
//   twice.
// - A requested screen scene that fails to load, holds no SceneBase, or holds the wrong kind
//   (a Popup for OpenScene, a Scene for OpenPopup) is refused with an error naming the scene; the
//   scene is unloaded and the request ends. Ids without a loadable name (GameManager, END) are
//   refused the same way.
// - A report from a screen other than the one the manager last asked to animate is logged as a
//   warning; OnSceneAnimatedIn still ends the request in flight.
// - An exception from a screen's Init is logged and the screen still animates in; an exception
//   from its AnimateIn / AnimateOut is logged and counts as its report, so the queue goes on.
//
// Layering: full screens draw below the popup shield (sort order kPopupShieldSortOrder); the
// manager lifts the root canvases of a popup it places to at least kPopupSortOrder; the loading
// shield (kLoadingSortOrder) and the splash (kSplashSortOrder) draw above everything.
//
// Main thread only.
#include <any>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/singleton.h"
#include "framework/screens/scene_base.h"
#include "framework/screens/scene_id.h"
#include "framework/screens/scene_shield.h"
#include "platform/core/handle.h"
#include "platform/core/process_reset.h"
#include "platform/tween/tween.h"

namespace engine {
class Scene;
class Transform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Tavik {

class SceneManager : public Singleton<SceneManager> {
 public:
  static constexpr int kPopupShieldSortOrder = 100;
  static constexpr int kPopupSortOrder = 110;
  static constexpr int kLoadingSortOrder = 1000;
  static constexpr int kSplashSortOrder = 1100;

  enum class ActionType {
    OpenScene = 0,
    CloseScene = 1,
    CloseScenes = 2,
    PreloadScene = 3,
    ReloadScene = 4,
    ReloadScenes = 5,
    OpenPopup = 6,
    ClosePopup = 7,
    ClosePopups = 8,
  };
  struct Action {
    ActionType type = ActionType::OpenScene;
    explicit Action(ActionType t) : type(t) {}
    virtual ~Action() = default;
  };
  struct SceneAction : Action {
    SceneID sceneId = SceneID::END;
    SceneAction(ActionType t, SceneID id) : Action(t), sceneId(id) {}
  };
  struct SceneOpenAction : SceneAction {
    SceneOpenType openType = SceneOpenType::Additive;
    std::any data;
    SceneOpenAction(SceneID id, std::any d, SceneOpenType open)
        : SceneAction(ActionType::OpenScene, id), openType(open), data(std::move(d)) {}
  };
  struct SceneReloadAction : SceneAction {
    std::any data;
    int index = -1;
    SceneReloadAction(SceneID id, std::any d) : SceneAction(ActionType::ReloadScene, id), data(std::move(d)) {}
  };
  struct PopupOpenAction : Action {
    SceneID sceneId = SceneID::END;
    std::any data;
    PopupOpenAction(SceneID id, std::any d) : Action(ActionType::OpenPopup), sceneId(id), data(std::move(d)) {}
  };

  // Set when a manager is created (nothing reads it).
  static inline bool Initialized = false;
  static inline const engine::ProcessReset resetInitialized_{[] { Initialized = false; }};

  // --- Content data ---
  // The splash object; its image (made when missing) is `loadingScreen`.
  engine::ObjectHandle splash;
  engine::ComponentHandle<engine::ui::Image> loadingScreen;
  engine::ComponentHandle<SceneShield> popupShield;
  engine::ComponentHandle<LoadingShield> loadingShield;

  template <class V>
  void Describe(V& v) {
    v("splash", splash);
    v("popupShield", popupShield);
    v("loadingShield", loadingShield);
  }

  // --- Requests (enqueue only) ---
  void OpenScene(SceneID sceneId, std::any data = {}, SceneOpenType openType = SceneOpenType::Additive);
  void PreloadScene(SceneID sceneId);
  void CloseScene();  // the top full screen
  void CloseScene(SceneID sceneId);
  void CloseScenes();
  void OpenPopup(SceneID sceneId, std::any data = {});
  void ClosePopup();
  void ClosePopups();
  void ReloadScene(SceneID sceneId, std::any data = {});
  void ReloadScenes();

  // --- At once ---
  void ShowLoading(bool loadingAnimationEnabled, float opacity, std::function<void()> onComplete = {});
  void HideLoading();
  void HideSplash();
  void OnSceneAnimatedIn(SceneBase* scene);
  void OnSceneAnimatedOut(SceneBase* scene);

  // --- State (for screens, tools and tests) ---
  const Action* action() const { return action_.get(); }
  std::size_t queuedCount() const { return actions_.size(); }
  std::vector<Scene*> visibleScenes() const;
  std::vector<Popup*> visiblePopups() const;
  // A held screen by engine scene name (visible, hidden or pooled), or nullptr.
  SceneBase* FindScreen(const std::string& sceneName) const;
  std::size_t heldCount() const;
  engine::Transform* sceneNode() const;
  engine::Transform* popupNode() const;
  engine::Transform* poolNode() const;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void StartNext();
  void EndRequest() { action_.reset(); }
  void StartLoad(SceneID id);
  void Place(SceneBase& screen, const std::string& sceneName);
  void Release(SceneBase& screen);
  void AdoptLoadedScreens();
  void PlaceShieldAfterScenes();
  void CallInit(SceneBase& screen, const std::any& data);
  void CallAnimateIn(SceneBase& screen);
  void CallAnimateOut(SceneBase& screen);
  void LiftPopupCanvases(SceneBase& screen);
  static SceneBase* FindScreenIn(engine::Scene& scene);
  void Prune();
  template <class T>
  void Remove(std::vector<engine::ComponentHandle<T>>& list, const SceneBase* screen);

  engine::ObjectHandle sceneNode_, popupNode_, poolNode_;
  std::unique_ptr<Action> action_;
  std::deque<std::unique_ptr<Action>> actions_;
  std::vector<engine::ComponentHandle<Scene>> visibleScenes_;
  std::vector<engine::ComponentHandle<Popup>> visiblePopups_;
  std::map<std::string, engine::ComponentHandle<SceneBase>, std::less<>> scenes_;
  engine::ComponentHandle<SceneBase> asked_;  // the screen last asked to animate
  engine::TweenHandle splashTween_;
};

}  // namespace Tavik
