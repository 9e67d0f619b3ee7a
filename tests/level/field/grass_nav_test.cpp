// Navigation rebuilds around cuts, on a real navigation surface: rebuild bounds, the walkable
// pieces collected for them, lanes that open after a cut, seams at region edges, kept tiles.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "grass_fixture.h"
#include "level/field/grass_block.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/nav_source_provider.h"
#include "platform/nav/nav_system.h"
#include "platform/nav/nav_tile_builder.h"

using namespace Tavik;

namespace {

// ---- Bounds tables ---------------------------------------------------------------------------

struct BoundsCase {
  const char* name;
  float t;
  glm::vec2 min, max;
  glm::vec2 x, z;  // expected ranges
};

class RegionBoundsTable : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(RegionBoundsTable, HalfTileLinesWithTwoAndAHalfTilesOfMargin) {
  const BoundsCase& c = GetParam();
  const engine::NavBounds b = GrassField::RegionBounds(c.min, c.max, c.t);
  EXPECT_NEAR(b.min.x, c.x.x, 1e-4f);
  EXPECT_NEAR(b.max.x, c.x.y, 1e-4f);
  EXPECT_NEAR(b.min.z, c.z.x, 1e-4f);
  EXPECT_NEAR(b.max.z, c.z.y, 1e-4f);
  EXPECT_FLOAT_EQ(b.min.y, -0.5f);
  EXPECT_FLOAT_EQ(b.max.y, 0.5f);
}

// The expected numbers fit this rule: take each side to the nearest tile line, ties to the even
// one, then go 2.5 tiles out. With t = 2, z 9.6 and 10.4 both go to 10, giving 10 - 5 = 5 and 10 +
// 5 = 15. In SquadBox, x 1.0 is half a tile and goes to 0, and z 3.0 is one and a half and goes to
// 4, giving 5 and -1.
INSTANTIATE_TEST_SUITE_P(
    Table, RegionBoundsTable,
    ::testing::Values(BoundsCase{"UnitCut", 2.0f, {0.6f, 9.6f}, {1.4f, 10.4f}, {-5, 7}, {5, 15}},
                      BoundsCase{"SquadBox", 2.0f, {-1.0f, 3.0f}, {1.0f, 4.5f}, {-5, 5}, {-1, 9}},
                      BoundsCase{"NegativeSide", 3.2f, {-5.0f, -5.0f}, {-4.0f, -4.0f}, {-14.4f, 4.8f}, {-14.4f, 4.8f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CollectBounds, CoverEveryRebuiltTilePlusTheBuildBorder) {
  // The region x -5..7 with t = 2 touches tiles -3..3 (the half-tile edges lie inside them);
  // each of those tiles reads sources up to `border` beyond its edge.
  const engine::NavBounds region = GrassField::RegionBounds({0.6f, 9.6f}, {1.4f, 10.4f}, 2.0f);
  // Along z, the region 5..15 touches tiles 2..7, which span 4..16; the border of 0.5 makes that
  // 3.5..16.5.
  const engine::NavBounds c = GrassField::CollectBounds(region, 2.0f, 0.5f);
  EXPECT_FLOAT_EQ(c.min.x, -6.5f);
  EXPECT_FLOAT_EQ(c.max.x, 8.5f);
  EXPECT_FLOAT_EQ(c.min.z, 3.5f);
  EXPECT_FLOAT_EQ(c.max.z, 16.5f);
}

// ---- Real navigation -------------------------------------------------------------------------

class Pad : public engine::Component, public engine::INavSourceProvider {
 public:
  glm::vec3 size{1.0f};
  void CollectNavSources(std::vector<engine::NavBuildSource>& out) const override {
    out.push_back(engine::NavBuildSource::Box(transform().localToWorldMatrix(), size));
  }
};

// A grass field of one root (x -2.4..2.4, z -3.2..3.2) between two pads at x < -2.4 and x > 2.4.
class GrassNav : public ::testing::Test {
 protected:
  // Baking waits for SetUp, which puts the surface into the Nav context first.
  grasstest::GrassWorld w{1, false};
  engine::NavMeshSurface* surface = nullptr;

  void SetUp() override {
    engine::GameObject* root = w.world.CreateObject("NavRoot");
    surface = &root->AddComponent<engine::NavMeshSurface>();
    surface->agentRadius = 0.15f;
    surface->agentHeight = 1.0f;
    surface->agentClimb = 0.2f;
    surface->overrideVoxelSize = surface->overrideTileSize = true;
    surface->voxelSize = 0.05f;
    surface->tileSize = 24;  // 1.2 world units
    surface->minRegionArea = 0.05f;
    // The holders go under the surface's root and so share its life: the last test destroys the
    // root and expects the active holder, a child of optimizing, to be gone with it.
    w.optimizing->SetParent(root, false);
    w.inactive->SetParent(root, false);
    for (float x : {-4.4f, 4.4f}) {
      engine::GameObject* pad = w.world.CreateObject("Pad", w.optimizing);
      // Each pad is 4 wide around 4.4, so it starts at 2.4, flush with the grass, and its top lies
      // at -0.1 + 0.1 = 0, level with the ground.
      pad->transform().SetPosition({x, -0.1f, 0.0f});
      pad->AddComponent<Pad>().size = {4.0f, 0.2f, 6.0f};
    }
    GrassField::Nav().surface = surface;
    ASSERT_TRUE(w.Bake(1));
    ASSERT_TRUE(GrassField::BuildNavMeshNow());
    engine::NavSystem::Ensure(w.world);
  }

  engine::NavPathStatus Path(glm::vec3 a, glm::vec3 b) {
    engine::NavPath path;
    surface->navSurface()->CalculatePath(a, b, engine::kNavAllAreas, path);
    return path.status;
  }
  // UpdateNavRegion starts builds that may still be running when it returns, so tests settle
  // before they read the resulting paths or hashes.
  void Settle() {
    surface->navSurface()->WaitForBuilds();
    w.world.Step();
  }
  // The squad's way: many small cuts along a line, each with its own region rebuild.
  void MowLane(float z, float step) {
    // Starts 0.2 inside the left pad, so the lane joins it. A step of 0.35 makes 15 stops, the
    // last at 2.3.
    for (float x = -2.6f; x <= 2.6f; x += step) {
      bool any = false;
      // Carve has to stand before || any: the other way round, the short circuit would skip the
      // remaining circles as soon as one had cut.
      for (float dz : {-0.3f, 0.0f, 0.3f}) any = w.grass.Carve(glm::vec3(x, 0, z + dz), nullptr) || any;
      if (any) GrassField::UpdateNavRegion(glm::vec2(x - 0.4f, z - 0.7f), glm::vec2(x + 0.4f, z + 0.7f));
      w.world.Step();
    }
    Settle();
  }
};

const glm::vec3 kLeft(-4.0f, 0.0f, 0.0f), kRight(4.0f, 0.0f, 0.0f);

TEST_F(GrassNav, LaneOpensOnlyAfterTheCutAndItsRebuild) {
  EXPECT_NE(Path(kLeft, kRight), engine::NavPathStatus::Complete) << "standing grass is not walkable";
  // The strip runs 0.4 into each pad, so no uncut gap is left at the field's edges.
  ASSERT_TRUE(w.grass.Carve(glm::vec3(-2.8f, 0, 0), glm::vec3(2.8f, 0, 0), 0.5f));
  EXPECT_NE(Path(kLeft, kRight), engine::NavPathStatus::Complete) << "a cut alone does not rebuild";
  GrassField::UpdateNavRegion(glm::vec2(-2.8f, -0.5f), glm::vec2(2.8f, 0.5f));
  EXPECT_EQ(w.active->transform().childCount(), 0u) << "pieces go back at once";
  Settle();
  EXPECT_EQ(Path(kLeft, kRight), engine::NavPathStatus::Complete);
  EXPECT_EQ(surface->navSurface()->stats().inFlight, 0);
}

TEST_F(GrassNav, LaneAcrossRegionEdgesStaysConnectedAfterManyRebuilds) {
  MowLane(0.0f, 0.35f);
  ASSERT_EQ(Path(kLeft, kRight), engine::NavPathStatus::Complete);
  // Later small rebuilds whose edges cut through the lane must not tear it.
  for (int k = 0; k < 24; ++k) {
    // The asked box keeps to z 0.8..1.0, but with tiles of 1.2 RegionBounds widens it to z
    // -1.8..4.2, which takes in the lane at z = 0. Over the 24 turns x moves from -2.2 to 2.17, so
    // the region's sides shift along the lane.
    const float x = -2.2f + 0.19f * float(k);
    GrassField::UpdateNavRegion(glm::vec2(x, 0.8f), glm::vec2(x + 0.1f, 1.0f));
    w.world.Step();
  }
  Settle();
  EXPECT_EQ(Path(kLeft, kRight), engine::NavPathStatus::Complete);
  EXPECT_EQ(Path({-2.0f, 0, 0}, {2.0f, 0, 0}), engine::NavPathStatus::Complete);
}

TEST_F(GrassNav, TilesOutsideTheBoundsKeepTheirHash) {
  // This lane puts walkable ground outside the later region: the asked z 2.1..2.9 widens to
  // -0.6..5.4, tile rows -1 and up, while z = -2 lies in row -2.
  MowLane(-2.0f, 0.35f);
  engine::NavSurface& nav = *surface->navSurface();
  std::vector<std::pair<glm::ivec2, uint64_t>> before;
  for (glm::ivec2 t : nav.Tiles()) before.emplace_back(t, nav.TileHash(t.x, t.y));
  ASSERT_TRUE(w.grass.Carve(glm::vec3(0.0f, 0, 2.5f), nullptr));
  const glm::vec2 lo(-0.4f, 2.1f), hi(0.4f, 2.9f);
  GrassField::UpdateNavRegion(lo, hi);
  Settle();
  glm::ivec2 tmin, tmax;
  engine::NavTileRange(GrassField::RegionBounds(lo, hi, surface->BuildSettings().TileWorldSize()),
                       surface->BuildSettings().TileWorldSize(), tmin, tmax);
  int outside = 0;
  for (auto& [t, hash] : before) {
    if (t.x >= tmin.x && t.x <= tmax.x && t.y >= tmin.y && t.y <= tmax.y) continue;
    ++outside;
    EXPECT_EQ(nav.TileHash(t.x, t.y), hash) << "tile " << t.x << ", " << t.y;
  }
  // Without this check the test would pass on an empty comparison if the region took in every
  // tile.
  EXPECT_GT(outside, 0);
}

// A cut's rebuild covers only the tiles the change reaches (not the 2.5-tile margin around the
// asked box), hands the pieces over without moving their objects, and leaves the mesh exactly as
// a full build of the same ground gives it.
TEST_F(GrassNav, ACutRebuildsOnlyTheTilesItReachesAndMatchesAFullBuild) {
  MowLane(0.0f, 0.35f);
  engine::NavSurface& nav = *surface->navSurface();
  const float t = surface->BuildSettings().TileWorldSize();
  const glm::vec3 at(1.0f, 0.0f, 2.2f);
  ASSERT_TRUE(w.grass.Carve(at, nullptr));
  GrassBlock* leaf = nullptr;
  // Finds the first leaf in child order whose own piece shows; it may belong to the mown lane and
  // not to the new cut.
  std::function<void(GrassBlock&)> find = [&](GrassBlock& b) {
    if (b.IsLeaf()) {
      if (b.WalkableOn() && !leaf) leaf = &b;
      return;
    }
    for (auto& c : b.Children())
      if (c) find(*c);
  };
  find(*w.grass.blocks().front());
  ASSERT_NE(leaf, nullptr);
  const engine::Transform& piece = leaf->Walkable()->transform();
  const engine::Transform* home = piece.parent();
  const uint64_t version = piece.version();

  // The stats are running totals, so this rebuild's jobs are the difference between two readings;
  // a skipped tile counts as a job just like a built one.
  const engine::NavRebuildStats before = nav.stats();
  const glm::vec2 lo(at.x - 0.1f, at.z - 0.1f), hi(at.x + 0.1f, at.z + 0.1f);
  GrassField::UpdateNavRegion(lo, hi);
  EXPECT_EQ(piece.parent(), home) << "no piece object moves for a rebuild";
  EXPECT_EQ(piece.version(), version);
  Settle();
  const engine::NavRebuildStats after = nav.stats();
  const uint64_t jobs = (after.tilesBuilt + after.tilesSkipped) - (before.tilesBuilt + before.tilesSkipped);
  glm::ivec2 mlo, mhi;
  engine::NavTileRange(GrassField::RegionBounds(lo, hi, t), t, mlo, mhi);
  EXPECT_GE(jobs, 1u);
  EXPECT_LE(jobs, 9u) << "the cut's leaves grown by the build border span at most three tiles each way";
  // The asked box, x 0.9..1.1 and z 2.1..2.3, widens to x -1.8..4.2 and z -0.6..5.4: six tiles
  // each way, 36 in all, against the 9 allowed above.
  EXPECT_LT(jobs, uint64_t((mhi.x - mlo.x + 1) * (mhi.y - mlo.y + 1)));

  // Both maps are read from the same surface, so these hashes must be taken before the full build
  // runs. Comparing the maps checks the set of tiles as well as each hash.
  std::map<std::pair<int, int>, uint64_t> region;
  for (glm::ivec2 tile : nav.Tiles()) region[{tile.x, tile.y}] = nav.TileHash(tile.x, tile.y);
  ASSERT_TRUE(GrassField::BuildNavMeshNow());
  std::map<std::pair<int, int>, uint64_t> full;
  for (glm::ivec2 tile : nav.Tiles()) full[{tile.x, tile.y}] = nav.TileHash(tile.x, tile.y);
  EXPECT_EQ(region, full);
}

TEST_F(GrassNav, RebuildsRunningWhenTheLevelGoesAreCancelledAndJoined) {
  for (int k = 0; k < 6; ++k) {
    w.grass.Carve(glm::vec3(-2.0f + 0.7f * float(k), 0, 0), nullptr);
    GrassField::UpdateNavRegion(glm::vec2(-2.5f, -0.5f), glm::vec2(2.5f, 0.5f));
  }
  // Has to come before the destroy: the loop above does not settle, so builds may still be pending
  // on the surface that is about to go.
  GrassField::CancelNavRebuilds();
  EXPECT_EQ(surface->navSurface()->stats().queued, 0);
  engine::Destroy(&surface->gameObject());  // the holders go with it
  w.world.Step();
  EXPECT_EQ(GrassField::Nav().surface.get(), nullptr) << "the context reads gone, not dangling";
  EXPECT_EQ(GrassField::Nav().activeWalkable.get(), nullptr);
  GrassField::UpdateNavRegion(glm::vec2(0, 0), glm::vec2(1, 1));  // no surface: only the redraw flag
  EXPECT_FALSE(GrassField::grassDisplayUpdated);
}

}  // namespace
