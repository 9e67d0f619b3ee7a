/*
 * Checks the geometry and batches that Renderer2D builds on the CPU, and the order in which
 * registered drawers run. Begin sets the screen size, which is also the outermost clip, and
 * PushClip and PopClip narrow and restore it. Quads are cut against the current clip, with their
 * uvs, while free triangles stay whole and get a scissor batch instead. Drawers are registered
 * statically and run by RunDrawers on any renderer, lowest order first, with a handle to remove
 * each.
 */
#include "platform/render/renderer_2d.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"

namespace engine {
namespace {

// Rectangles are given as x, y, width and height.
struct ClipCase {
  std::string name;
  Rect clip;
  Rect quad;
  // When false, the two expected rectangles are left empty and not looked at.
  bool drawn;
  Rect expectRect;  // the surviving part
  Rect expectUv;    // its uvs when the quad shows the whole texture
};

class Renderer2DClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(Renderer2DClip, CutsPositionsAndUvs) {
  const ClipCase& c = GetParam();
  Renderer2D r;
  r.Begin({720, 1280});
  r.PushClip(c.clip);
  r.DrawQuad(c.quad, Rect(0, 0, 1, 1), nullptr, {1, 1, 1, 1});
  r.PopClip();
  if (!c.drawn) {
    EXPECT_EQ(r.triangleCount(), 0u);
    return;
  }
  ASSERT_EQ(r.vertices().size(), 4u);
  // Vertices 0 and 2 are opposite corners, minimum and maximum, so these two pin down the whole
  // quad.
  const auto& v = r.vertices();
  EXPECT_FLOAT_EQ(v[0].position.x, c.expectRect.xMin());
  EXPECT_FLOAT_EQ(v[0].position.y, c.expectRect.yMin());
  EXPECT_FLOAT_EQ(v[2].position.x, c.expectRect.xMax());
  EXPECT_FLOAT_EQ(v[2].position.y, c.expectRect.yMax());
  EXPECT_FLOAT_EQ(v[0].uv.x, c.expectUv.xMin());
  EXPECT_FLOAT_EQ(v[0].uv.y, c.expectUv.yMin());
  EXPECT_FLOAT_EQ(v[2].uv.x, c.expectUv.xMax());
  EXPECT_FLOAT_EQ(v[2].uv.y, c.expectUv.yMax());
  ASSERT_EQ(r.batches().size(), 1u);
  EXPECT_FALSE(r.batches()[0].scissor) << "CPU-clipped quads need no scissor";
}

// In BottomQuarterCut the quad spans y 40 to 80 and the clip starts at 50, so 10 of 40 units go: v
// starts at 0.25 and 0.75 remains. A quad starting at x = 100, where the clip ends, has no width
// left and draws nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, Renderer2DClip,
    ::testing::Values(
        ClipCase{"Inside", Rect(0, 0, 100, 100), Rect(10, 10, 20, 20), true, Rect(10, 10, 20, 20), Rect(0, 0, 1, 1)},
        ClipCase{"Outside", Rect(0, 0, 100, 100), Rect(200, 10, 20, 20), false, {}, {}},
        ClipCase{"TouchingEdgeOnly", Rect(0, 0, 100, 100), Rect(100, 10, 20, 20), false, {}, {}},
        ClipCase{"RightHalfCut", Rect(0, 0, 100, 100), Rect(90, 0, 20, 10), true, Rect(90, 0, 10, 10), Rect(0, 0, 0.5f, 1)},
        ClipCase{"BottomQuarterCut", Rect(0, 50, 100, 100), Rect(0, 40, 10, 40), true, Rect(0, 50, 10, 30), Rect(0, 0.25f, 1, 0.75f)},
        ClipCase{"ClipInsideQuad", Rect(25, 25, 50, 50), Rect(0, 0, 100, 100), true, Rect(25, 25, 50, 50), Rect(0.25f, 0.25f, 0.5f, 0.5f)}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return info.param.name; });

TEST(Renderer2D, NestedClipsIntersectAndPopRestores) {
  Renderer2D r;
  r.Begin({720, 1280});
  r.PushClip(Rect(0, 0, 100, 100));
  r.PushClip(Rect(50, 50, 100, 100));
  // 0..100 and 50..150 overlap in 50..100 on both axes.
  EXPECT_EQ(r.currentClip(), Rect(50, 50, 50, 50));
  r.PopClip();
  EXPECT_EQ(r.currentClip(), Rect(0, 0, 100, 100));
  r.PopClip();
  r.PopClip();  // unbalanced: ignored
  EXPECT_EQ(r.currentClip(), Rect(0, 0, 720, 1280));
}

TEST(Renderer2D, BatchesBreakOnTextureAndScissorChanges) {
  Texture a(4, 4), b(4, 4);
  Renderer2D r;
  r.Begin({100, 100});
  r.DrawQuad(Rect(0, 0, 10, 10), Rect(0, 0, 1, 1), &a, {1, 1, 1, 1});
  r.DrawQuad(Rect(10, 0, 10, 10), Rect(0, 0, 1, 1), &a, {1, 1, 1, 1});  // same batch
  r.DrawQuad(Rect(20, 0, 10, 10), Rect(0, 0, 1, 1), &b, {1, 1, 1, 1});  // new texture
  r.PushClip(Rect(0, 0, 50, 50));
  const Vertex2D tri[3] = {{{0, 0}, {0, 0}, {1, 1, 1, 1}}, {{10, 0}, {1, 0}, {1, 1, 1, 1}}, {{0, 10}, {0, 1}, {1, 1, 1, 1}}};
  // Same texture as the quad before it, so the scissor alone forces the new batch.
  r.DrawTriangles(tri, &b);  // scissored
  r.PopClip();
  ASSERT_EQ(r.batches().size(), 3u);
  EXPECT_EQ(r.batches()[0].indexCount, 12u);
  EXPECT_EQ(r.batches()[1].texture, &b);
  EXPECT_TRUE(r.batches()[2].scissor);
  EXPECT_EQ(r.batches()[2].clip, Rect(0, 0, 50, 50));
  // Three quads of six indices come first: 12 in the first batch and 6 in the second.
  EXPECT_EQ(r.batches()[2].firstIndex, 18u);
  for (uint32_t i : r.indices()) EXPECT_LT(i, r.vertices().size());
}

TEST(Renderer2D, DrawersRunInOrderAndSurviveThrowsAndRemoval) {
  std::string trace;
  // Declared ahead of the drawers because one of them captures it by reference; it is assigned
  // further down.
  Renderer2D::DrawerHandle late;
  auto h2 = Renderer2D::AddDrawer(2, [&](Renderer2D&) { trace += "2"; });
  auto h1 = Renderer2D::AddDrawer(1, [&](Renderer2D& r) {
    trace += "1";
    r.PushClip(Rect(0, 0, 1, 1));  // left pushed, then throws
    throw std::runtime_error("boom");
  });
  auto h1b = Renderer2D::AddDrawer(1, [&](Renderer2D& r) {
    trace += "b";
    EXPECT_EQ(r.clipDepth(), 0u) << "a failed drawer's clips must not leak";
    // Removes a drawer that is still due in this run; it must be skipped, so "3" never appears.
    late.Reset();
  });
  late = Renderer2D::AddDrawer(3, [&](Renderer2D&) { trace += "3"; });
  Renderer2D r;
  LogCapture capture;
  r.RunDrawers({10, 10});
  // Order beats registration: "2" was added first but runs last. Equal orders run as registered,
  // so "1" comes before "b".
  EXPECT_EQ(trace, "1b2");
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "boom"));
  h2.Reset();
  trace.clear();
  r.RunDrawers({10, 10});
  // The drawer that threw is still registered and runs again.
  EXPECT_EQ(trace, "1b");
}

// A screen raises its canvas's sort order after the canvas registered its drawer: the new order
// must take effect, or a popup would draw under the screen it covers.
TEST(Renderer2D, DrawersWithAnOrderSourceAreResortedEachRun) {
  std::string trace;
  int popupOrder = 0;
  auto screen = Renderer2D::AddDrawer(50, [&](Renderer2D&) { trace += "S"; });
  // The order is a function here, asked again on each run: 0 puts the popup before 50, 110 after
  // it.
  auto popup = Renderer2D::AddDrawer([&] { return popupOrder; }, [&](Renderer2D&) { trace += "P"; });
  Renderer2D r;
  r.RunDrawers({10, 10});
  EXPECT_EQ(trace, "PS");
  popupOrder = 110;
  trace.clear();
  r.RunDrawers({10, 10});
  EXPECT_EQ(trace, "SP");
}

}  // namespace
}  // namespace engine
