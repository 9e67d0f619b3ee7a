/*
 * Serves a long vertical list from a small fixed pool by turning the content's scroll offset into
 * a window of item indices. Init measures the slot, builds the pool and subscribes to the scroll
 * view; from then on a change event leads to ScrollStep, which hides, moves and fills views. The
 * state to protect is the order of items_: its first visibleCount_ views show the window in index
 * order, and last_ points at the end of that block. Until Init succeeds, SetItemCount and
 * ScrollStep change nothing.
 */
#include "framework/widgets/list_wrapper.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/data/content.h"

namespace Tavik {
namespace {

// Non-finite input gives 0, since casting it to int is undefined. Truncation goes toward zero, so
// a negative offset of -1.7 slots becomes -1 where a floor gives -2, but ScrollStep's clamp turns
// both into 0.
int WholePart(float v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::trunc(v));
}

void PlaceAtOrigin(engine::GameObject& view) {
  view.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  view.transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (auto* rt = view.GetComponent<engine::ui::RectTransform>()) rt->SetAnchoredPosition({0.0f, 0.0f});
  view.SetActive(false);
}

}  // namespace

engine::GameObject* ListWrapper::MakeCopy(engine::GameObject& prototype, engine::GameObject& parent) {
  engine::Content* contentLib = engine::Content::Current();
  if (contentLib == nullptr) return nullptr;
  engine::ContentStatus status;
  engine::Json root = contentLib->SaveObject(prototype, &status);
  if (!status.ok()) return nullptr;
  engine::Json file = {{"kind", "template"}, {"root", root}};
  return contentLib->InstantiateJson(file, "ListWrapper item copy", parent.scene(), &parent, &status);
}

bool ListWrapper::Init(int itemCount) {
  auto refuse = [this](const std::string& why) {
    engine::Log::Error("ListWrapper '" + gameObject().path() + "': " + why);
    ready_ = false;
    return false;
  };
  if (ready_) return refuse("Init called twice; the pool is already built");
  if (viewport == nullptr || content == nullptr || scroll == nullptr)
    return refuse("viewport, content and scroll must be set before Init");
  engine::GameObject& contentObject = content->gameObject();
  engine::GameObject* first = contentObject.GetChild(0);
  if (first == nullptr) return refuse("the content has no first child to measure the slot height from");
  auto* firstRect = first->GetComponent<engine::ui::RectTransform>();
  if (firstRect == nullptr) return refuse("the content's first child has no RectTransform");

  // The slot size and the window size first, so a pool that cannot serve is refused before
  // anything is built.
  const float slot = firstRect->rect().height + static_cast<float>(spacing);
  if (!(slot > 0.0f) || !std::isfinite(slot)) return refuse("the slot height (item height + spacing) must be positive");
  const float viewHeight = viewport->rect().height;
  const int windowSlots = WholePart(viewHeight / slot + 1.0f);
  // A window can need one view more than maxVisible: a viewport of 250 with slots of 100 gives
  // trunc(3.5) = 3, yet at offset 50 it spans indices 0 to 3, four views. Hence capacity must be
  // strictly larger.
  if (capacity <= windowSlots)
    return refuse("capacity " + std::to_string(capacity) + " must exceed maxVisible " + std::to_string(windowSlots) +
                  " (the whole slots the viewport shows, plus one)");
  if (itemCount < 0) return refuse("the item count must not be negative");

  viewportHeight_ = viewHeight;
  itemSize_ = slot;
  maxVisible_ = windowSlots;
  nItems_ = itemCount;

  items_.clear();
  int toMake = capacity;
  if (!itemFactory) {
    items_.push_back(first);
    PlaceAtOrigin(*first);
    --toMake;
  }
  for (int i = 0; i < toMake; ++i) {
    engine::GameObject* view = itemFactory ? itemFactory(contentObject) : MakeCopy(*first, contentObject);
    if (view == nullptr) {
      // Undo the partial pool but keep the content's own first child, which Init did not make.
      for (engine::GameObject* made : items_)
        if (made != first) engine::Destroy(made);
      items_.clear();
      return refuse(itemFactory ? "the item factory made no view"
                                : "the item view could not be copied (set itemFactory for code-built views)");
    }
    if (view->parent() != &contentObject) view->SetParent(&contentObject, false);
    PlaceAtOrigin(*view);
    items_.push_back(view);
  }

  scrollHandle_ = engine::MakeHandle(scroll);
  auto self = engine::MakeHandle(this);
  scrollListener_ = scroll->onValueChanged.AddListener([self](glm::vec2) {
    if (ListWrapper* list = self.get()) list->ScrollStep();
  });
  // Set before LayoutFresh, whose closing ScrollStep returns at once while ready_ is false.
  ready_ = true;
  LayoutFresh();
  return true;
}

void ListWrapper::SetItemCount(int count) {
  if (!ready_) {
    engine::Log::Error("ListWrapper '" + gameObject().path() + "': SetItemCount before a successful Init");
    return;
  }
  nItems_ = count < 0 ? 0 : count;
  LayoutFresh();
}

void ListWrapper::OnDestroy() {
  if (engine::ui::ScrollRect* s = scrollHandle_.get()) s->onValueChanged.RemoveListener(scrollListener_);
}

void ListWrapper::LayoutFresh() {
  for (engine::GameObject* view : items_) view->SetActive(false);
  visibleCount_ = 0;
  content->SetAnchoredPosition({0.0f, 0.0f});
  // Spacing lies between items, so one is taken off at the end: 20 slots of 110 with spacing 10
  // give 2190. With no items the result is minus the spacing, so a negative height is held at 0.
  const float height = itemSize_ * static_cast<float>(nItems_) - static_cast<float>(spacing);
  content->SetSizeWithCurrentAnchors(false, height > 0.0f ? height : 0.0f);
  // Forgetting the window forces the fresh branch in ScrollStep; with an unchanged index range it
  // would otherwise return early and leave the views hidden above out of sight.
  hasWindow_ = false;
  iFirstVisible_ = 0;
  iLastVisible_ = -1;
  ScrollStep();
}

void ListWrapper::ShowView(engine::GameObject& view, int index) {
  if (auto* rt = view.GetComponent<engine::ui::RectTransform>()) {
    rt->SetAnchoredPosition({rt->anchoredPosition().x, -static_cast<float>(index) * itemSize_});
  } else {
    glm::vec3 p = view.transform().localPosition();
    view.transform().SetLocalPosition({p.x, -static_cast<float>(index) * itemSize_, p.z});
  }
  if (onItemVisible) onItemVisible(view, index);
  view.SetActive(true);
}

void ListWrapper::ScrollStep() {
  if (!ready_ || nItems_ <= 0) return;
  const float p = content->anchoredPosition().y;
  int first = WholePart(p / itemSize_);
  int last = WholePart((p + viewportHeight_) / itemSize_);
  if (hasWindow_ && first == iFirstVisible_ && last == iLastVisible_) return;
  first = std::clamp(first, 0, nItems_ - 1);
  last = std::clamp(last, 0, nItems_ - 1);
  const int oldFirst = iFirstVisible_, oldLast = iLastVisible_;
  const bool hadWindow = hasWindow_;
  iFirstVisible_ = first;
  iLastVisible_ = last;
  hasWindow_ = true;
  // The earlier test compares unclamped indices. Scrolled past the end of 20 items, a raw last of
  // 20 never equals the stored 19, so only this second test sees that nothing moved.
  if (hadWindow && first == oldFirst && last == oldLast) return;

  const bool overlaps = hadWindow && first <= oldLast && last >= oldFirst;
  // With maxVisible 3, a jump from window 0..3 to 3..6 is laid out afresh although index 3 is in
  // both; 0..3 to 1..4 slides.
  const bool fresh = !hadWindow || !overlaps || first - oldFirst >= maxVisible_ || oldLast - last >= maxVisible_;
  if (fresh) {
    auto it = items_.begin();
    for (int i = 0; i < visibleCount_ && it != items_.end(); ++i, ++it) (*it)->SetActive(false);
    visibleCount_ = 0;
    it = items_.begin();
    for (int index = first; index <= last && it != items_.end(); ++index, ++it) {
      ShowView(**it, index);
      last_ = it;
      ++visibleCount_;
    }
    return;
  }

  // Slide. Indices that left the top: their views go from the head to the tail.
  for (int i = oldFirst; i < first && visibleCount_ > 0; ++i) {
    // With a pool of 4, going from 0..3 to 1..4 sends the view of 0 to the tail, where
    // std::next(last_) finds it below and fills it as 4. Because the windows overlap, the node
    // last_ points at is not popped here.
    engine::GameObject* view = items_.front();
    view->SetActive(false);
    items_.pop_front();
    items_.push_back(view);
    --visibleCount_;
  }
  // Indices that left the bottom: hidden from the end of the visible block backwards.
  for (int i = oldLast; i > last && visibleCount_ > 0; --i) {
    (*last_)->SetActive(false);
    --visibleCount_;
    if (visibleCount_ > 0) --last_;
  }
  // The visible block now holds [max(oldFirst, first), min(oldLast, last)].
  const int keptLast = std::min(oldLast, last);
  if (visibleCount_ == 0) last_ = items_.end();
  // Indices that entered at the bottom: the views right after the block.
  for (int index = keptLast + 1; index <= last; ++index) {
    auto next = (last_ == items_.end()) ? items_.begin() : std::next(last_);
    if (next == items_.end()) break;  // cannot happen: capacity exceeds the window
    last_ = next;
    ShowView(**last_, index);
    ++visibleCount_;
  }
  // Indices that entered at the top: the pool's tail view moves to the head.
  const int keptFirst = std::max(oldFirst, first);
  for (int index = keptFirst - 1; index >= first; --index) {
    // The tail may move only while it is outside the visible block. With every view shown it would
    // be the node last_ points at, and pop_back would leave that iterator dangling.
    if (visibleCount_ >= static_cast<int>(items_.size())) break;  // cannot happen, as above
    engine::GameObject* view = items_.back();
    items_.pop_back();
    items_.push_front(view);
    if (visibleCount_ == 0) last_ = items_.begin();
    ShowView(*view, index);
    ++visibleCount_;
  }
}

}  // namespace Tavik
