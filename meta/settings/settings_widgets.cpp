/*
 * Implements a two-state toggle, a page strip and an icon swap, and registers them with the marker
 * widgets. In PageSwipe, pageIndex is the shared state: buttons and the end of a drag change it,
 * Refresh shows the matching page and buttons, and OnLateUpdate glides the strip towards it. The
 * drag flag keeps that glide from fighting the finger.
 */
#include "meta/settings/settings_widgets.h"

#include <algorithm>
#include <cmath>

#include "framework/config/experiment_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/data/registry.h"
#include "platform/ui/sprite.h"

namespace Tavik {

namespace {
// An unset or dead handle is skipped, so content may leave out optional objects.
void Show(const engine::ObjectHandle& h, bool visible) {
  if (engine::GameObject* o = h.get()) o->SetActive(visible);
}
void ShowButton(const engine::ComponentHandle<engine::ui::Button>& h, bool visible) {
  if (engine::ui::Button* b = h.get()) b->gameObject().SetActive(visible);
}
}  // namespace

// ---- CustomToggle -------------------------------------------------------------------------------

void CustomToggle::Set(bool enabled) {
  Show(on, enabled);
  Show(off, !enabled);
}

// ---- PageSwipe ----------------------------------------------------------------------------------

glm::vec2 PageSwipe::PagePosition(int index) const {
  // Pages advance to the left: with a start x of 0 and a PageWidth of 400, page 2 puts the strip
  // at -800.
  return startPagePosition - glm::vec2(static_cast<float>(index) * PageWidth, 0.0f);
}

int PageSwipe::NearestPage(float x) const {
  if (PageNumber < 1) return 0;
  const float raw = PageWidth != 0.0f ? (startPagePosition.x - x) / PageWidth : 0.0f;
  // A NaN would pass through the clamp, and converting it to int is undefined.
  if (!std::isfinite(raw)) return 0;
  // Clamping before the conversion keeps huge values within int range. With three pages of 600 and
  // a start x of 0, x = -900 gives 1.5 and page 2, while x = -300 gives 0.5 and page 0.
  const float nearest = std::nearbyint(std::clamp(raw, -1.0f, static_cast<float>(PageNumber)));  // ties to even
  return std::clamp(static_cast<int>(nearest), 0, PageNumber - 1);
}

void PageSwipe::OnCreate() {
  // Taken before anything here moves the strip, since every page position is measured from it.
  if (engine::ui::RectTransform* strip = content.get()) startPagePosition = strip->anchoredPosition();
  pageIndex = std::clamp(pageIndex, 0, std::max(PageNumber - 1, 0));
  Refresh();
  if (engine::ui::Button* b = prevButton.get()) b->onClick.AddListener([this] { Step(-1); });
  if (engine::ui::Button* b = nextButton.get()) b->onClick.AddListener([this] { Step(1); });
}

void PageSwipe::Step(int delta) {
  // Only the index changes here; the strip itself follows in OnLateUpdate.
  pageIndex = std::clamp(pageIndex + delta, 0, std::max(PageNumber - 1, 0));
  Refresh();
}

void PageSwipe::Refresh() {
  ShowButton(prevButton, pageIndex > 0);
  ShowButton(nextButton, pageIndex < PageNumber - 1);
  for (std::size_t i = 0; i < pages.size(); ++i) Show(pages[i], static_cast<int>(i) == pageIndex);
}

void PageSwipe::OnLateUpdate() {
  if (drag) return;
  engine::ui::RectTransform* strip = content.get();
  if (!strip) return;
  const glm::vec2 at = strip->anchoredPosition();
  const glm::vec2 target = PagePosition(pageIndex);
  const glm::vec2 to = target - at;
  const float length = std::sqrt(to.x * to.x + to.y * to.y);
  // Already in place; going on would divide by zero below.
  if (length == 0.0f) return;
  const float step = Speed * world().time().deltaTime();
  // Landing exactly on the target when it is within one step prevents overshooting and jittering
  // around it.
  strip->SetAnchoredPosition(step >= length ? target : at + to * (step / length));
}

void PageSwipe::OnBeginDrag(engine::ui::PointerEventData& e) {
  pointerStart = e.position;
  if (engine::ui::RectTransform* strip = content.get()) contentDragPositionStart = strip->anchoredPosition();
  drag = true;
}

void PageSwipe::OnDrag(engine::ui::PointerEventData& e) {
  engine::ui::RectTransform* strip = content.get();
  if (!strip) return;
  // Measured from the start of the drag, so errors do not add up. At a SwipeScale of 2, a finger
  // movement of 50 shifts the strip by 100.
  strip->SetAnchoredPosition({contentDragPositionStart.x + SwipeScale * (e.position.x - pointerStart.x),
                              strip->anchoredPosition().y});
}

void PageSwipe::OnEndDrag(engine::ui::PointerEventData&) {
  drag = false;
  if (engine::ui::RectTransform* strip = content.get()) pageIndex = NearestPage(strip->anchoredPosition().x);
  Refresh();
}

// ---- IconSwap -----------------------------------------------------------------------------------

void IconSwap::Apply(bool enemyWithColors) {
  if (!enemyWithColors) return;
  // The names cross over on purpose: the blue image takes the red icon and the other way round.
  if (engine::ui::Image* b = blueImage.get()) b->SetSprite(engine::ui::SpriteLibrary::Get(red));
  if (engine::ui::Image* r = redImage.get()) r->SetSprite(engine::ui::SpriteLibrary::Get(blue));
}

void IconSwap::OnCreate() { Apply(ExperimentManager::EnemyWithColors); }

// ---- Registration -------------------------------------------------------------------------------

void RegisterSettingsWidgets(engine::Registry& registry) {
  // These strings are the type names that content uses, so they must keep matching it, odd
  // spelling included.
  registry.AddComponent<CustomToggle>("CustomToggle");
  registry.AddComponent<PageSwipe>("PageSwipe");
  registry.AddComponent<IconSwap>("IconSwap");
  registry.AddComponent<ColorSwap>("ColorSwap");
  registry.AddComponent<SelectBase>("SelectBase");
  registry.AddComponent<UISwipeDectect>("UISwipeDectect");
}

}  // namespace Tavik
