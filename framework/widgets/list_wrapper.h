#pragma once
// ListWrapper: a recycling vertical list over a scroll view. A fixed pool of item views serves
// any number of items; as the content scrolls, only the items whose slots touch the viewport
// are shown, re-using the views that scrolled out.
//
//   auto& list = scrollObject.AddComponent<Tavik::ListWrapper>();
//   list.scroll = &scrollRect; list.viewport = &viewportRect; list.content = &contentRect;
//   list.capacity = 12;
//   list.itemFactory = [](engine::GameObject& content) { return BuildRow(content); };
//   list.onItemVisible = [](engine::GameObject& view, int index) { Fill(view, index); };
//   if (!list.Init(500)) { ... }           // refused: the log says why
//   list.SetItemCount(20);                 // lays the list out afresh from the top
//
// Layout. Item i occupies the slot [i * itemSize, (i + 1) * itemSize) below the top of the
// content (itemSize = the height of the content's first child + spacing); its view sits at the
// anchored y position -i * itemSize (views should be anchored and pivoted at the top). The
// content's anchored y is how far the list is scrolled down.
//
// Views. With `itemFactory` set, Init makes `capacity` views with it (each made under the
// content). Without one, the content's first child is the first view and the factory-less copies
// are made from it through the content registry (registered components only); when that is not
// possible Init fails. Every view is placed at the origin with no rotation and hidden.
//
// Init refuses (logs an error and returns false, leaving the list inert) when the viewport,
// content or scroll view is missing, the content has no first child, the slot height is not
// positive, or `capacity` does not exceed `maxVisible` (whole slots the viewport shows + 1): such
// a pool could not cover a window and would run past its end.
//
// Scrolling: any change of the scroll view's value runs the scroll step. The window of visible
// indices is [floor(p / itemSize), floor((p + viewportHeight) / itemSize)] clamped to the items.
// A move of maxVisible slots or more, or a first window, is laid out afresh; a smaller move slides:
// only the views of indices that left the window are hidden and only those that entered are
// placed and filled (onItemVisible runs before the view is shown). Views are never created or
// destroyed after Init.
#include <functional>
#include <list>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"

namespace Tavik {

class ListWrapper : public engine::Component {
 public:
  int spacing = 0;
  engine::ui::ScrollRect* scroll = nullptr;
  engine::ui::RectTransform* viewport = nullptr;
  engine::ui::RectTransform* content = nullptr;
  int capacity = 10;
  // Makes one item view under the given content object (the item template).
  std::function<engine::GameObject*(engine::GameObject& content)> itemFactory;
  std::function<void(engine::GameObject& view, int index)> onItemVisible;

  bool Init(int itemCount);
  // Sets the number of items and lays the list out afresh from the top.
  void SetItemCount(int count);

  // --- State, for tests and callers ---
  bool initialized() const { return ready_; }
  int itemCount() const { return nItems_; }
  float itemSize() const { return itemSize_; }
  float viewportHeight() const { return viewportHeight_; }
  int maxVisible() const { return maxVisible_; }
  int firstVisible() const { return iFirstVisible_; }
  int lastVisible() const { return iLastVisible_; }
  bool hasWindow() const { return hasWindow_; }
  // The pool, the views of the visible window first, in index order.
  const std::list<engine::GameObject*>& items() const { return items_; }
  // Runs the scroll step now (the scroll view's change event does this by itself).
  void ScrollStep();

 protected:
  void OnDestroy() override;

 private:
  void LayoutFresh();
  void ShowView(engine::GameObject& view, int index);
  engine::GameObject* MakeCopy(engine::GameObject& prototype, engine::GameObject& parent);

  float itemSize_ = 0.0f;
  int nItems_ = 0;
  float viewportHeight_ = 0.0f;
  int iFirstVisible_ = 0;
  int iLastVisible_ = -1;
  bool hasWindow_ = false;
  int maxVisible_ = 0;
  int visibleCount_ = 0;  // the first visibleCount_ views of items_ show the window
  std::list<engine::GameObject*> items_;
  std::list<engine::GameObject*>::iterator last_;
  bool ready_ = false;
  engine::ComponentHandle<engine::ui::ScrollRect> scrollHandle_;
  int scrollListener_ = 0;
};

}  // namespace Tavik
