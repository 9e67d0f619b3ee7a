/*
 * Turns a per-frame pointer state into down, drag, up and click calls on components. A press
 * raycasts once and fixes three receivers, held as handles: who gets the up, who may be clicked
 * and who may be dragged. Later frames work from those handles, so a drag keeps its receiver after
 * the pointer leaves it. Enabled systems sit in one list in enable order, and OnUpdate uses it to
 * let a single system per world route input.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <vector>

#include "platform/core/world.h"
#include "platform/input/input.h"

namespace engine::ui {

namespace {
// Shared by all worlds and ordered by enabling, so current() may return a system of another world
// than the caller's.
std::vector<EventSystem*>& Systems() {
  static std::vector<EventSystem*> s;
  return s;
}
}  // namespace

EventSystem* EventSystem::current() { return Systems().empty() ? nullptr : Systems().back(); }

void EventSystem::OnEnable() { Systems().push_back(this); }
void EventSystem::OnDisable() {
  // Clearing the flags means a release after re-enabling sends nothing for the interrupted press;
  // the next press replaces the old handles.
  std::erase(Systems(), this);
  pointerDown_ = dragging_ = false;
}

Graphic* EventSystem::RaycastTopmost(World& world, glm::vec2 p) {
  std::vector<Canvas*> canvases = Canvas::RootCanvases(world);
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    std::vector<Graphic*> hits = (*it)->RaycastAll(p);
    if (!hits.empty()) return hits.front();
  }
  return nullptr;
}

bool EventSystem::IsPointerOverControl(World& world, glm::vec2 p) { return RaycastTopmost(world, p) != nullptr; }

bool EventSystem::IsPointerOverControl() {
  World* w = World::Current();
  return w && IsPointerOverControl(*w, Input::pointerPosition());
}

namespace {
// Calls fn on every active, enabled component of `o` that implements I (a snapshot: handlers may
// add or destroy components).
template <class I, class F>
void ExecuteAll(GameObject* o, const char* where, F&& fn) {
  if (!o) return;
  std::vector<I*> handlers;
  for (const auto& c : o->components()) {
    if (c->destroyed() || !c->isActiveAndEnabled()) continue;
    if (I* h = dynamic_cast<I*>(c.get())) handlers.push_back(h);
  }
  for (I* h : handlers) Guarded(where, [&] { fn(*h); });
}
}  // namespace

// Climbs from `from` to the root and stops at the nearest object with a live handler. It filters
// components just as ExecuteAll does, so a disabled handler lets the search go on to the parent.
template <class I>
I* EventSystem::FindHandler(GameObject* from, GameObject** outObject) {
  for (GameObject* o = from; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (c->destroyed() || !c->isActiveAndEnabled()) continue;
      if (I* h = dynamic_cast<I*>(c.get())) {
        if (outObject) *outObject = o;
        return h;
      }
    }
  }
  return nullptr;
}

void EventSystem::OnUpdate() {
  // One system routes the pointer per world: the one enabled last (a screen that brings its
  // own), else the one before it. Two systems both routing would click every button twice.
  for (auto it = Systems().rbegin(); it != Systems().rend(); ++it) {
    if (&(*it)->world() != &world()) continue;
    if (*it != this) return;
    break;
  }
  const InputState& in = InputState::Current();
  Process(in.pointerPressed(), in.pointerHeld(), in.pointerReleased(), in.pointerPosition());
}

void EventSystem::Process(bool pressed, bool held, bool released, glm::vec2 pos) {
  World& w = world();
  data_.delta = pos - last_;
  data_.position = pos;
  last_ = pos;
  if (pressed) {
    Graphic* hit = RaycastTopmost(w, pos);
    GameObject* hitObj = hit ? &hit->gameObject() : nullptr;
    // Starting afresh also zeroes the delta computed above, so the jump to a new press position is
    // not reported as movement.
    data_ = PointerEventData{};
    data_.position = data_.pressPosition = pos;
    data_.pointerCurrentRaycast = hitObj;
    pointerDown_ = true;
    dragging_ = false;
    GameObject* o = nullptr;
    pressObject_ = clickObject_ = dragObject_ = ObjectHandle();
    if (FindHandler<IPointerDownHandler>(hitObj, &o)) {
      pressObject_ = MakeHandle(o);
      data_.pointerPress = o;
      ExecuteAll<IPointerDownHandler>(o, "ui pointer down", [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    }
    if (FindHandler<IPointerClickHandler>(hitObj, &o)) clickObject_ = MakeHandle(o);
    if (FindHandler<IDragHandler>(hitObj, &o)) dragObject_ = MakeHandle(o);
  }
  if (pointerDown_ && (held || released) && !pressed) {
    if (GameObject* d = dragObject_.get()) {
      // The distance must exceed the threshold: with 10, moving by (6, 8) is exactly 10 and starts
      // nothing. Release frames are tested too, so a quick flick still begins a drag and loses its
      // click.
      if (!dragging_ && glm::length(pos - data_.pressPosition) > dragThreshold) {
        dragging_ = true;
        data_.dragging = true;
        clickObject_ = ObjectHandle();  // a drag is not a click
        ExecuteAll<IBeginDragHandler>(d, "ui begin drag", [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
      }
      if (dragging_ && data_.delta != glm::vec2(0)) {
        ExecuteAll<IDragHandler>(d, "ui drag", [&](IDragHandler& h) { h.OnDrag(data_); });
      }
    }
  }
  if (released && pointerDown_) {
    pointerDown_ = false;
    ExecuteAll<IPointerUpHandler>(pressObject_.get(), "ui pointer up", [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    if (dragging_) {
      ExecuteAll<IEndDragHandler>(dragObject_.get(), "ui end drag", [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
    }
    if (GameObject* c = clickObject_.get()) {
      // Raycasts again after the up and end-drag handlers ran, so their changes count. Objects are
      // compared, not graphics: pressing a button's label and releasing on its background still
      // clicks.
      Graphic* hit = RaycastTopmost(w, pos);
      GameObject* under = nullptr;
      if (hit) FindHandler<IPointerClickHandler>(&hit->gameObject(), &under);
      if (under == c)
        ExecuteAll<IPointerClickHandler>(c, "ui click", [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    }
    dragging_ = false;
    data_.dragging = false;
    pressObject_ = clickObject_ = dragObject_ = ObjectHandle();
  }
}

}  // namespace engine::ui
