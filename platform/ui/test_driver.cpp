/*
 * Drives a World's UI from code by looking up objects by path, reading their state and feeding
 * pointer events through a queued input source. A frame hook starts the input frame during the
 * Input phase, so queued events take effect only when the world steps. Click and Drag first check
 * by raycast that the pointer would really hit the target, then step the world between events. On
 * failure they return false and leave the reason in error_.
 */
#include "platform/ui/test_driver.h"

#include "platform/render/screen.h"
#include "platform/ui/event_system.h"

namespace engine::ui {

// The screen size is queued first so that it comes ahead of any pointer event. The hook captures
// this, so the driver must stay at its address while the hook is registered.
TestDriver::TestDriver(World& world) : world_(world) {
  input_.SetSource(&source_);
  source_.queued.push_back(InputEvent::Resized(Screen::width(), Screen::height()));
  hook_ = world_.AddFrameHook(FramePhase::Input, [this] {
    input_.BeginFrame({world_.time().frameCount(), world_.time().realtimeSinceStartupAsDouble()});
  });
}

TestDriver::~TestDriver() = default;

// Splits at the first slash: "Canvas/Panel/Button" looks for a root "Canvas" and asks it for
// "Panel/Button". If that root lacks the child, the search goes on to other roots of the same
// name. Inactive roots are not skipped, so callers check activity themselves.
GameObject* TestDriver::Find(const std::string& path) const {
  const size_t slash = path.find('/');
  const std::string rootName = path.substr(0, slash);
  for (Scene* s : world_.loadedScenes()) {
    for (GameObject* r : s->roots()) {
      if (r->destroyed() || r->name() != rootName) continue;
      if (slash == std::string::npos) return r;
      if (GameObject* o = r->FindChild(path.substr(slash + 1)); o && !o->destroyed()) return o;
    }
  }
  error_ = "no object at '" + path + "'";
  return nullptr;
}

// One drawn graphic is enough, so a plain container counts as visible through its children.
bool TestDriver::IsVisible(const std::string& path) const {
  GameObject* o = Find(path);
  if (!o || !o->activeInHierarchy()) return false;
  for (Graphic* g : o->GetComponentsInChildren<Graphic>(false))
    if (g->IsDrawn()) return true;
  return false;
}

bool TestDriver::IsInteractable(const std::string& path) const {
  GameObject* o = Find(path);
  Selectable* s = o ? o->GetComponent<Selectable>() : nullptr;
  return s && s->IsInteractable();
}

// Returns what the player reads: "Level <color=#ffcc00>5</color>" gives "Level 5" when rich text
// is on. An empty result can also mean that there is no object or no text component.
std::string TestDriver::Text(const std::string& path) const {
  GameObject* o = Find(path);
  if (!o) return {};
  // The type is written in full because inside this class plain Text means the method.
  engine::ui::Text* t = o->GetComponent<engine::ui::Text>();
  if (!t) t = o->GetComponentInChildren<engine::ui::Text>(true);
  return t ? Utf32ToUtf8(StripRichText(t->text, t->supportRichText, glm::vec4(1), nullptr)) : std::string();
}

// A missing object or image also reads as 0, the same as an empty fill.
float TestDriver::Fill(const std::string& path) const {
  GameObject* o = Find(path);
  Image* i = o ? o->GetComponent<Image>() : nullptr;
  return i ? i->fillAmount() : 0.0f;
}

glm::vec4 TestDriver::Colour(const std::string& path) const {
  GameObject* o = Find(path);
  Graphic* g = o ? o->GetComponent<Graphic>() : nullptr;
  return g ? g->DrawnColour() : glm::vec4(0);
}

std::string TestDriver::SpriteName(const std::string& path) const {
  GameObject* o = Find(path);
  Image* i = o ? o->GetComponent<Image>() : nullptr;
  return i && i->sprite() ? i->sprite()->name : std::string();
}

bool TestDriver::IsOn(const std::string& path) const {
  GameObject* o = Find(path);
  Toggle* t = o ? o->GetComponent<Toggle>() : nullptr;
  return t && t->isOn();
}

float TestDriver::SliderValue(const std::string& path) const {
  GameObject* o = Find(path);
  Slider* s = o ? o->GetComponent<Slider>() : nullptr;
  return s ? s->value() : 0.0f;
}

std::optional<glm::vec2> TestDriver::ScreenCentre(const std::string& path) const {
  GameObject* o = Find(path);
  RectTransform* rt = o ? o->GetComponent<RectTransform>() : nullptr;
  if (!rt) return std::nullopt;
  // Layout is brought up to date before the rect is read, so changes made since the last frame
  // count.
  if (Canvas* c = rt->canvas()) c->UpdateLayout();
  Rect r = rt->ScreenRect();
  if (r.Empty()) return std::nullopt;
  return r.center();
}

// Walks up from the topmost graphic, so hitting a button's label counts as reaching the button.
// Hitting a parent of the target does not.
bool TestDriver::Reaches(GameObject& target, glm::vec2 p) {
  Graphic* hit = EventSystem::RaycastTopmost(world_, p);
  if (!hit) {
    error_ = "nothing under " + target.path() + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    return false;
  }
  for (GameObject* o = &hit->gameObject(); o; o = o->parent())
    if (o == &target) return true;
  error_ = "the pointer at " + target.path() + " hits " + hit->gameObject().path() + " instead";
  return false;
}

void TestDriver::PointerDown(glm::vec2 p) { source_.queued.push_back(InputEvent::Down(p)); }
void TestDriver::PointerMove(glm::vec2 p) { source_.queued.push_back(InputEvent::Move(p)); }
void TestDriver::PointerUp(glm::vec2 p) { source_.queued.push_back(InputEvent::Up(p)); }

void TestDriver::Step(int frames) {
  for (int i = 0; i < frames; ++i) world_.Step();
}

bool TestDriver::Click(const std::string& path) {
  error_.clear();
  GameObject* o = Find(path);
  if (!o) return false;
  if (!o->activeInHierarchy()) {
    error_ = path + " is not active";
    return false;
  }
  auto c = ScreenCentre(path);
  if (!c) {
    error_ = path + " has no rect on screen";
    return false;
  }
  if (!Reaches(*o, *c)) return false;
  // Press and release fall in separate frames. Both use the centre measured beforehand, and o is
  // not touched again, since stepping may move or destroy the object.
  PointerDown(*c);
  Step();
  PointerUp(*c);
  Step();
  return true;
}

// Aims at a bare screen point without checking what lies there, so it succeeds even over empty
// space.
bool TestDriver::Tap(glm::vec2 p) {
  PointerDown(p);
  Step();
  PointerUp(p);
  Step();
  return true;
}

bool TestDriver::Drag(const std::string& path, glm::vec2 fromOffset, glm::vec2 delta, int steps) {
  error_.clear();
  GameObject* o = Find(path);
  if (!o) return false;
  auto c = ScreenCentre(path);
  if (!c) {
    error_ = path + " has no rect on screen";
    return false;
  }
  const glm::vec2 start = *c + fromOffset;
  if (!Reaches(*o, start)) return false;
  // At least one move is made, which also keeps the division below from dividing by zero.
  steps = std::max(1, steps);
  PointerDown(start);
  Step();
  for (int i = 1; i <= steps; ++i) {
    // With delta (100, 0) and 4 steps the pointer goes to 25, 50, 75 and 100 from the start, one
    // frame each. The last move lands on the release point.
    PointerMove(start + delta * (float(i) / float(steps)));
    Step();
  }
  PointerUp(start + delta);
  Step();
  return true;
}

}  // namespace engine::ui
