// The vision sector: which unit or corpse the sight rays meet first, the live sector clipped by
// walls (with the edge search), the static fan, and the ground disc of ConeView.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "enemies/vision/arc_view.h"
#include "enemies/vision/nav_helpers.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"

namespace {

// Layer numbers, not masks: 1u << kBlock gives the bit that the view's layer fields need.
constexpr int kBaby = 10, kBlock = 17, kDead = 23;

// The eye stands at the origin looking along +z, so an angle or a distance in a test can be read
// straight off the coordinates. The world owns the eye and the view.
class ArcViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetSink([this](engine::LogLevel, std::string_view m) { logs.emplace_back(m); });
    eye = world.CreateObject("Eye");
    view = &eye->AddComponent<ArcView>();
    // Two separate masks: hitLayer holds what the sight rays can meet, wallLayer what cuts the
    // drawn sector short. Block is in both, so such a wall hides what stands behind it.
    view->hitLayer = (1u << kBaby) | (1u << kDead) | (1u << kBlock);
    view->wallLayer = 1u << kBlock;
    // Spares the sight tests a mesh object; the fan test turns drawing back on.
    view->notRender = true;
  }
  // The sink writes into logs, which is destroyed before world. Left in place, a message logged
  // while the world goes down would reach a dead vector.
  void TearDown() override { engine::Log::SetSink({}); }
  // A standing body (capsule 0.25 x 0.8) at `yaw` degrees and `distance` from the eye.
  engine::GameObject* Body(int layer, float yaw, float distance) {
    engine::GameObject* o = world.CreateObject("Body" + std::to_string(layer));
    o->SetLayer(layer);
    // Yaw 0 is straight ahead and positive yaw is to the right, so a body at -10 stands left of
    // the middle.
    o->transform().SetPosition(ArcView::DirectionFromAngle(yaw) * distance);
    auto& c = o->AddComponent<engine::CapsuleCollider>();
    c.SetRadius(0.25f);
    c.SetHeight(0.8f);
    c.SetCenter({0, 0.4f, 0});
    return o;
  }
  engine::GameObject* Wall(int layer, glm::vec3 centre, glm::vec3 size) {
    engine::GameObject* o = world.CreateObject("Wall");
    o->SetLayer(layer);
    o->transform().SetPosition(centre);
    o->AddComponent<engine::BoxCollider>().SetSize(size);
    return o;
  }
  engine::GameObject* Seen() {
    world.Step();  // the colliders enter the physics world
    return view->InSideByRay();
  }
  // Each find result is a bool added as 0 or 1, so a message counts once however often the text
  // occurs in it.
  int Logs(const std::string& part) const {
    int n = 0;
    for (const auto& l : logs) n += l.find(part) != std::string::npos;
    return n;
  }

  engine::World world;
  engine::GameObject* eye = nullptr;
  ArcView* view = nullptr;
  std::vector<std::string> logs;
};

struct Placed {
  int layer;
  float yaw;
  float distance;
};
// wallOnHitLayer matters only when wall is true; the rows without a wall leave it false.
struct SightCase {
  const char* name;
  int n;
  std::vector<Placed> bodies;
  bool wallOnHitLayer;   // a wall at z 1.5 across the view, on Block (else on Default)
  bool wall;
  int expected;          // index into bodies, -1: nothing seen
};

// Joins the fixture's world and helpers with a table row as the parameter, so each row starts with
// a new world.
class SightTable : public ArcViewTest, public ::testing::WithParamInterface<SightCase> {};

TEST_P(SightTable, FirstUnitOrCorpseMetFromTheLeftIsSeen) {
  const SightCase& c = GetParam();
  view->n = c.n;
  std::vector<engine::GameObject*> made;
  for (const Placed& p : c.bodies) made.push_back(Body(p.layer, p.yaw, p.distance));
  if (c.wall) {
    if (c.wallOnHitLayer) {
      Wall(kBlock, {0, 0.4f, 1.5f}, {4, 0.8f, 0.2f});
    } else {
      // Bit 0 is the Default layer. It is not in hitLayer, so the sight rays pass through this
      // wall.
      view->wallLayer = 1u;  // the drawn sector stops at it, the sight does not
      Wall(0, {0, 0.4f, 1.5f}, {4, 0.8f, 0.2f});
    }
  }
  engine::GameObject* seen = Seen();
  if (c.expected < 0)
    EXPECT_EQ(seen, nullptr) << (seen ? seen->name() : "");
  else
    EXPECT_EQ(seen, made[static_cast<std::size_t>(c.expected)]);
}

INSTANTIATE_TEST_SUITE_P(
    Sight, SightTable,
    ::testing::Values(
        SightCase{"AheadInRange", 15, {{kBaby, 0, 3}}, false, false, 0},
        SightCase{"BeyondTheRadius", 15, {{kBaby, 0, 5.6f}}, false, false, -1},
        SightCase{"OnTheRightEdge", 15, {{kBaby, 22.5f, 3}}, false, false, 0},
        SightCase{"OutsideTheAngle", 15, {{kBaby, 40, 3}}, false, false, -1},
        SightCase{"BehindAWallItHits", 15, {{kBaby, 0, 3}}, true, true, -1},
        SightCase{"BehindAWallOnlyDrawn", 15, {{kBaby, 0, 3}}, false, true, 0},
        SightCase{"CorpseOnAnEarlierRayHidesTheUnit", 15, {{kBaby, 10, 2}, {kDead, -15, 3}}, false, false, 1},
        SightCase{"TwoUnitsTheLeftOneWins", 15, {{kBaby, 10, 2}, {kBaby, -10, 3}}, false, false, 1},
        SightCase{"OneStepSeesOnlyTheEdges", 1, {{kBaby, 0, 3}}, false, false, -1},
        SightCase{"OneStepSeesTheEdge", 1, {{kBaby, -22.5f, 3}}, false, false, 0}),
    [](const ::testing::TestParamInfo<SightCase>& info) { return std::string(info.param.name); });

TEST_F(ArcViewTest, NoStepsOrZeroScaleSeesNothingAndLogsOnce) {
  Body(kBaby, 0, 3);
  view->n = 0;
  EXPECT_EQ(Seen(), nullptr);
  // Asked again in the same frame and once more after a step: the message must stay single across
  // frames too.
  EXPECT_EQ(view->InSideByRay(), nullptr);
  world.Step();
  EXPECT_EQ(view->InSideByRay(), nullptr);
  EXPECT_EQ(Logs("n is 0"), 1);

  engine::GameObject* flat = world.CreateObject("Flat");
  // One zero axis is enough to make the scale unusable, though the other two are 1.
  flat->transform().SetLocalScale({0, 1, 1});
  auto& squashed = flat->AddComponent<ArcView>();
  squashed.hitLayer = view->hitLayer;
  squashed.notRender = true;
  world.Step();
  EXPECT_EQ(squashed.InSideByRay(), nullptr);
  // Drawing and resizing depend on the scale as well, so they have to give up in the same way and
  // share the one message with the sight query.
  squashed.UpdateMesh();
  squashed.SetData(2.0f, 30.0f);
  EXPECT_EQ(Logs("zero world scale"), 1);
}

TEST_F(ArcViewTest, OpenGroundDrawsTheFullFanWithTheRimAtOne) {
  // The mesh goes to a separate child through viewRender, while the rays start from the eye.
  engine::GameObject* sector = world.CreateObject("Sector", eye);
  sector->AddComponent<engine::MeshFilter>();
  view->viewRender = engine::MakeHandle(sector);
  view->notRender = false;
  // Nothing calls UpdateMesh here; the step alone has to draw the sector.
  world.Step();
  // n steps have n + 1 ends, so 15 steps give 16 outline points. With no wall in the way the edge
  // search adds none.
  ASSERT_EQ(view->ViewPoints().size(), 16u);
  for (float u : view->UvViews()) EXPECT_FLOAT_EQ(u, 1.0f);
  const auto& mesh = view->ViewMesh();
  ASSERT_NE(mesh, nullptr);
  // The 16 outline points and the apex, which comes first in the live mesh.
  EXPECT_EQ(mesh->vertices.size(), 17u);
  EXPECT_EQ(mesh->GetTriangles().size(), 15u * 3u);
  EXPECT_EQ(mesh->vertices[0], glm::vec3(0.0f));
  EXPECT_EQ(sector->GetComponent<engine::MeshFilter>()->sharedMesh, mesh);
  EXPECT_TRUE(mesh->Validate().empty()) << mesh->Validate();
}

TEST_F(ArcViewTest, AWallOverTheLeftHalfClipsTheSectorAndItsEndIsFoundClosely) {
  Wall(kBlock, {-2.6f, 0, 2.5f}, {4.8f, 1, 1});  // x -5 .. -0.2, z 2 .. 3
  // Seen from the eye the wall ends at its far right corner (the rays graze its side face).
  const float end = glm::degrees(std::atan2(-0.2f, 3.0f));
  world.Step();
  view->UpdateMesh();
  const auto& pts = view->ViewPoints();
  std::string outline;
  for (const glm::vec3& p : pts) outline += " (" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")";
  ASSERT_GT(pts.size(), 16u) << "the edge search added the wall's end:" << outline;
  bool found = false;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    const float a = glm::degrees(std::atan2(pts[i].x, pts[i].z));
    const float b = glm::degrees(std::atan2(pts[i + 1].x, pts[i + 1].z));
    // A point counts as on the wall if it falls short of the full radius; the outline must step
    // from such a point to one at full reach.
    const bool onWall = glm::length(pts[i]) < view->radius - 1e-3f;
    const bool open = std::abs(glm::length(pts[i + 1]) - view->radius) < 1e-3f;
    if (onWall && open) {
      found = true;
      EXPECT_LE(a, end + 1e-3f);
      EXPECT_GE(b, end - 1e-3f);
      // Neighbouring rays are 3 degrees apart and five halvings bring that down to about 0.094,
      // the widest gap allowed between the last wall point and the first open one.
      EXPECT_LE(b - a, 45.0f / 15.0f / 32.0f + 1e-3f) << "the jump lies within angle / n / 2^5 of the wall's end";
    }
  }
  EXPECT_TRUE(found) << "the outline follows the wall, then jumps to full reach:" << outline;
  // The wall's farthest visible corner is about 3.01 from the eye, so 3.1 leaves a little room.
  // The 0.1 degrees keep points right at the jump out of this check.
  for (const glm::vec3& p : pts)
    if (glm::degrees(std::atan2(p.x, p.z)) < end - 0.1f)
      EXPECT_LT(glm::length(p), 3.1f) << "left of the end the outline lies on the wall";
}

// A found point may have all its coordinates zero, so a zero vector cannot stand for "no point";
// that is why the edge points are optional.
TEST_F(ArcViewTest, AnEdgePointAtTheOriginIsAPoint) {
  eye->transform().SetPosition({0, 0, -2});
  // The ray at 0 meets the near face at the origin, just inside the end at x 0.001. The later
  // halvings, 1.5, 0.75, 0.375 and 0.1875 degrees, all pass to the right of it, so that first hit
  // stays the result.
  Wall(kBlock, {-2.4995f, 0, 0.5f}, {5.001f, 1, 1});  // near face at z 0, right end at x 0.001
  world.Step();
  const ArcView::ViewCastInfo left = view->ViewCast(-3.0f);
  const ArcView::ViewCastInfo right = view->ViewCast(3.0f);
  ASSERT_TRUE(left.hit);
  ASSERT_FALSE(right.hit);
  const ArcView::EdgeInfo edge = view->FindEdge(left, right);
  ASSERT_TRUE(edge.pointA.has_value()) << "the first bisection met the wall at (0, 0, 0)";
  EXPECT_LT(glm::length(*edge.pointA), 1e-3f);
  ASSERT_TRUE(edge.pointB.has_value());
}

TEST_F(ArcViewTest, TheStaticFanReachesTheRadiusInWorldUnits) {
  // Set before SetData, which has to divide by the scale: a radius of 3 in the world becomes 1.5
  // in the mesh.
  eye->transform().SetLocalScale(glm::vec3(2.0f));
  eye->AddComponent<engine::MeshFilter>();
  view->n = 4;
  view->SetData(3.0f, 90.0f);
  EXPECT_EQ(view->Radius(), 3.0f);
  EXPECT_EQ(view->Angle(), 90.0f);
  const auto& mesh = eye->GetComponent<engine::MeshFilter>()->sharedMesh;
  ASSERT_NE(mesh, nullptr);
  // Five rim points for four steps, then the apex. Here it comes last, at index 5, while the live
  // sector has it first, so the triangles of the two meshes are numbered differently.
  ASSERT_EQ(mesh->vertices.size(), 6u);
  for (int i = 0; i <= 4; ++i) EXPECT_NEAR(glm::length(mesh->vertices[static_cast<std::size_t>(i)]) * 2.0f, 3.0f, 1e-4f);
  // The left edge is at -45 degrees and the local radius is 1.5, which gives x of about -1.06.
  EXPECT_NEAR(mesh->vertices[0].x, -1.5f / std::sqrt(2.0f), 1e-4f) << "the first vertex is the left edge";
  EXPECT_EQ(mesh->vertices[5], glm::vec3(0.0f));
  const auto& tris = mesh->GetTriangles();
  ASSERT_EQ(tris.size(), 12u);
  EXPECT_EQ((std::vector<std::uint32_t>(tris.begin(), tris.begin() + 3)), (std::vector<std::uint32_t>{0, 1, 5}));
  for (const glm::vec3& n : mesh->normals) EXPECT_EQ(n, glm::vec3(0, 1, 0));
}

TEST(ConeViewTest, TenSegmentsDrawTenTrianglesClosingOnTheFirstRimPoint) {
  engine::World world;
  engine::GameObject* centre = world.CreateObject("Centre");
  centre->transform().SetPosition({1, 0, 2});
  engine::GameObject* disc = world.CreateObject("Disc");
  disc->AddComponent<engine::MeshFilter>();
  auto& cone = disc->AddComponent<ConeView>();
  cone.centerTransform = engine::MakeHandle(centre);
  world.Step();
  const auto& mesh = disc->GetComponent<engine::MeshFilter>()->sharedMesh;
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->vertices.size(), 11u);
  const auto& tris = mesh->GetTriangles();
  // Ten segments of three indices. The last triangle starts at 27 and must wrap from rim point 9
  // to rim point 0, or the disc would have a gap.
  ASSERT_EQ(tris.size(), 30u);
  EXPECT_EQ(tris[27], 9u);
  EXPECT_EQ(tris[28], 0u) << "the last triangle closes back to the first rim point";
  EXPECT_EQ(tris[29], 10u);
  EXPECT_NEAR(glm::distance(mesh->vertices[0], glm::vec3(1, 0, 5)), 0.0f, 1e-4f) << "rim point 0 lies ahead of the centre";
  EXPECT_EQ(mesh->vertices[10], glm::vec3(0.0f));
  EXPECT_EQ(mesh->uv[0], glm::vec2(1, 0));
  EXPECT_EQ(mesh->uv[10], glm::vec2(0, 0));
}

}  // namespace
