/*
 * Checks where UI elements end up on screen, which of them the pointer hits and what is drawn for
 * them. Case tables first feed plain numbers to the rect and scale calculations. After that, a
 * fixture sets the screen size, builds a canvas in a world and places boxes on it, and the tests
 * read back rects, hits, draw items and group effects. Layout has y pointing up while screen space
 * has y pointing down from the top, so expected values often convert between the two.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/render/screen.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui.h"

namespace engine::ui {
namespace {

struct LayoutCase {
  const char* name;
  glm::vec2 aMin, aMax, pivot, size, pos;
  Rect expectRect;           // local rect
  glm::vec2 expectPosition;  // pivot relative to the parent's pivot
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name on a
// failure; without it the struct would be dumped as bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class RectLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RectLayoutTest, PlacesTheChildInItsParent) {
  const auto& c = GetParam();
  const Rect parent(-200, -100, 400, 200);  // parent pivot at its centre
  RectLayout l = ComputeRectLayout(parent, c.aMin, c.aMax, c.pivot, c.size, c.pos);
  EXPECT_EQ(l.rect, c.expectRect);
  EXPECT_EQ(l.localPosition, c.expectPosition);
}

// In BottomLeftCorner the anchor is the parent's corner (-200, -100), so the offset (10, 20) puts
// the pivot at (-190, -80). Where the anchors are apart, the size is added to the span between
// them: StretchedWithMargins gets 400 - 40 = 360 by 200 - 20 = 180. TopBarStretchedWide mixes
// both: the parent's width, a height of 60, and y at 100 - 10 = 90.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayoutTest,
    ::testing::Values(
        LayoutCase{"CentredFixed", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {0, 0}, Rect(-50, -25, 100, 50), {0, 0}},
        LayoutCase{"BottomLeftCorner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, Rect(0, 0, 100, 50), {-190, -80}},
        LayoutCase{"TopRightPivot", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {0, 0}, Rect(-100, -50, 100, 50), {200, 100}},
        LayoutCase{"Stretched", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, Rect(-200, -100, 400, 200), {0, 0}},
        LayoutCase{"StretchedWithMargins", {0, 0}, {1, 1}, {.5f, .5f}, {-40, -20}, {0, 0}, Rect(-180, -90, 360, 180), {0, 0}},
        LayoutCase{"TopBarStretchedWide", {0, 1}, {1, 1}, {.5f, 1}, {0, 60}, {0, -10}, Rect(-200, -60, 400, 60), {0, 90}}),
    [](const ::testing::TestParamInfo<LayoutCase>& i) { return std::string(i.param.name); });

struct ScaleCase {
  const char* name;
  glm::vec2 screen;
  float match;
  float expect;
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }
class ScalerTest : public ::testing::TestWithParam<ScaleCase> {};
TEST_P(ScalerTest, MatchesWidthOrHeightLogarithmically) {
  EXPECT_NEAR(ComputeScaleFactor(GetParam().screen, {720, 1280}, GetParam().match), GetParam().expect, 1e-4f);
}
// The two ratios are blended as logarithms: in WiderHalf the width ratio is 2 and the height ratio
// 1, so the factor is 2^0.5 = 1.41421 and not the plain mean of 1.5. A zero screen has no usable
// logarithm and falls back to 1.
INSTANTIATE_TEST_SUITE_P(
    Scaler, ScalerTest,
    ::testing::Values(ScaleCase{"Reference", {720, 1280}, 0.5f, 1.0f}, ScaleCase{"DoubleSize", {1440, 2560}, 0.3f, 2.0f},
                      ScaleCase{"WiderMatchWidth", {1440, 1280}, 0.0f, 2.0f},
                      ScaleCase{"WiderMatchHeight", {1440, 1280}, 1.0f, 1.0f},
                      ScaleCase{"WiderHalf", {1440, 1280}, 0.5f, 1.41421f}, ScaleCase{"ZeroScreen", {0, 0}, 0.5f, 1.0f}),
    [](const ::testing::TestParamInfo<ScaleCase>& i) { return std::string(i.param.name); });

// A canvas on a 720 x 1280 screen with a few controls.
class CanvasFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(720, 1280);
    root = world.CreateObject("HUD");
    canvas = &root->AddComponent<Canvas>();
    root->AddComponent<EventSystem>();
  }
  void TearDown() override { Screen::Reset(); }
  GameObject* Box(const char* name, GameObject* parent, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 size, glm::vec2 pos) {
    GameObject* o = world.CreateObject(name, parent);
    auto& rt = o->AddComponent<RectTransform>();
    rt.SetAnchors(aMin, aMax);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    o->AddComponent<Image>();
    return o;
  }
  std::string TopAt(glm::vec2 screen) {
    Graphic* g = EventSystem::RaycastTopmost(world, screen);
    return g ? g->gameObject().name() : "none";
  }
  World world;
  GameObject* root = nullptr;
  Canvas* canvas = nullptr;
};

TEST_F(CanvasFixture, ScreenRectsFollowAnchorsAndTheScaler) {
  GameObject* b = Box("BottomLeft", root, {0, 0}, {0, 0}, {100, 50}, {60, 35});  // centre at (60, 35) up
  Rect r = b->GetComponent<RectTransform>()->ScreenRect();
  // Centre (60, 35) with half the size taken off and added gives a left edge of 10 and a top edge
  // 60 above the bottom, hence y = 1220.
  EXPECT_EQ(r, Rect(10, 1280 - 60, 100, 50)) << "screen space is y down from the top";
  Screen::SetSize(1440, 2560);  // twice the reference: everything doubles
  canvas->UpdateLayout();
  EXPECT_EQ(b->GetComponent<RectTransform>()->ScreenRect(), Rect(20, 2560 - 120, 200, 100));
}

TEST_F(CanvasFixture, OutsideLocalPositionChangesBecomeTheAnchoredPosition) {
  GameObject* b = Box("B", root, {.5f, .5f}, {.5f, .5f}, {100, 100}, {0, 0});
  auto* rt = b->GetComponent<RectTransform>();
  // With centred anchors the anchor point is the parent's pivot, so the local and the anchored
  // position are the same numbers.
  b->transform().SetLocalPosition({30, -40, 0});  // e.g. a tween
  EXPECT_EQ(rt->anchoredPosition(), glm::vec2(30, -40));
  canvas->UpdateLayout();
  EXPECT_EQ(b->transform().localPosition(), glm::vec3(30, -40, 0)) << "the layout pass keeps the moved object where it is";
  rt->SetAnchoredPosition({5, 5});
  EXPECT_EQ(b->transform().localPosition(), glm::vec3(5, 5, 0));
}

TEST_F(CanvasFixture, HitTestSkipsHiddenAndNonTargetsAndHonoursGroupsAndMasks) {
  Box("Back", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  GameObject* panel = Box("Panel", root, {.5f, .5f}, {.5f, .5f}, {400, 400}, {0, 0});
  GameObject* front = Box("Front", panel, {.5f, .5f}, {.5f, .5f}, {100, 100}, {0, 0});
  // Panel covers x 160 to 560 and y 440 to 840, while Front covers only 310 to 410 by 590 to 690,
  // so corner lies on Panel and not on Front.
  const glm::vec2 centre(360, 640), corner(200, 500);
  EXPECT_EQ(TopAt(centre), "Front") << "later siblings and children draw on top";
  EXPECT_EQ(TopAt(corner), "Panel");
  EXPECT_EQ(TopAt({5, 5}), "Back");
  front->SetActive(false);
  EXPECT_EQ(TopAt(centre), "Panel") << "inactive objects are not hit";
  front->SetActive(true);
  front->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(TopAt(centre), "Panel");
  auto& group = panel->AddComponent<CanvasGroup>();
  group.blocksRaycasts = false;
  EXPECT_EQ(TopAt(centre), "Back") << "a group that does not block lets the pointer through";
  group.blocksRaycasts = true;
  front->GetComponent<Image>()->raycastTarget = true;
  // Front now spans x 490 to 590 while the mask ends at 560: x = 570 is on Front but cut off, and
  // x = 510 is inside both.
  front->GetComponent<RectTransform>()->SetAnchoredPosition({180, 0});  // half outside the panel
  panel->AddComponent<RectMask2D>();
  EXPECT_EQ(TopAt({360 + 180 + 30, 640}), "Back") << "outside the mask the child is not hit";
  EXPECT_EQ(TopAt({360 + 180 - 30, 640}), "Front");
  canvas->SetEnabled(false);
  EXPECT_EQ(TopAt(centre), "none");
}

TEST_F(CanvasFixture, HigherSortOrderCanvasIsOnTop) {
  Box("Low", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  GameObject* popupRoot = world.CreateObject("Popup");
  auto& popup = popupRoot->AddComponent<Canvas>();
  popup.sortOrder = 5;
  Box("High", popupRoot, {.5f, .5f}, {.5f, .5f}, {10, 10}, {0, 0});
  EXPECT_EQ(TopAt({360, 640}), "High");
  popup.sortOrder = -1;
  EXPECT_EQ(TopAt({360, 640}), "Low");
}

TEST_F(CanvasFixture, FilledImagesDrawTheFilledPart) {
  GameObject* bar = Box("Bar", root, {0, 0}, {0, 0}, {200, 20}, {100, 10});
  auto* img = bar->GetComponent<Image>();
  img->type = ImageType::Filled;
  img->fillMethod = FillMethod::Horizontal;
  img->SetFillAmount(0.25f);
  DrawList dl;
  canvas->BuildDrawList(dl);
  auto items = dl.ItemsOf(img);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->rect, Rect(0, 1260, 50, 20));
  // The uv is cut along with the rect, so the picture is cropped and not squeezed.
  EXPECT_EQ(items[0]->uv, Rect(0, 0, 0.25f, 1));
  img->fillOrigin = 1;  // from the right
  // The same list is filled again, so each build has to replace the items of the one before.
  canvas->BuildDrawList(dl);
  EXPECT_EQ(dl.ItemsOf(img)[0]->rect, Rect(150, 1260, 50, 20));
  img->fillMethod = FillMethod::Vertical;
  img->fillOrigin = 0;  // from the bottom
  img->SetFillAmount(0.5f);
  canvas->BuildDrawList(dl);
  EXPECT_EQ(dl.ItemsOf(img)[0]->rect, Rect(0, 1270, 200, 10));
  img->SetFillAmount(2.0f);
  EXPECT_EQ(img->fillAmount(), 1.0f);
  // NaN compares false with every number, so a bare range clamp could let it through; here it has
  // to count as empty.
  img->SetFillAmount(NAN);
  EXPECT_EQ(img->fillAmount(), 0.0f);
  canvas->BuildDrawList(dl);
  EXPECT_TRUE(dl.ItemsOf(img).empty()) << "an empty fill draws nothing";
}

TEST_F(CanvasFixture, RadialFillCoversItsShareOfTheRect) {
  GameObject* ring = Box("Ring", root, {.5f, .5f}, {.5f, .5f}, {100, 100}, {0, 0});
  auto* img = ring->GetComponent<Image>();
  img->type = ImageType::Filled;
  img->fillMethod = FillMethod::Radial360;
  for (float f : {0.125f, 0.25f, 0.6f, 1.0f}) {
    img->SetFillAmount(f);
    DrawList dl;
    canvas->BuildDrawList(dl);
    auto items = dl.ItemsOf(img);
    ASSERT_EQ(items.size(), 1u);
    double area = 0;
    const auto& t = items[0]->triangles;
    // Writing the bound as i + 2 < size avoids unsigned wrap-around on an empty list. Half the
    // cross product is a triangle's area, and fabs makes its winding irrelevant.
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      glm::vec2 a = t[i].position, b = t[i + 1].position, c = t[i + 2].position;
      area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
    }
    // The 100 x 100 rect has 10000 square pixels, so a fill of 0.6 must cover 6000 give or take
    // 100. Gaps and overlapping triangles both shift the sum.
    EXPECT_NEAR(area, 10000.0 * f, 10000.0 * 0.01) << "fill " << f;
  }
}

TEST_F(CanvasFixture, CanvasGroupAlphaAndInteractableReachTheControls) {
  GameObject* b = Box("Button", root, {.5f, .5f}, {.5f, .5f}, {100, 100}, {0, 0});
  auto& button = b->AddComponent<Button>();
  auto& group = root->AddComponent<CanvasGroup>();
  group.alpha = 0.5f;
  EXPECT_FLOAT_EQ(b->GetComponent<Image>()->DrawnColour().a, 0.5f);
  EXPECT_TRUE(button.IsInteractable());
  group.interactable = false;
  EXPECT_FALSE(button.IsInteractable());
  // No frame runs in this test, so the tint is refreshed by hand before it is read.
  button.UpdateTint();
  EXPECT_EQ(b->GetComponent<Image>()->tint, button.colors.disabledColor) << "non-interactable looks dimmed";
}

}  // namespace
}  // namespace engine::ui
