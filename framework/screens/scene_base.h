#pragma once
// Screen base classes: SceneBase, Scene (a full screen) and Popup.
//
// Every screen scene holds its content under ONE object carrying a SceneBase (a root of the
// scene, or under one). The screen protocol:
//   - Init(data) receives the request's data unchanged (empty std::any when none); the base does
//     nothing.
//   - AnimateIn() must end, at once or later, with SceneManager::OnSceneAnimatedIn(this) (the
//     base does that at once); AnimateOut() with OnSceneAnimatedOut(this).
//   - OnBackButtonPressed() runs when the back key is pressed while the screen is the top popup,
//     or with no popup open the top full screen; the base does nothing.
// aliveAfterClose (default true): a closed screen is pooled instead of destroyed.
//
// Derived screens describe their own fields after the base's:
//   template <class V> void Describe(V& v) { Popup::Describe(v); v("title", title); }
//
// Popup plays its optional PopupAnimation (`animation`) in and out, or reports at once.
#include <any>

#include "framework/screens/scene_id.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace Tavik {

class SceneManager;
class PopupAnimation;

class SceneBase : public engine::Component {
 public:
  bool aliveAfterClose = true;

  bool AliveAfterClose() const { return aliveAfterClose; }
  SceneID id() const { return id_; }
  void SetId(SceneID value) { id_ = value; }

  virtual void Init(const std::any& data) {}
  virtual void OnBackButtonPressed() {}
  virtual void AnimateIn();
  virtual void AnimateOut();

  template <class V>
  void Describe(V& v) {
    v("aliveAfterClose", aliveAfterClose);
  }

 protected:
  // The manager that holds this screen (set when it places the screen), else the singleton.
  SceneManager* Manager() const;

 private:
  friend class SceneManager;
  SceneID id_ = SceneID::END;
  engine::ComponentHandle<SceneManager> manager_;
};

class Scene : public SceneBase {};

class Popup : public SceneBase {
 public:
  engine::ComponentHandle<PopupAnimation> animation;

  void AnimateIn() override;
  void AnimateOut() override;

  template <class V>
  void Describe(V& v) {
    SceneBase::Describe(v);
    v("animation", animation);
  }
};

}  // namespace Tavik
