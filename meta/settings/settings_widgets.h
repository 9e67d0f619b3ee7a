#pragma once
// Small widgets the screens carry.
//
// CustomToggle: a two-state display, two objects of which exactly one is shown.
//   toggle->Set(Preference::Instance()->SfxOn());      // shows `on`, hides `off` (or the reverse)
//
// PageSwipe: a horizontal pager over a strip of pages (`content`, a rect transform). The strip
// follows the finger while dragged (SwipeScale x the finger's movement, horizontally) and, once
// released, settles at Speed units per second on the page nearest to where it was let go (halves
// to the even page, clamped to the pages there are). prevButton / nextButton step one page; the
// back button is hidden on the first page, the forward button on the last; only the current
// page's object is shown. Page i lies i x PageWidth left of the strip's position when created.
//   Content: {"type": "PageSwipe", "PageNumber": 3, "PageWidth": 600, "content": "Pager/Strip",
//             "prevButton": "Pager/Prev", "nextButton": "Pager/Next", "pages": ["Pager/Strip/P0", ...]}
//
// IconSwap: with the experiment switch EnemyWithColors on, blueImage shows `red` and redImage
// shows `blue` when created; with it off (the build's setting) nothing changes.
// ColorSwap: holds a colour; with EnemyWithColors off it changes nothing.
// SelectBase, UISwipeDectect: markers without behaviour.
//
// RegisterSettingsWidgets registers the types (and their by-name methods for content buttons).
// Main thread only.
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"

namespace engine {
class Registry;
}

namespace Tavik {

class CustomToggle : public engine::Component {
 public:
  engine::ObjectHandle on;
  engine::ObjectHandle off;

  void Set(bool enabled);

  template <class V>
  void Describe(V& v) {
    v("on", on);
    v("off", off);
  }
};

class PageSwipe : public engine::Component,
                  public engine::ui::IBeginDragHandler,
                  public engine::ui::IDragHandler,
                  public engine::ui::IEndDragHandler {
 public:
  int pageIndex = 0;
  int PageNumber = 2;
  float PageWidth = 400.0f;
  engine::ComponentHandle<engine::ui::RectTransform> content;
  float distance = 0.0f;  // not read
  float Speed = 10.0f;
  float SwipeScale = 2.0f;
  glm::vec2 startPagePosition{0.0f};
  bool drag = false;
  glm::vec2 pointerStart{0.0f};
  glm::vec2 contentDragPositionStart{0.0f};
  engine::ComponentHandle<engine::ui::Button> prevButton;
  engine::ComponentHandle<engine::ui::Button> nextButton;
  std::vector<engine::ObjectHandle> pages;

  template <class V>
  void Describe(V& v) {
    v("pageIndex", pageIndex);
    v("PageNumber", PageNumber);
    v("PageWidth", PageWidth);
    v("content", content);
    v("distance", distance);
    v("Speed", Speed);
    v("SwipeScale", SwipeScale);
    v("prevButton", prevButton);
    v("nextButton", nextButton);
    v("pages", pages);
  }

  // The strip's anchored position for page `index`.
  glm::vec2 PagePosition(int index) const;
  // The page nearest to the strip's horizontal position x (halves to the even page), clamped.
  int NearestPage(float x) const;

  void OnBeginDrag(engine::ui::PointerEventData& e) override;
  void OnDrag(engine::ui::PointerEventData& e) override;
  void OnEndDrag(engine::ui::PointerEventData& e) override;

 protected:
  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  void Step(int delta);
  void Refresh();
};

class IconSwap : public engine::Component {
 public:
  engine::ComponentHandle<engine::ui::Image> blueImage;
  engine::ComponentHandle<engine::ui::Image> redImage;
  std::string blue;  // icon names
  std::string red;

  template <class V>
  void Describe(V& v) {
    v("blueImage", blueImage);
    v("redImage", redImage);
    v("blue", blue);
    v("red", red);
  }

  // What OnCreate does with the switch given (the build's switch is EnemyWithColors).
  void Apply(bool enemyWithColors);

 protected:
  void OnCreate() override;
};

class ColorSwap : public engine::Component {
 public:
  glm::vec4 color{1.0f};

  template <class V>
  void Describe(V& v) {
    v("color", color);
  }
};

class SelectBase : public engine::Component {
 public:
  template <class V>
  void Describe(V&) {}
};

class UISwipeDectect : public engine::Component {
 public:
  template <class V>
  void Describe(V&) {}
};

void RegisterSettingsWidgets(engine::Registry& registry);

}  // namespace Tavik
