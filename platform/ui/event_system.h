#pragma once
// The UI event system: routes the primary pointer to the controls under it.
//
// Usage:
//   world.CreateObject("EventSystem")->AddComponent<engine::ui::EventSystem>();
//   if (engine::ui::EventSystem::IsPointerOverControl()) return;   // a touch on a button is not a tap-to-play
//
// Each frame (its OnUpdate) it reads platform/input's pointer (engine::Input: pressed / held /
// released / position, screen pixels y down) and:
//   - on press: raycasts all root canvases (highest sortOrder first, topmost graphic first) and
//     sends OnPointerDown to the nearest object at or above the hit that has IPointerDownHandlers
//     (every such component on it gets the event, as for all events below); remembers
//     the nearest IPointerClickHandler and IDragHandler;
//   - while held: once the pointer has moved more than dragThreshold pixels from the press, sends
//     OnBeginDrag, then OnDrag on every frame it moves; a drag cancels the click;
//   - on release: OnPointerUp to the press receiver, OnEndDrag when dragging, and OnPointerClick
//     when the release is over the same click receiver as the press.
// A press and a release in one frame give down, up and click.
// Handlers decide themselves whether they are interactable (a non-interactable Button still
// blocks the pointer but does not click). Destroyed receivers are dropped safely.
//
// Several systems may be live (one in the boot scene that lasts, one a screen brings along): only
// the one enabled last in its world routes the pointer; when it goes, the one before takes over.
//
// IsPointerOverControl(): a raycast at the current pointer position hits any raycast-target
// graphic (live, so it is right whichever component asks first in a frame).
#include <glm/glm.hpp>

#include "platform/core/handle.h"
#include "platform/ui/ui.h"

namespace engine::ui {

class EventSystem : public Component {
 public:
  float dragThreshold = 10;  // pixels
  template <class V>
  void Describe(V& v) {
    v("dragThreshold", dragThreshold);  // content: {"type": "EventSystem", "dragThreshold": 10}
  }

  static EventSystem* current();
  // The topmost raycast-target graphic under a screen point (y down), or nullptr.
  static Graphic* RaycastTopmost(World& world, glm::vec2 screenPoint);
  static bool IsPointerOverControl();
  static bool IsPointerOverControl(World& world, glm::vec2 screenPoint);

  // One step of pointer processing with an explicit pointer state (OnUpdate feeds it from Input).
  void Process(bool pressed, bool held, bool released, glm::vec2 position);
  bool dragging() const { return dragging_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  template <class I>
  static I* FindHandler(GameObject* from, GameObject** outObject);

  ObjectHandle pressObject_, clickObject_, dragObject_;
  PointerEventData data_;
  bool pointerDown_ = false;
  bool dragging_ = false;
  glm::vec2 last_{0.0f};
};

}  // namespace engine::ui
