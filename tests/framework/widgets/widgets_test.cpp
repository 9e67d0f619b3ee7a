// The debug widgets: the slider row's clamp, read-out and callback, and the recycling list.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "framework/widgets/list_wrapper.h"
#include "framework/widgets/number_format.h"
#include "framework/widgets/ui_slider.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace Tavik {
namespace {

using engine::GameObject;
using engine::ui::RectTransform;

// --- Read-out format ----------------------------------------------------------------------------

struct FormatCase {
  // Becomes part of the generated test's name, so it must be unique in the table and hold only
  // letters, digits or underscores.
  const char* name;
  float value;
  const char* text;
};
class NumberFormat : public ::testing::TestWithParam<FormatCase> {};
TEST_P(NumberFormat, UpToTwoDecimalsFromTheShortestText) {
  EXPECT_EQ(FormatUpToTwoDecimals(GetParam().value), GetParam().text);
}
// The value is rounded as its shortest decimal text, not as its binary value. 1.255f is stored as
// about 1.254999995, which would round to 1.25, but its text "1.255" is a tie and goes away from
// zero to 1.26. Trailing zeros are dropped after rounding, so 9.999 becomes 10.00 and then "10",
// and -0.001 loses its minus sign together with its digits.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberFormat,
    ::testing::Values(FormatCase{"Half", 2.5f, "2.5"}, FormatCase{"Whole", 3.0f, "3"},
                      FormatCase{"RoundsUp", 1.257f, "1.26"}, FormatCase{"TieOfTheTypedText", 1.255f, "1.26"},
                      FormatCase{"RoundsDown", 1.254f, "1.25"}, FormatCase{"Carry", 9.999f, "10"},
                      FormatCase{"Zero", 0.0f, "0"}, FormatCase{"TinyNegative", -0.001f, "0"},
                      FormatCase{"Negative", -2.345f, "-2.35"}, FormatCase{"Large", 123456.0f, "123456"},
                      FormatCase{"TrailingZero", 0.1f, "0.1"}, FormatCase{"NotANumber", NAN, "NaN"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Slider row ---------------------------------------------------------------------------------

struct SliderRig {
  // The world owns the objects; the pointers below are only borrowed and are valid as long as it
  // lives.
  engine::World world;
  GameObject* canvas = nullptr;
  engine::ui::Slider* slider = nullptr;
  engine::ui::Text* name = nullptr;
  engine::ui::Text* number = nullptr;
  UISlider* row = nullptr;
  std::vector<float> calls;

  SliderRig() {
    canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    // The row is complete, with its three references set, before Instantiate returns. The slider's
    // event is already taken over by then, without any Init, so the references must be filled
    // inside this callback.
    world.Instantiate(canvas, "Row", true, [&](GameObject& root) {
      root.AddComponent<RectTransform>();
      auto* s = world.CreateObject("Slider", &root);
      s->AddComponent<RectTransform>();
      slider = &s->AddComponent<engine::ui::Slider>();
      auto* n = world.CreateObject("Name", &root);
      n->AddComponent<RectTransform>();
      name = &n->AddComponent<engine::ui::Text>();
      auto* v = world.CreateObject("Value", &root);
      v->AddComponent<RectTransform>();
      number = &v->AddComponent<engine::ui::Text>();
      row = &root.AddComponent<UISlider>();
      row->txtName = name;
      row->slider = slider;
      row->txtNumb = number;
    });
  }
  void Init(float value, float min, float max) {
    // Each report is appended, so a test sees the number and the order of the calls as well as the
    // last value.
    row->Init("speed", value, min, max, [this](float v) { calls.push_back(v); });
  }
};

struct SliderCase {
  const char* name;
  float value, min, max;
  // The value after clamping into min..max. The text is made from it, but the slider keeps the
  // full precision: -3 in the range 1.257..4 gives the value 1.257 and the text "1.26".
  float shown;
  const char* text;
};
class SliderInit : public ::testing::TestWithParam<SliderCase> {};
TEST_P(SliderInit, ShowsAndReportsTheClampedValueOnce) {
  const SliderCase& c = GetParam();
  SliderRig rig;
  rig.Init(c.value, c.min, c.max);
  EXPECT_EQ(rig.name->text, "speed");
  EXPECT_FLOAT_EQ(rig.slider->value(), c.shown);
  EXPECT_FLOAT_EQ(rig.row->value(), c.shown);
  EXPECT_EQ(rig.number->text, c.text);
  // Exactly one report is needed in both directions. A slider set to the value it already holds
  // reports nothing itself, so the row must still deliver that first value, and a range change
  // that moves the old value must not add a second report.
  ASSERT_EQ(rig.calls.size(), 1u) << "one call back, never a stale value from the old range";
  EXPECT_FLOAT_EQ(rig.calls[0], c.shown);
}
INSTANTIATE_TEST_SUITE_P(
    Table, SliderInit,
    ::testing::Values(SliderCase{"Inside", 0.5f, 0.0f, 1.0f, 0.5f, "0.5"},
                      // The slider starts at 0: the value it already holds still shows.
                      SliderCase{"ValueAlreadyHeld", 0.0f, 0.0f, 1.0f, 0.0f, "0"},
                      SliderCase{"AboveRange", 7.0f, 1.0f, 2.5f, 2.5f, "2.5"},
                      SliderCase{"BelowRange", -3.0f, 1.257f, 4.0f, 1.257f, "1.26"},
                      // The old value 0 lies below the new range: setting the range alone would
                      // report 5 before the real value.
                      SliderCase{"RangeMovesAway", 8.0f, 5.0f, 10.0f, 8.0f, "8"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UISlider, TakesOverTheSliderEventAndFollowsDrags) {
  SliderRig rig;
  // A listener added before the row was created is gone: the row owns the event.
  EXPECT_EQ(rig.slider->onValueChanged.listenerCount(), 1u);
  rig.Init(2.0f, 0.0f, 10.0f);
  // Drops the report made by Init, so that only the later changes are compared.
  rig.calls.clear();
  rig.slider->SetValue(3.0f);  // what a drag does
  EXPECT_EQ(rig.number->text, "3");
  EXPECT_EQ(rig.calls, std::vector<float>{3.0f});
  // 42 is clamped to 10 and reported once as 10, not as the value asked for. Setting 10 again adds
  // nothing, which leaves 3 and 10 in the list.
  rig.row->SetValue(42.0f);
  EXPECT_FLOAT_EQ(rig.row->value(), 10.0f);
  EXPECT_EQ(rig.number->text, "10");
  rig.row->SetValue(10.0f);  // unchanged: the slider does not report
  EXPECT_EQ(rig.calls, (std::vector<float>{3.0f, 10.0f}));
}

// --- Recycling list -----------------------------------------------------------------------------

// A 300-unit viewport over rows of 90 + 10 spacing: slots of 100, maxVisible = 4.
struct ListRig {
  engine::World world;
  GameObject* canvas = nullptr;
  engine::ui::ScrollRect* scroll = nullptr;
  RectTransform* viewport = nullptr;
  RectTransform* content = nullptr;
  ListWrapper* list = nullptr;
  // Entries stay when a view is switched off, so an index found here means something only for a
  // view that is active now.
  std::map<GameObject*, int> shownIndex;  // last index each view was filled with
  int fills = 0;

  explicit ListRig(int capacity = 6) {
    canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    auto* view = world.CreateObject("Scroll", canvas);
    viewport = &view->AddComponent<RectTransform>();
    viewport->SetSizeDelta({400, 300});
    scroll = &view->AddComponent<engine::ui::ScrollRect>();
    auto* c = world.CreateObject("Content", view);
    content = &c->AddComponent<RectTransform>();
    // Anchored and pivoted at the top edge, the content moves up as its y grows: y = 150 scrolls
    // one and a half slots down the list. Rows hang from the same edge, so row i sits at y = -100
    // * i.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    scroll->content = content;
    scroll->viewport = viewport;
    auto* first = world.CreateObject("Item", c);
    auto& rt = first->AddComponent<RectTransform>();
    rt.SetAnchors({0, 1}, {1, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetSizeDelta({0, 90});
    list = &view->AddComponent<ListWrapper>();
    list->spacing = 10;
    list->scroll = scroll;
    list->viewport = viewport;
    list->content = content;
    list->capacity = capacity;
    // A copy must have the same anchors, pivot and height as the first item, or its slot position
    // and the 100-unit pitch would not hold for it.
    list->itemFactory = [this](GameObject& parent) {
      auto* o = world.CreateObject("Copy", &parent);
      auto& r = o->AddComponent<RectTransform>();
      r.SetAnchors({0, 1}, {1, 1});
      r.SetPivot({0.5f, 1});
      r.SetSizeDelta({0, 90});
      return o;
    };
    list->onItemVisible = [this](GameObject& v, int index) {
      // A view is filled while it is still inactive and switched on afterwards, so it never
      // appears with the content of its former index.
      EXPECT_FALSE(v.activeSelf()) << "filled before it is shown";
      shownIndex[&v] = index;
      ++fills;
    };
  }
  // Index -> view for every active view; checks each sits at its own slot.
  std::map<int, GameObject*> Visible() {
    std::map<int, GameObject*> out;
    for (GameObject* v : list->items()) {
      // Spare views wait inactive in the pool with an old index and position, so they are left out
      // of the checks.
      if (!v->activeSelf()) continue;
      // at() throws for an active view that was never filled, which fails the test instead of
      // quietly counting it as index 0.
      int index = shownIndex.at(v);
      EXPECT_TRUE(out.emplace(index, v).second) << "index " << index << " shown twice";
      EXPECT_FLOAT_EQ(v->GetComponent<RectTransform>()->anchoredPosition().y, -100.0f * index);
    }
    return out;
  }
  std::vector<int> VisibleIndices() {
    std::vector<int> out;
    // The map iterates by key, so the indices come out ascending whatever order the pool has.
    for (auto& [i, v] : Visible()) out.push_back(i);
    return out;
  }
  // Moves the content and raises the scroll event by hand, so the whole distance reaches the list
  // as a single event, however far it is.
  void ScrollTo(float y) {
    content->SetAnchoredPosition({0, y});
    scroll->onValueChanged.Invoke(scroll->normalizedPosition());
  }
};

TEST(ListWrapper, RefusesAPoolThatCannotCoverTheViewport) {
  engine::LogCapture log;
  ListRig rig(4);  // maxVisible is 4: four views cannot serve
  // The comparison is strict: with four views visible at once the pool needs at least a fifth as a
  // spare.
  EXPECT_FALSE(rig.list->Init(100));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "capacity 4 must exceed maxVisible 4"));
  EXPECT_FALSE(rig.list->initialized());
  // After a refused Init the list must ignore scroll events, since it has no usable pool to lay
  // out.
  rig.ScrollTo(250);  // inert: nothing shown, nothing run past
  EXPECT_EQ(rig.fills, 0);
}

struct CountCase {
  const char* name;
  int items;
  std::vector<int> visible;
};
class ListFreshLayout : public ::testing::TestWithParam<CountCase> {};
TEST_P(ListFreshLayout, ShowsTheFirstSlotsFromTheTop) {
  ListRig rig;
  ASSERT_TRUE(rig.list->Init(GetParam().items));
  EXPECT_EQ(rig.list->items().size(), 6u);
  EXPECT_EQ(rig.list->maxVisible(), 4);
  EXPECT_EQ(rig.VisibleIndices(), GetParam().visible);
  // The last row has no spacing after it: 50 items give 50 * 100 - 10 = 4990. No items would give
  // -10, so the height stops at 0.
  const float height = GetParam().items * 100.0f - 10.0f;
  EXPECT_FLOAT_EQ(rig.content->rect().height, height > 0 ? height : 0);
}
INSTANTIATE_TEST_SUITE_P(Table, ListFreshLayout,
                         ::testing::Values(CountCase{"Empty", 0, {}}, CountCase{"Shorter", 2, {0, 1}},
                                           CountCase{"Long", 50, {0, 1, 2, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListWrapper, SlidesTouchingOnlyTheViewsThatLeftOrEntered) {
  ListRig rig;
  ASSERT_TRUE(rig.list->Init(50));
  auto before = rig.Visible();
  // Init has already filled the first window; from here the count covers only what the scroll
  // causes.
  rig.fills = 0;
  // The first index is the scroll offset divided by the slot, rounded down: 150 / 100 gives 1.
  // Index 0 leaves and 4 enters, so one view is refilled and 1 to 3 keep theirs.
  rig.ScrollTo(150);  // window 1..4
  EXPECT_EQ(rig.VisibleIndices(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(rig.fills, 1) << "only index 4 entered";
  auto after = rig.Visible();
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(after[i], before[i]) << "index " << i << " kept its view";
  rig.fills = 0;
  rig.ScrollTo(50);  // back up: window 0..3
  EXPECT_EQ(rig.VisibleIndices(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(rig.fills, 1);
  // From window 0..3 to 4..7 nothing overlaps, so all four visible views take new indices.
  rig.ScrollTo(420);  // window 4..7
  EXPECT_EQ(rig.VisibleIndices(), (std::vector<int>{4, 5, 6, 7}));
  // The pool keeps the visible views first, in index order.
  auto it = rig.list->items().begin();
  for (int i = 4; i <= 7; ++i, ++it) EXPECT_EQ(rig.shownIndex.at(*it), i);
}

TEST(ListWrapper, AFlingLaysTheWindowOutAfreshAndAResetGoesToTheTop) {
  ListRig rig;
  ASSERT_TRUE(rig.list->Init(50));
  rig.ScrollTo(2000);  // far more than a viewport in one event
  EXPECT_EQ(rig.VisibleIndices(), (std::vector<int>{20, 21, 22, 23}));
  // 4880 lies beyond the furthest resting offset, 4990 - 300 = 4690, as in an overscroll. The
  // window would be 48..51, but only 48 and 49 exist.
  rig.ScrollTo(4880);  // the end: the window is clamped to the items
  EXPECT_EQ(rig.VisibleIndices(), (std::vector<int>{48, 49}));
  // Only two views are active after the clamp, so going back up must bring in 46 and 47 from the
  // spares, not just swap views that left for views that entered.
  rig.ScrollTo(4600);  // up a little from the clamped end
  EXPECT_EQ(rig.VisibleIndices(), (std::vector<int>{46, 47, 48, 49}));
  // Counted after the pool is built. Changing the item count must reuse these objects, also when
  // fewer rows are shown than before.
  std::size_t objects = rig.world.objectCount();
  rig.list->SetItemCount(3);
  EXPECT_FLOAT_EQ(rig.content->anchoredPosition().y, 0.0f);
  EXPECT_EQ(rig.VisibleIndices(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(rig.world.objectCount(), objects) << "the pool never grows";
  rig.list->SetItemCount(0);
  EXPECT_TRUE(rig.VisibleIndices().empty());
}

}  // namespace
}  // namespace Tavik
