// The grass quadtree: structure, tuft layout, variants by chance, noise columns, quarter redraws.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "grass_fixture.h"
#include "level/field/grass_block.h"
#include "level/field/grass_noise.h"
#include "level/field/grass_renderer.h"
#include "level/field/grass_unit.h"
#include "platform/render/renderers.h"

using namespace Tavik;

namespace {

// Running totals for one tree or several. The extents start inverted at plus and minus 1e9, so the
// first tuft visited sets both ends, and a tree without tufts leaves each minimum above its
// maximum.
struct TreeCount {
  int blocks = 0, leaves = 0, tufts = 0, vertices = 0, indices = 0;
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
};

// Adds one subtree to c by recursion and never clears c, so a caller can sum several roots into
// the same struct. Tufts are read only from leaves, and a child pointer may be null.
void Count(const GrassBlock& b, TreeCount& c) {
  ++c.blocks;
  if (b.IsLeaf()) {
    ++c.leaves;
    for (const GrassUnit* u = b.Units(); u; u = u->next) {
      ++c.tufts;
      c.vertices += u->VertexCount();
      c.indices += u->IndexCount();
      c.minX = std::min(c.minX, u->position.x);
      c.maxX = std::max(c.maxX, u->position.x);
      c.minZ = std::min(c.minZ, u->position.z);
      c.maxZ = std::max(c.maxZ, u->position.z);
    }
    return;
  }
  for (const auto& child : b.Children())
    if (child) Count(*child, c);
}

struct StructureCase {
  const char* name;
  int length;
};

class GrassStructure : public ::testing::TestWithParam<StructureCase> {};

TEST_P(GrassStructure, RootsLeavesTuftsAndRenderers) {
  const int length = GetParam().length;
  grasstest::GrassWorld w(length);
  // Asserted rather than expected, because the loop below indexes blocks() up to length.
  ASSERT_EQ(int(w.grass.blocks().size()), length);
  EXPECT_EQ(int(w.grass.grass().size()), 4 * length) << "four renderers per root";
  TreeCount all;
  for (int i = 0; i < length; ++i) {
    const GrassBlock& root = *w.grass.blocks()[size_t(i)];
    EXPECT_FLOAT_EQ(root.Position().z, 6.4f * float(i));
    for (const auto& child : root.Children()) EXPECT_TRUE(child) << "the four quarters always exist";
    TreeCount c;
    Count(root, c);
    // The block side halves from 6.4 down to 0.4. Level by level that gives 1, 4 and 16 blocks,
    // then 48 instead of 64 because two of the eight 0.8 columns fall off the strip, then 192
    // leaves, which makes 261. With 16 tufts to a leaf, 192 leaves hold 3072.
    EXPECT_EQ(c.blocks, 261);
    EXPECT_EQ(c.leaves, 192);
    EXPECT_EQ(c.tufts, 3072);
    EXPECT_EQ(root.VertexCount(), c.vertices) << "counts are the sums over the standing tufts";
    EXPECT_EQ(root.IndexCount(), c.indices);
    Count(root, all);
  }
  // Tufts stand 0.1 apart and half a step inside the edges, so a strip from -2.4 to 2.4 holds 48
  // columns, the outermost at -2.35 and 2.35.
  EXPECT_NEAR(all.minX, -2.35f, 1e-4f);
  EXPECT_NEAR(all.maxX, 2.35f, 1e-4f);
  EXPECT_NEAR(all.minZ, -3.15f, 1e-4f);
  // The last root is centred at 6.4 * (length - 1) and its last row lies 3.15 further on. For
  // length 3 that is 12.8 + 3.15 = 15.95, the same as 19.2 - 3.25.
  EXPECT_NEAR(all.maxZ, 6.4f * float(length) - 3.25f, 1e-4f);
  // Each renderer draws its quarter, in creation order.
  for (size_t i = 0; i < w.grass.grass().size(); ++i)
    EXPECT_EQ(w.grass.grass()[i]->Logic(), w.grass.blocks()[i / 4]->Children()[i % 4].get());
}

INSTANTIATE_TEST_SUITE_P(Lengths, GrassStructure,
                         ::testing::Values(StructureCase{"One", 1}, StructureCase{"Three", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GrassStructure, LengthBelowOneBakesOneRootAndNoUsableSkinRefuses) {
  grasstest::GrassWorld w(0);
  EXPECT_EQ(w.grass.blocks().size(), 1u);
  grasstest::GrassWorld broken(1, false);
  for (auto& u : broken.skin.unitSkins) u.meshNew.uv.pop_back();  // uv count != vertex count
  // Every variant now fails the size check, so there is nothing left to plant. Bake has to report
  // this through its result and leave no root behind.
  EXPECT_FALSE(broken.Bake(1));
  EXPECT_TRUE(broken.grass.blocks().empty());
}

TEST(GrassStructure, StripEdgeChildrenAreLeftOut) {
  // A block whose x range only touches the strip edge is not made: the leaf columns stop at
  // |x| = 2.4, so the 0.8 column centred on +-2.8 never exists.
  grasstest::GrassWorld w(1);
  // A std::function, because the lambda calls itself through the captured reference.
  std::function<void(const GrassBlock&)> visit = [&](const GrassBlock& b) {
    const float h = b.SquareSize() * 0.5f;
    // The limit of 2.25 lies between the blocks that are kept and those that are dropped. The
    // outermost 0.8 block is centred on 2.0 and starts at 1.6, which passes; one centred on 2.8
    // would start at 2.4 and fail.
    EXPECT_LT(b.Position().x - h, 2.25f);
    EXPECT_GT(b.Position().x + h, -2.25f);
    for (const auto& c : b.Children())
      if (c) visit(*c);
  };
  visit(*w.grass.blocks()[0]);
}

// ---- Variants by chance ----------------------------------------------------------------------

struct ChanceCase {
  const char* name;
  std::vector<float> weights;
  // Expected running sums of the weights divided by their total. Weights 1, 1, 2 add up to 4, so
  // the sums 1, 2, 4 become 0.25, 0.5 and 1.
  std::vector<float> chances;
  float u;
  int variant;
};

class GrassChance : public ::testing::TestWithParam<ChanceCase> {};

// LoadMeshes fills the static table GrassUnit::meshes and PickVariant reads it, so the load has to
// come before the pick.
TEST_P(GrassChance, CumulativeNormalisedChancesPickTheFirstVariantAtOrAboveU) {
  const ChanceCase& c = GetParam();
  GrassSkin skin;
  for (float weight : c.weights) {
    GrassUnitSkin u;
    u.mesh = u.meshNew = grasstest::Variant(3);
    u.weight = weight;
    skin.unitSkins.push_back(u);
  }
  ASSERT_EQ(GrassUnit::LoadMeshes(skin), int(c.weights.size()));
  for (size_t i = 0; i < c.chances.size(); ++i) EXPECT_FLOAT_EQ(GrassUnit::meshes[i].chance, c.chances[i]);
  EXPECT_EQ(GrassUnit::PickVariant(c.u), c.variant);
}

// The rows at 0.25 and 0.2500001 straddle the first bound and show that the bound itself belongs
// to the lower variant. A total of zero or less, such as 1 - 3 = -2, cannot be used as a divisor;
// every chance is then 1 and variant 0 wins for any u up to 1.
INSTANTIATE_TEST_SUITE_P(
    Table, GrassChance,
    ::testing::Values(ChanceCase{"QuarterPicksFirst", {1, 1, 2}, {0.25f, 0.5f, 1.0f}, 0.25f, 0},
                      ChanceCase{"AboveQuarterPicksSecond", {1, 1, 2}, {0.25f, 0.5f, 1.0f}, 0.2500001f, 1},
                      ChanceCase{"OnePicksLast", {1, 1, 2}, {0.25f, 0.5f, 1.0f}, 1.0f, 2},
                      ChanceCase{"ZeroWeightsAllOne", {0, 0}, {1.0f, 1.0f}, 0.7f, 0},
                      ChanceCase{"NegativeTotalAllOne", {1, -3}, {1.0f, 1.0f}, 1.0f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GrassChance, InvalidVariantIsSkippedAtLoad) {
  GrassSkin skin = grasstest::MakeSkin();
  skin.unitSkins[1].meshNew.normals.push_back({0, 1, 0});
  skin.unitSkins[2].meshNew.triangles.push_back(99);
  EXPECT_EQ(GrassUnit::LoadMeshes(skin), 1);
  // The lone survivor has to end at chance 1, so that every u up to 1 still finds a variant.
  EXPECT_FLOAT_EQ(GrassUnit::meshes[0].chance, 1.0f);
}

// ---- Noise ---------------------------------------------------------------------------------

TEST(GrassNoiseTable, BoundsStepsAndSeamlessTiling) {
  const auto& t = GrassNoise::x();
  float lo = 10, hi = -10;
  // Table values lie on a grid of 142 equal steps between -pi/2 and pi/2. The first entry,
  // -0.9292035, is 0.6415928 above the bottom, which is 29 steps of 0.0221239.
  const float step = 3.14159265f / 142.0f;
  for (int r = 0; r < 64; ++r) {
    for (int c = 0; c < 64; ++c) {
      const float v = t[size_t(c + 64 * r)];
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      const float k = (v + 1.5707963f) / step;
      EXPECT_NEAR(k, std::round(k), 1e-3f);
      // The bound allows neighbours to differ by 14 steps at most, since 14 * 0.02212 is 0.3097.
      // The modulo makes column 63 a neighbour of column 0, and the next line does the same for
      // rows, so the bound also holds where the table repeats.
      EXPECT_LE(std::fabs(v - t[size_t((c + 1) % 64 + 64 * r)]), 0.31f);
      EXPECT_LE(std::fabs(v - t[size_t(c + 64 * ((r + 1) % 64))]), 0.31f);
    }
  }
  EXPECT_FLOAT_EQ(lo, -1.570796f);
  EXPECT_FLOAT_EQ(hi, 1.570796f);
  // A transposed or shifted table would still pass the range and smoothness checks above. These
  // literal entries pin its orientation and starting point.
  const float row0[] = {-0.9292035f, -0.9292035f, -0.9292035f, -0.9292035f, -0.9292035f, -0.9292035f, -0.9955752f,
                        -0.9955752f, -0.9955752f, -1.084071f, -1.084071f, -1.084071f, -1.084071f, -1.084071f,
                        -1.084071f, -1.084071f, -1.017699f, -0.8849557f, -0.8849557f};
  for (int c = 0; c < 19; ++c) EXPECT_FLOAT_EQ(t[size_t(c)], row0[c]) << c;
  EXPECT_FLOAT_EQ(t[64 + 15], -0.8628318f);
}

struct NoiseColumnCase {
  const char* name;
  float x;
  int column;
};

class GrassNoiseColumns : public ::testing::TestWithParam<NoiseColumnCase> {};

TEST_P(GrassNoiseColumns, TuftColumnsOfRootZero) {
  grasstest::GrassWorld w(1);
  int seen = 0;
  std::function<void(const GrassBlock&)> visit = [&](const GrassBlock& b) {
    if (b.IsLeaf()) {
      for (const GrassUnit* u = b.Units(); u; u = u->next) {
        // Tuft columns are 0.1 apart, so a tolerance of 0.01 selects exactly one of them despite
        // rounding.
        if (std::fabs(u->position.x - GetParam().x) > 0.01f) continue;
        ++seen;
        const int index = GrassNoise::Index(u->position.x, u->position.z);
        EXPECT_EQ(index % 64, GetParam().column) << "z " << u->position.z;
        // The noise value travels in uv2. Reading x from the first vertex and y from the last
        // checks that both components carry it and that it reaches the far end of the vertex list.
        EXPECT_FLOAT_EQ(u->uv2[0].x, GrassNoise::x()[size_t(index)]);
        EXPECT_FLOAT_EQ(u->uv2.back().y, GrassNoise::x()[size_t(index)]);
      }
      return;
    }
    for (const auto& c : b.Children())
      if (c) visit(*c);
  };
  visit(*w.grass.blocks()[0]);
  // Also keeps the test from passing when no tuft matches the x of the case. The root is 6.4 long
  // with a row every 0.1, hence 64.
  EXPECT_EQ(seen, 64) << "one column of tufts along the root";
}

INSTANTIATE_TEST_SUITE_P(Example, GrassNoiseColumns,
                         ::testing::Values(NoiseColumnCase{"MinusTwoPointThreeFive", -2.35f, 49},
                                           NoiseColumnCase{"MinusOnePointNineFive", -1.95f, 58},
                                           NoiseColumnCase{"MinusOnePointFiveFive", -1.55f, 0},
                                           NoiseColumnCase{"ZeroPointZeroFive", 0.05f, 33},
                                           NoiseColumnCase{"OnePointSixFive", 1.65f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GrassNoiseTable, ExportWritesTheLiteralForm) {
  const std::string path = ::testing::TempDir() + "noise_export.txt";
  // A file left by an earlier run could otherwise satisfy the read below.
  std::remove(path.c_str());
  std::vector<glm::vec4> px = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0.5f, 0, 0, 1}, {0, 0, 0, 1}};
  ASSERT_TRUE(GrassNoise::Export(px, 2, path));
  std::FILE* f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char buf[256] = {};
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  // The first channel maps 0 to -pi/2, 0.5 to 0 and 1 to pi/2. With a width of 2, the four pixels
  // become two lines in their given order, and each value keeps its comma, even the last on a
  // line.
  EXPECT_EQ(std::string(buf, n), "-1.570796f,1.570796f,\n0f,-1.570796f,\n");
  EXPECT_FALSE(GrassNoise::Export({}, 2, path));
}

// ---- Quarter redraws -----------------------------------------------------------------------

TEST(GrassRedraw, FirstDisplayDrawsEveryQuarterWithExactCounts) {
  grasstest::GrassWorld w(1);
  w.grass.UpdateGrassDisplay();
  for (GrassRenderer* r : w.grass.grass()) {
    ASSERT_TRUE(r->mesh());
    EXPECT_EQ(int(r->mesh()->vertices.size()), r->Logic()->VertexCount());
    EXPECT_EQ(int(r->mesh()->indexCount()), r->Logic()->IndexCount());
    // uv2 runs parallel to the vertices, so a differing size would pair noise with the wrong
    // vertex.
    EXPECT_EQ(r->mesh()->uv2.size(), r->mesh()->vertices.size());
    EXPECT_TRUE(r->mesh()->Validate().empty()) << r->mesh()->Validate();
    EXPECT_FALSE(r->Logic()->RendererOutdated());
    EXPECT_EQ(r->GetComponent<engine::MeshFilter>()->sharedMesh, r->mesh());
  }
}

TEST(GrassRedraw, CutShowsOnlyAfterTheNavigationUpdateAndOnlyInTouchedQuarters) {
  grasstest::GrassWorld w(1);
  w.grass.UpdateGrassDisplay();
  // Later checks compare against these counts, so they do not depend on how many rebuilds the
  // first display took.
  std::vector<int> before;
  for (GrassRenderer* r : w.grass.grass()) before.push_back(r->rebuildCount());
  // A cut inside quarter 0 (x < 0, z < 0): no redraw yet, since the flag is only cleared by the
  // navigation update.
  ASSERT_TRUE(w.grass.Carve(glm::vec3(-1.0f, 0, -1.0f), nullptr));
  w.grass.DoFrame();
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(w.grass.grass()[i]->rebuildCount(), before[i]);
  const auto* shared = w.grass.grass()[0]->mesh().get();
  // Clears grassDisplayUpdated, which is what lets the next DoFrame redraw. Carve alone only
  // changes the tufts.
  GrassField::UpdateNavRegion(glm::vec3(-1.0f, 0, -1.0f), 0.4f);
  EXPECT_FALSE(GrassField::grassDisplayUpdated);
  w.grass.DoFrame();
  EXPECT_TRUE(GrassField::grassDisplayUpdated);
  EXPECT_EQ(w.grass.grass()[0]->rebuildCount(), before[0] + 1);
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(w.grass.grass()[i]->rebuildCount(), before[i]) << "untouched quarter";
  EXPECT_EQ(w.grass.grass()[0]->mesh().get(), shared) << "the quarter's mesh is reused";
  EXPECT_EQ(int(shared->vertices.size()), w.grass.grass()[0]->Logic()->VertexCount());
  // A pending redraw with nothing outdated changes no mesh.
  GrassField::grassDisplayUpdated = false;
  w.grass.DoFrame();
  EXPECT_EQ(w.grass.grass()[0]->rebuildCount(), before[0] + 1);
}

using Triangle = std::array<float, 30>;  // three vertices: position, uv, uv2, normal

// What the mesh draws, whatever the order of its arrays: every triangle, sorted.
std::vector<Triangle> DrawnTriangles(const engine::Mesh& m) {
  std::vector<Triangle> out;
  const std::vector<uint32_t>& idx = m.GetTriangles();
  // Testing t + 2 against the size skips an incomplete last triangle and, unlike size() - 2,
  // cannot wrap around for an empty list.
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    Triangle tri{};
    for (size_t c = 0; c < 3; ++c) {
      const uint32_t v = idx[t + c];
      const float values[10] = {m.vertices[v].x, m.vertices[v].y, m.vertices[v].z, m.uv[v].x,      m.uv[v].y,
                                m.uv2[v].x,      m.uv2[v].y,      m.normals[v].x,  m.normals[v].y, m.normals[v].z};
      // Corner c fills ten floats starting at 10 * c, so corner 2 occupies slots 20 to 29.
      std::copy(values, values + 10, tri.begin() + std::ptrdiff_t(10 * c));
    }
    out.push_back(tri);
  }
  // Sorting removes the order of the triangles but not the order of corners within one, so a
  // change of winding still shows as a difference.
  std::sort(out.begin(), out.end());
  return out;
}

// What the standing tufts under a block look like, straight from the tufts.
std::vector<Triangle> StandingTriangles(const GrassBlock& block) {
  std::vector<Triangle> out;
  std::function<void(const GrassBlock&)> visit = [&](const GrassBlock& b) {
    if (!b.IsLeaf()) {
      for (const auto& c : b.Children())
        if (c) visit(*c);
      return;
    }
    for (const GrassUnit* u = b.Units(); u; u = u->next) {
      // Triangles, uv and normals come from the tuft's variant mesh, while positions and uv2
      // belong to the tuft itself.
      const std::vector<int>& tris = u->mesh->triangles;
      for (size_t k = 0; k + 2 < tris.size(); k += 3) {
        Triangle tri{};
        for (size_t c = 0; c < 3; ++c) {
          const size_t v = size_t(tris[k + c]);
          // Same ten values in the same order as in DrawnTriangles. The lists are compared for
          // exact equality, so the two layouts must change together.
          const float values[10] = {u->vertices[v].x,       u->vertices[v].y,       u->vertices[v].z,
                                    u->mesh->uv[v].x,       u->mesh->uv[v].y,       u->uv2[v].x,
                                    u->uv2[v].y,            u->mesh->normals[v].x, u->mesh->normals[v].y,
                                    u->mesh->normals[v].z};
          std::copy(values, values + 10, tri.begin() + std::ptrdiff_t(10 * c));
        }
        out.push_back(tri);
      }
    }
  };
  visit(block);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(GrassRedraw, CutsUpdateTheQuarterInPlaceAndItDrawsExactlyTheStandingTufts) {
  grasstest::GrassWorld w(1);
  w.grass.UpdateGrassDisplay();
  GrassRenderer* r = w.grass.grass()[1];  // x < 0, z > 0
  const engine::Mesh* shared = r->mesh().get();
  ASSERT_NE(shared, nullptr);
  ASSERT_EQ(DrawnTriangles(*shared), StandingTriangles(*r->Logic()));
  uint32_t seed = 7;
  auto next = [&] {
    // A small generator with a fixed seed. The top 24 bits of the state divided by 2^24 fit a
    // float exactly and give a value from 0 up to but not including 1.
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1u << 24);
  };
  int updates = 0;
  for (int k = 0; k < 40; ++k) {
    const int verticesBefore = r->Logic()->VertexCount();
    const glm::vec3 at(-2.4f + 2.4f * next(), 0.0f, 3.2f * next());
    // A cut that Carve reports as having no effect is skipped, since it leaves nothing to redraw.
    if (!w.grass.Carve(at, nullptr)) continue;
    // Set by hand here in place of a navigation update.
    GrassField::grassDisplayUpdated = false;
    w.grass.DoFrame();
    ASSERT_EQ(r->mesh().get(), shared);
    EXPECT_EQ(r->fillCount(), 1) << "cut " << k << " refilled the whole quarter";
    // An update may write only as many vertices as the cut removed. If the cut hit only a
    // neighbouring quarter, both sides are 0.
    EXPECT_EQ(r->lastWrittenVertices(), verticesBefore - r->Logic()->VertexCount()) << "cut " << k;
    // Adds 1 when this quarter lost vertices and 0 otherwise.
    updates += verticesBefore != r->Logic()->VertexCount();
    ASSERT_EQ(int(shared->vertices.size()), r->Logic()->VertexCount());
    ASSERT_EQ(int(shared->indexCount()), r->Logic()->IndexCount());
    ASSERT_TRUE(shared->Validate().empty()) << shared->Validate();
    ASSERT_EQ(DrawnTriangles(*shared), StandingTriangles(*r->Logic())) << "after cut " << k;
  }
  // Guards against a run in which hardly any cut reached this quarter and the checks above proved
  // little.
  EXPECT_GT(updates, 10);
  // The first display accounts for the 1, and each cut that changed this quarter adds one rebuild.
  EXPECT_EQ(r->rebuildCount(), 1 + updates);
}

TEST(GrassRedraw, QuarterWithEveryTuftCutShowsNoMeshAndNoGrassDrawsNothing) {
  grasstest::GrassWorld w(1);
  w.grass.UpdateGrassDisplay();
  GrassBlock* quarter = w.grass.grass()[3]->Logic();
  // Quarter 3 covers x > 0 and z > 0, so the predicate matches every tuft in it.
  ASSERT_TRUE(quarter->CarveWhere([](const glm::vec3& p) { return p.x > 0 && p.z > 0; }));
  EXPECT_TRUE(quarter->Finished());
  GrassField::UpdateNavMesh();
  w.grass.DoFrame();
  // An emptied quarter detaches its mesh from the filter instead of showing one with no vertices.
  EXPECT_EQ(w.grass.grass()[3]->GetComponent<engine::MeshFilter>()->sharedMesh, nullptr);

  int ticks = 0;
  w.grass.latchTick = [&] { ++ticks; };
  GrassField::noGrass = true;
  GrassField::grassDisplayUpdated = false;
  w.grass.DoFrame();
  EXPECT_FALSE(GrassField::grassDisplayUpdated) << "no redraw without grass";
  EXPECT_EQ(ticks, 1) << "the latches still tick";
  EXPECT_FALSE(w.grass.Carve(glm::vec3(-1, 0, -1), nullptr));
  // The flag is static and would outlast this test's world, so it is put back here. The checks
  // since it was set are all EXPECT, so a failed one still reaches this line.
  GrassField::noGrass = false;
}

}  // namespace
