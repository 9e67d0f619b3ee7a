/*
 * Gives screens their default animation, which reports to the scene manager at once, and lets a
 * popup hand the work to its PopupAnimation when it has one. That object must then do the
 * reporting itself.
 */
#include "framework/screens/scene_base.h"

#include "framework/screens/popup_animation.h"
#include "framework/screens/scene_manager.h"

namespace Tavik {

SceneManager* SceneBase::Manager() const {
  if (SceneManager* m = manager_.get()) return m;
  return SceneManager::Instance();
}

void SceneBase::AnimateIn() {
  if (SceneManager* m = Manager()) m->OnSceneAnimatedIn(this);
}

void SceneBase::AnimateOut() {
  if (SceneManager* m = Manager()) m->OnSceneAnimatedOut(this);
}

void Popup::AnimateIn() {
  if (PopupAnimation* a = animation.get()) a->AnimateIn();
  else SceneBase::AnimateIn();
}

void Popup::AnimateOut() {
  if (PopupAnimation* a = animation.get()) a->AnimateOut();
  else SceneBase::AnimateOut();
}

}  // namespace Tavik
