// Cutting: circle and domain cuts, the walkable pieces, the geometry library contract, the
// block invariants over random cuts, the segment domain and the level-placed shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "grass_fixture.h"
#include "level/field/base_carve.h"
#include "level/field/carve.h"
#include "level/field/grass_block.h"
#include "level/field/grass_walkable.h"
#include "level/field/lake.h"
#include "level/field/rect_domain.h"
#include "platform/render/line_renderer.h"
#include "platform/render/renderers.h"

using namespace Tavik;

namespace {

// ---- A spy on the geometry library ------------------------------------------------------------

struct Spy {
  // The record is static because makeMesh is a plain function pointer, so the function put there
  // has no object to keep it in.
  static std::vector<std::vector<glm::ivec2>> calls;
  // Copies the cells before passing them on, so the record does not depend on how long the
  // caller's array lives. The array is flat: cell k sits at 2k and 2k + 1.
  static void MakeMesh(const int32_t* cells, int32_t count) {
    std::vector<glm::ivec2> got;
    for (int32_t k = 0; k < count; ++k) got.emplace_back(cells[2 * k], cells[2 * k + 1]);
    calls.push_back(got);
    // Goes through Library(), not Current(): while a SpyScope lives, Current() holds this very
    // function and the call would recurse without end.
    GeometryPlugin::Library().makeMesh(cells, count);
  }
};
std::vector<std::vector<glm::ivec2>> Spy::calls;

// Keeps the spy installed for one scope. The destructor puts the library's table back even when an
// ASSERT leaves the test early. Scopes must not nest: an inner one would clear the shared record
// and uninstall the spy for the outer one.
class SpyScope {
 public:
  SpyScope() {
    Spy::calls.clear();
    GeometryPlugin::Current().makeMesh = &Spy::MakeMesh;
  }
  ~SpyScope() { GeometryPlugin::Current() = GeometryPlugin::Library(); }
};

// The leaf that holds a point.
GrassBlock* LeafAt(GrassBlock& b, float x, float z) {
  const float h = b.SquareSize() * 0.5f;
  // Bounds are inclusive, so a point on a shared edge lies in two squares and the first child in
  // order wins. Height plays no part.
  if (std::fabs(x - b.Position().x) > h || std::fabs(z - b.Position().z) > h) return nullptr;
  if (b.IsLeaf()) return &b;
  for (auto& c : b.Children()) {
    // A block may lack some children, so a point inside the root's square can still end at the
    // nullptr below.
    if (!c) continue;
    if (GrassBlock* leaf = LeafAt(*c, x, z)) return leaf;
  }
  return nullptr;
}

// The standing tuft of cell (i, j) of a leaf: its exact cell centre.
glm::vec3 CellCentre(const GrassBlock& leaf, int i, int j) {
  // The list holds standing tufts only, so a centre must be read before its cell is cut.
  for (const GrassUnit* u = leaf.Units(); u; u = u->next)
    if (u->intPos == glm::ivec2(i, j)) return u->position;
  // ADD_FAILURE marks the test failed without stopping it; the caller goes on with the origin as
  // its point.
  ADD_FAILURE() << "no standing tuft in cell " << i << ", " << j;
  return glm::vec3(0.0f);
}

TEST(GrassPlugin, CellsPassedInCuttingOrderAndFullLeafSkipsTheLibrary) {
  grasstest::GrassWorld w(1);
  SpyScope spy;
  GrassBlock* leaf = LeafAt(*w.grass.blocks()[0], 0.2f, 0.2f);  // leaf centred (0.2, 0.2)
  ASSERT_TRUE(leaf);
  // First cut: cells (0,0) and (0,1); second: (1,0).
  const glm::vec3 c00 = CellCentre(*leaf, 0, 0), c01 = CellCentre(*leaf, 0, 1), c10 = CellCentre(*leaf, 1, 0);
  // Cell centres are 0.1 apart, so the midpoint lies 0.05 from both and a radius of 0.051 takes
  // just these two; the next nearest centres are about 0.112 away.
  ASSERT_TRUE(w.grass.CarveCircle((c00 + c01) * 0.5f, nullptr, 0.051f));
  ASSERT_TRUE(w.grass.CarveCircle(c10, nullptr, 0.0f)) << "radius 0 on a cell centre removes that tuft";
  ASSERT_EQ(Spy::calls.size(), 2u);
  EXPECT_EQ(Spy::calls[0], (std::vector<glm::ivec2>{{0, 0}, {0, 1}}));
  // The second call gets the leaf's whole list so far with the new cell at its end, so the piece
  // is made from all cut cells and not from the latest cut alone.
  EXPECT_EQ(Spy::calls[1], (std::vector<glm::ivec2>{{0, 0}, {0, 1}, {1, 0}}));
  EXPECT_TRUE(leaf->WalkableOn());
  EXPECT_FLOAT_EQ(leaf->Walkable()->transform().localScale().x, 1.0f);
  // The piece covers exactly the three cut cells (0.03 square units), facing up.
  const auto& mesh = leaf->WalkablePiece()->mesh();
  float area = 0;
  for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
    const glm::vec3 a = mesh->vertices[mesh->indices[t]], b = mesh->vertices[mesh->indices[t + 1]],
                    c = mesh->vertices[mesh->indices[t + 2]];
    // The y part of (b - a) x (c - a): its sign gives the facing and its size is twice the area.
    // For a = (0, 0), b = (0, 1), c = (1, 0) in (x, z) it is 1 * 1 - 0 * 0 = 1, so the triangle
    // faces up with area 0.5.
    const float up = (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
    EXPECT_GT(up, 0.0f) << "triangle " << t / 3 << " faces up";
    area += up * 0.5f;
  }
  EXPECT_NEAR(area, 0.03f, 1e-5f);

  // A cut that clears a whole untouched leaf at once finishes it with the square; no library call.
  GrassBlock* other = LeafAt(*w.grass.blocks()[0], -1.0f, -1.0f);
  // The leaf's corner cells lie 0.15 out on both axes, about 0.212 from the centre, so 0.22 clears
  // all 16; the neighbours' nearest centres are about 0.255 away and stay.
  ASSERT_TRUE(w.grass.CarveCircle(other->Position(), nullptr, 0.22f));
  EXPECT_TRUE(other->Finished());
  EXPECT_TRUE(other->WalkablePiece()->IsSquare());
  EXPECT_FLOAT_EQ(other->Walkable()->transform().localScale().x, 0.4f);
  EXPECT_EQ(Spy::calls.size(), 2u);
}

TEST(GrassPlugin, LeafPieceReusesItsWorkingArrays) {
  grasstest::GrassWorld w(1);
  GrassBlock* leaf = LeafAt(*w.grass.blocks()[0], 0.2f, 0.2f);
  // Cuts 15 of the 16 cells one at a time, row by row: k = 6 gives cell (1, 2). Cell (3, 3) stays,
  // which keeps the leaf unfinished.
  for (int k = 0; k < 15; ++k) {
    const glm::vec3 at = CellCentre(*leaf, k / 4, k % 4);
    ASSERT_TRUE(w.grass.CarveCircle(at, nullptr, 0.0f));
  }
  EXPECT_FALSE(leaf->Finished());
  EXPECT_LE(leaf->WalkablePiece()->growCount(), 4) << "arrays grow a few times, not at every cut";
}

TEST(GrassCarve, HeightCountsInSpaceAndACutOfNothingChangesNothing) {
  grasstest::GrassWorld w(1);
  GrassBlock& root = *w.grass.blocks()[0];
  const int before = root.VertexCount();
  // At height 0.3 with radius 0.5 the circle reaches 0.4 on the ground plane.
  ASSERT_TRUE(w.grass.CarveCircle(glm::vec3(0.05f, 0.3f, 0.05f), nullptr, 0.5f));
  // A std::function because the lambda calls itself. The reach checked is sqrt(0.5 * 0.5 - 0.3 *
  // 0.3) = sqrt(0.16) = 0.4, with 1e-5 left for rounding.
  std::function<void(const GrassBlock&)> check = [&](const GrassBlock& b) {
    if (b.IsLeaf()) {
      for (const GrassUnit* u = b.Units(); u; u = u->next)
        EXPECT_GT(std::hypot(u->position.x - 0.05f, u->position.z - 0.05f), 0.4f - 1e-5f);
      return;
    }
    for (auto& c : b.Children()) {
      if (c) check(*c);
    }
  };
  check(root);
  EXPECT_LT(root.VertexCount(), before);
  // Nothing left there: no flag, piece or count moves.
  root.RendererOutdated(false);
  const int after = root.VertexCount();
  EXPECT_FALSE(w.grass.CarveCircle(glm::vec3(0.05f, 0.3f, 0.05f), nullptr, 0.5f));
  EXPECT_FALSE(root.RendererOutdated());
  EXPECT_EQ(root.VertexCount(), after);
}

TEST(GrassCarve, EightBlockClearedAtOnceFinishesWithItsOwnPiece) {
  grasstest::GrassWorld w(1);
  GrassBlock& root = *w.grass.blocks()[0];
  // The 0.8 block centred (0.4, 0.4): quarter (1.6,1.6) -> (0.8,0.8) -> (0.4,0.4).
  GrassBlock* eight = root.Children()[3]->Children()[0]->Children()[0].get();
  ASSERT_FLOAT_EQ(eight->SquareSize(), 0.8f);
  // The block's farthest cell centres are 0.35 out on both axes, about 0.495 away, so radius 0.6
  // clears all its leaves in one cut.
  ASSERT_TRUE(w.grass.CarveCircle(eight->Position(), nullptr, 0.6f));
  EXPECT_TRUE(eight->Finished());
  EXPECT_TRUE(eight->WalkableOn());
  // The leaves are finished but keep their own pieces off, since the parent's piece covers the
  // same ground and theirs would overlap it.
  for (auto& leaf : eight->Children()) {
    EXPECT_TRUE(leaf->Finished());
    EXPECT_FALSE(leaf->WalkableOn());
  }
}

// ---- Block invariants over random cuts -----------------------------------------------------

struct Audit {
  int visitsOfFinished = 0;
};

// Checks b and then its subtree against the rules that a cut must keep. ancestorFinished tells a
// block whether one above it is finished, so start with false at a root.
void CheckInvariants(const GrassBlock& b, bool ancestorFinished) {
  // The topmost finished block shows its piece and the blocks below it stay off. A leaf that is
  // cut but not finished shows a partial piece; an inner block in that state shows none and leaves
  // it to its children.
  const bool expectOn = !ancestorFinished && (b.Finished() || (b.IsLeaf() && b.Broken()));
  EXPECT_EQ(b.WalkableOn(), expectOn) << "piece at (" << b.Position().x << ", " << b.Position().z << ") side "
                                      << b.SquareSize();
  EXPECT_EQ(b.Walkable()->activeSelf(), b.WalkableOn());
  int vertices = 0, indices = 0;
  if (b.IsLeaf()) {
    for (const GrassUnit* u = b.Units(); u; u = u->next) {
      vertices += u->VertexCount();
      indices += u->IndexCount();
    }
    // A leaf is finished exactly when its list of tufts is empty. Its 16 cells split into removed
    // and standing: 3 removed means 13 standing.
    EXPECT_EQ(b.Finished(), b.Units() == nullptr);
    EXPECT_EQ(b.RemovedCount(), 16 - b.StandingCount());
  } else {
    bool allFinished = true;
    for (const auto& c : b.Children()) {
      // A missing child does not count as unfinished, so a block can finish with just the children
      // it has.
      if (!c) continue;
      vertices += c->VertexCount();
      indices += c->IndexCount();
      allFinished = allFinished && c->Finished();
      // Checked from child to parent at each level, which together links a changed leaf to the
      // root. The flags must be cleared before the cut, or an old one would hide a break in the
      // chain.
      if (c->RendererOutdated()) {
        EXPECT_TRUE(b.RendererOutdated()) << "outdated flags reach the root";
      }
      CheckInvariants(*c, ancestorFinished || b.Finished());
    }
    EXPECT_EQ(b.Finished(), allFinished);
  }
  EXPECT_EQ(b.VertexCount(), vertices);
  EXPECT_EQ(b.IndexCount(), indices);
  if (b.Finished()) {
    EXPECT_TRUE(b.Broken());
  }
}

void ClearOutdated(GrassBlock& b) {
  b.RendererOutdated(false);
  for (auto& c : b.Children())
    if (c) ClearOutdated(*c);
}

// Snapshot of the finished blocks, to prove later cuts leave them alone.
void Finished(const GrassBlock& b, std::vector<std::pair<const GrassBlock*, int>>& out) {
  if (b.Finished()) out.emplace_back(&b, b.RemovedCount());
  for (const auto& c : b.Children())
    if (c) Finished(*c, out);
}

TEST(GrassInvariants, HoldAfterEveryRandomCut) {
  grasstest::GrassWorld w(2);
  std::mt19937 rng(77);
  // The x range runs 0.2 past the field's edges at -2.4 and 2.4, so cuts at and beyond the border
  // are tried too. The fixed seed lets a failing step be repeated.
  std::uniform_real_distribution<float> x(-2.6f, 2.6f), z(-3.4f, 9.8f), r(0.0f, 0.7f), kind(0.0f, 1.0f);
  for (int step = 0; step < 150; ++step) {
    std::vector<std::pair<const GrassBlock*, int>> finishedBefore;
    for (auto& root : w.grass.blocks()) {
      Finished(*root, finishedBefore);
      ClearOutdated(*root);
    }
    const glm::vec3 p(x(rng), 0.0f, z(rng));
    const float k = kind(rng);
    if (k < 0.6f) {
      w.grass.CarveCircle(p, nullptr, r(rng));
    } else if (k < 0.9f) {
      // r gives 0 to 0.7, so the far end lies between -1 and 1.1 from p on each axis, and the half
      // width goes up to 0.35.
      const RectDomain strip(p, p + glm::vec3(r(rng) * 3 - 1, 0, r(rng) * 3 - 1), r(rng) * 0.5f);
      w.grass.CarveCircle(p, &strip, r(rng) * 0.3f);
    } else {
      w.grass.Carve(p, p + glm::vec3(2.0f, 0, 1.0f), 0.3f);
    }
    for (auto& root : w.grass.blocks()) {
      CheckInvariants(*root, false);
      // Stops at the first broken step, since later steps would pile up errors that follow from
      // it.
      if (HasFailure()) return;
    }
    for (auto& [block, removed] : finishedBefore) EXPECT_EQ(block->RemovedCount(), removed) << "finished block revisited";
  }
}

// ---- RectDomain ----------------------------------------------------------------------------

struct DomainCase {
  const char* name;
  glm::vec3 a, b;
  float radius;
  glm::vec2 point;
  // Widens the rectangle for Intersect only; Contains tests the bare one.
  float grow;
  bool contains;
  bool intersects;
};

class RectDomainTable : public ::testing::TestWithParam<DomainCase> {};

TEST_P(RectDomainTable, ContainsAndIntersect) {
  const DomainCase& c = GetParam();
  const RectDomain d(c.a, c.b, c.radius);
  EXPECT_EQ(d.Contains(c.point.x, c.point.y), c.contains);
  EXPECT_EQ(d.Intersect(c.point.x, c.point.y, c.grow), c.intersects);
}

// The first six rows use a segment from z = 0 to 2 with half width 0.5, whose edges count as
// outside. Growth of 0.4 moves the side to x = 0.9 and the end to z = 2.4 and keeps corners
// square: (0.85, 2.35) hits, though it is about 0.495 from the corner (0.5, 2). On the diagonal,
// (1, 1.5) is about 0.354 from the line, beyond 0.3. A domain with no ground length, no width or a
// NaN matches nothing, even grown by 5.
INSTANTIATE_TEST_SUITE_P(
    Table, RectDomainTable,
    ::testing::Values(
        DomainCase{"Inside", {0, 0, 0}, {0, 0, 2}, 0.5f, {0.2f, 1.0f}, 0.0f, true, true},
        DomainCase{"OnTheSideEdge", {0, 0, 0}, {0, 0, 2}, 0.5f, {0.5f, 1.0f}, 0.0f, false, false},
        DomainCase{"OnTheEndEdge", {0, 0, 0}, {0, 0, 2}, 0.5f, {0.0f, 2.0f}, 0.0f, false, false},
        DomainCase{"BeyondTheEnd", {0, 0, 0}, {0, 0, 2}, 0.5f, {0.0f, 2.3f}, 0.0f, false, false},
        DomainCase{"BeyondTheEndWithinGrowth", {0, 0, 0}, {0, 0, 2}, 0.5f, {0.0f, 2.3f}, 0.4f, false, true},
        DomainCase{"GrownCornerIsSquare", {0, 0, 0}, {0, 0, 2}, 0.5f, {0.85f, 2.35f}, 0.4f, false, true},
        DomainCase{"DiagonalInside", {0, 0, 0}, {2, 0, 2}, 0.3f, {1.0f, 1.0f}, 0.0f, true, true},
        DomainCase{"DiagonalOutside", {0, 0, 0}, {2, 0, 2}, 0.3f, {1.0f, 1.5f}, 0.0f, false, false},
        DomainCase{"ZeroLengthSegment", {1, 0, 1}, {1, 0, 1}, 0.5f, {1.0f, 1.0f}, 5.0f, false, false},
        DomainCase{"VerticalSegment", {1, 0, 1}, {1, 3, 1}, 0.5f, {1.0f, 1.0f}, 5.0f, false, false},
        DomainCase{"ZeroHalfWidth", {0, 0, 0}, {0, 0, 2}, 0.0f, {0.0f, 1.0f}, 5.0f, false, false},
        DomainCase{"NaNInput", {NAN, 0, 0}, {0, 0, 2}, 0.5f, {0.0f, 1.0f}, 5.0f, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectDomainLine, ZeroLengthLineIsNeverPositive) {
  RectDomain::Line l;
  // These points differ in height alone, so on the ground the line has no direction to take a side
  // from, and a growth of 100 does not change that.
  l.Set({1, 0, 1}, {1, 5, 1});
  EXPECT_FALSE(l.valid);
  EXPECT_FALSE(l.Positive(0, 0));
  EXPECT_FALSE(l.Positive(0, 0, 100.0f));
  // Setting the same line again with a real length makes it valid, so the earlier failure does not
  // stick.
  l.Set({0, 0, 0}, {0, 0, 1});  // positive side: left of +z seen from above = -x
  EXPECT_TRUE(l.Positive(-1, 0.5f));
  EXPECT_FALSE(l.Positive(1, 0.5f));
}

TEST(GrassCarve, DomainFromOnePointStillCutsTheCircle) {
  grasstest::GrassWorld w(1);
  const RectDomain none(glm::vec3(1, 0, 1), glm::vec3(1, 0, 1), 0.5f);
  const int before = w.grass.blocks()[0]->VertexCount();
  // The domain adds to the circle and does not limit it: this one holds no point, yet the circle
  // at (-1, -1) still cuts.
  EXPECT_TRUE(w.grass.Carve(glm::vec3(-1, 0, -1), &none));
  EXPECT_LT(w.grass.blocks()[0]->VertexCount(), before);
  EXPECT_FALSE(w.grass.Carve(glm::vec3(1, 0, 1), glm::vec3(1, 0, 1), 0.5f)) << "a point segment cuts nothing";
}

// ---- Level-placed shapes -------------------------------------------------------------------

struct ShapeCase {
  const char* name;
  bool rectangle;
  glm::vec3 position;
  float heading;
  glm::vec3 scale;
  glm::vec3 point;
  bool contains;
};

class CarveShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(CarveShapes, Contains) {
  const ShapeCase& c = GetParam();
  engine::World world;
  engine::GameObject* o = world.CreateObject("Shape");
  o->transform().SetPosition(c.position);
  o->transform().SetEulerAngles({0, c.heading, 0});
  o->transform().SetLocalScale(c.scale);
  // The two component types differ, so both arms are cast to their shared base to give the
  // expression one type.
  BaseCarve* shape = c.rectangle ? static_cast<BaseCarve*>(&o->AddComponent<RectangleCarve>())
                                 : static_cast<BaseCarve*>(&o->AddComponent<CircleCarve>());
  EXPECT_EQ(shape->Contains(c.point), c.contains);
}

// A circle takes scale.x as its radius: 0.5 around x = 1 includes the edge at 1.5. A rectangle
// takes the scale as full sides, so {2, 1, 1} reaches 1 along x and 0.5 along y and z, and one
// placed 0.6 up misses the ground. Turned by 90 degrees its long side lies along z, so (0, 0.9) is
// in and (0.9, 0) is out.
INSTANTIATE_TEST_SUITE_P(
    Table, CarveShapes,
    ::testing::Values(
        ShapeCase{"CircleInside", false, {1, 0, 1}, 0, {0.5f, 1, 1}, {1.3f, 0, 1.3f}, true},
        ShapeCase{"CircleEdgeIncluded", false, {1, 0, 1}, 0, {0.5f, 1, 1}, {1.5f, 0, 1}, true},
        ShapeCase{"CircleIgnoresHeight", false, {1, 2, 1}, 0, {0.5f, 1, 1}, {1.2f, 0, 1}, true},
        ShapeCase{"CircleOutside", false, {1, 0, 1}, 0, {0.5f, 1, 1}, {1.6f, 0, 1}, false},
        ShapeCase{"RectangleAlongX", true, {0, 0, 0}, 0, {2, 1, 1}, {0.9f, 0, 0.4f}, true},
        ShapeCase{"RectangleBeyondWidth", true, {0, 0, 0}, 0, {2, 1, 1}, {1.1f, 0, 0}, false},
        ShapeCase{"RectangleTurned", true, {0, 0, 0}, 90, {2, 1, 1}, {0.0f, 0, 0.9f}, true},
        ShapeCase{"RectangleTurnedOutside", true, {0, 0, 0}, 90, {2, 1, 1}, {0.9f, 0, 0.0f}, false},
        ShapeCase{"RectangleTooHigh", true, {0, 0.6f, 0}, 0, {2, 1, 1}, {0, 0, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LakeShape, PointInPolygonAndTriangulatedDisplay) {
  const std::vector<glm::vec3> square = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  EXPECT_TRUE(Lake::IsPointInPolygon(square, {0, 0, 0}));
  EXPECT_FALSE(Lake::IsPointInPolygon(square, {1.5f, 0, 0}));
  const std::vector<glm::vec3> ell = {{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}, {1, 0, 2}, {0, 0, 2}};
  EXPECT_FALSE(Lake::IsPointInPolygon(ell, {1.5f, 0, 1.5f})) << "the notch of a concave outline";
  std::vector<glm::vec3> v;
  std::vector<uint32_t> idx;
  ASSERT_TRUE(Lake::Triangulate(ell, v, idx));
  // The sum tells a true triangulation from a hull: the L is 2 * 1 + 1 * 1 = 3, while a hull would
  // close the notch with a triangle of 0.5 and give 3.5.
  float area = 0;
  for (size_t t = 0; t < idx.size(); t += 3) {
    const glm::vec3 a = v[idx[t]], b = v[idx[t + 1]], c = v[idx[t + 2]];
    const float up = (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
    EXPECT_GT(up, 0.0f);
    area += up * 0.5f;
  }
  EXPECT_NEAR(area, 3.0f, 1e-4f) << "the L-shape's area, notch left out";
  EXPECT_FALSE(Lake::Triangulate({{0, 0, 0}, {1, 0, 0}}, v, idx));
  const std::vector<glm::vec3> bowtie = {{0, 0, 0}, {1, 0, 1}, {1, 0, 0}, {0, 0, 1}};
  EXPECT_FALSE(Lake::Triangulate(bowtie, v, idx)) << "a self-crossing outline is refused";

  engine::World world;
  engine::GameObject* o = world.CreateObject("Lake");
  // The object stays inactive until the outline and line renderer are set, because the lake builds
  // its display from them on activation.
  o->SetActive(false);
  o->transform().SetPosition({3, 0, 4});
  Lake& lake = o->AddComponent<Lake>();
  lake.points = square;
  engine::GameObject* shore = world.CreateObject("Shore", o);
  lake.lineRender = &shore->AddComponent<engine::LineRenderer>();
  o->SetActive(true);
  ASSERT_TRUE(lake.displayMesh());
  // The shore starts at point 1, closes the loop and overlaps it by one more segment.
  const std::vector<glm::vec3>& line = lake.lineRender->positions();
  // Four points give six positions, in the order 1, 2, 3, 0, 1, 2.
  ASSERT_EQ(line.size(), 6u);
  EXPECT_EQ(line[0], square[1]);
  EXPECT_EQ(line[3], square[0]);
  EXPECT_EQ(line[5], square[2]);
  // uv from the lake's world position: ((x - 3 + 7.5) / 15, (z - 4 + 7.5) / 15).
  const auto& mesh = *lake.displayMesh();
  for (size_t k = 0; k < mesh.vertices.size(); ++k) {
    EXPECT_FLOAT_EQ(mesh.uv[k].x, (mesh.vertices[k].x - 3.0f + 7.5f) / 15.0f);
    EXPECT_FLOAT_EQ(mesh.uv[k].y, (mesh.vertices[k].z - 4.0f + 7.5f) / 15.0f);
  }
  EXPECT_FLOAT_EQ(o->transform().localPosition().y, 0.01f);
  // Contains takes world points: (3.5, 4.5) is (0.5, 0.5) from the lake and inside, while the
  // world origin is (-3, -4) from it and outside, though the bare outline surrounds it.
  EXPECT_TRUE(lake.Contains({3.5f, 0, 4.5f}));
  EXPECT_FALSE(lake.Contains({0, 0, 0}));
}

// A lake placed with only its outline (as the levels give it) makes its own water and shore.
TEST(LakeShape, ALakeWithOnlyAnOutlineShowsWaterAndAShore) {
  engine::World world;
  engine::GameObject* o = world.CreateObject("Lake");
  o->SetActive(false);
  o->SetLayer(3);
  o->transform().SetPosition({2, 0, 5});
  Lake& lake = o->AddComponent<Lake>();
  lake.points = {{-1, 0, -1}, {1, 0, -1}, {1.5f, 0, 1}, {-1, 0, 1.2f}};
  o->SetActive(true);
  ASSERT_NE(lake.meshFilter, nullptr);
  EXPECT_EQ(&lake.meshFilter->gameObject(), o);
  ASSERT_TRUE(lake.displayMesh());
  EXPECT_EQ(lake.meshFilter->sharedMesh, lake.displayMesh());
  auto* renderer = o->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_NE(renderer->sharedMaterial(), nullptr);
  EXPECT_EQ(renderer->sharedMaterial()->name, "Water");
  // The water covers the outline, in the lake's own frame.
  const engine::Bounds b = lake.displayMesh()->bounds();
  EXPECT_NEAR(b.min().x, -1.0f, 1e-5f);
  EXPECT_NEAR(b.max().x, 1.5f, 1e-5f);
  EXPECT_NEAR(b.max().z, 1.2f, 1e-5f);
  ASSERT_NE(lake.lineRender, nullptr);
  EXPECT_EQ(lake.lineRender->gameObject().parent(), o);
  EXPECT_EQ(lake.lineRender->gameObject().layer(), 3);
  EXPECT_FALSE(lake.lineRender->useWorldSpace);
  ASSERT_EQ(lake.lineRender->positionCount(), 6);
  // The first position is point 1, (1, 0, -1), moved by the lake at (2, 0.01, 5) to (3, 0.01, 4);
  // the 0.01 is the lift the lake gets on activation.
  EXPECT_LT(glm::distance(lake.lineRender->WorldPositions()[0], glm::vec3(3, 0.01f, 4)), 1e-5f) << "the shore in the lake's frame";
  // A second lake shares the one water material.
  engine::GameObject* o2 = world.CreateObject("Lake2");
  o2->SetActive(false);
  Lake& other = o2->AddComponent<Lake>();
  other.points = lake.points;
  o2->SetActive(true);
  // Compares pointers, so a second material with the same name would fail here.
  EXPECT_EQ(o2->GetComponent<engine::MeshRenderer>()->sharedMaterial(), renderer->sharedMaterial());
}

TEST(StartCarve, ShapesMarkersAndCutLines) {
  grasstest::GrassWorld w(1);
  engine::World& world = w.world;
  engine::GameObject* level = world.CreateObject("Level");
  engine::GameObject* circle = world.CreateObject("Circle", level);
  circle->transform().SetPosition({-1.5f, 0, -1.5f});
  circle->transform().SetLocalScale({0.3f, 1, 1});
  circle->AddComponent<CircleCarve>();
  engine::GameObject* keep = world.CreateObject("Kept", level);
  keep->transform().SetPosition({1.5f, 0, -1.5f});
  keep->transform().SetLocalScale({0.3f, 1, 1});
  keep->AddComponent<CircleCarve>().disableAfterCarve = false;
  engine::GameObject* poly = world.CreateObject("Line", level);
  poly->AddComponent<CarvePoly>().width = 0.4f;
  const float zs[] = {0.0f, 1.0f, 2.0f};
  for (int k = 0; k < 3; ++k) {
    engine::GameObject* m = world.CreateObject("Marker", poly);
    m->transform().SetPosition({0.0f, 0, zs[k]});
    m->transform().SetLocalScale({0.2f, 1, 1});
    m->AddComponent<Carve>();
    if (k == 2) m->SetActive(false);  // inactive markers still shape the line
  }
  w.grass.StartCarve(*level);
  EXPECT_FALSE(circle->activeSelf()) << "switched off once cut";
  EXPECT_TRUE(keep->activeSelf());
  GrassBlock& root = *w.grass.blocks()[0];
  // Tells whether the cell at p still has its tuft. Centres are 0.1 apart and the points asked for
  // are centres, so 0.06 takes in that one cell. p must lie on the field, since its leaf is read
  // at once.
  auto standing = [&](glm::vec3 p) {
    GrassBlock* leaf = LeafAt(root, p.x, p.z);
    for (const GrassUnit* u = leaf->Units(); u; u = u->next)
      if (std::fabs(u->position.x - p.x) < 0.06f && std::fabs(u->position.z - p.z) < 0.06f) return true;
    return false;
  };
  EXPECT_FALSE(standing({-1.55f, 0, -1.55f}));
  EXPECT_FALSE(standing({1.55f, 0, -1.55f}));
  EXPECT_FALSE(standing({0.05f, 0, 1.55f})) << "the strip toward the inactive marker is cut";
  EXPECT_TRUE(standing({0.05f, 0, 2.35f})) << "the inactive marker cuts no circle of its own";
  EXPECT_TRUE(standing({0.45f, 0, 1.05f})) << "outside the strip";
}

}  // namespace
