// Region rebuilds rasterise only the tiles whose input changed, and the mesh stays what a full
// build of the same sources gives, byte for byte.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include <DetourNavMesh.h>

#include "nav_test_scenes.h"
#include "platform/nav/nav_surface.h"

using namespace engine;
using navtest::Scene;
using navtest::TestSettings;

namespace {

// Every tile with the hash of the bytes it was built to (Detour rewrites a tile's link table in
// place as neighbours come and go, so the in-mesh bytes depend on the order tiles were added)
// and its polygon count as Detour holds it.
struct TileSummary {
  glm::ivec2 tile;
  uint64_t hash;
  int polys;
  bool operator==(const TileSummary&) const = default;
};

std::vector<TileSummary> MeshSummary(const NavSurface& surface) {
  std::vector<TileSummary> out;
  for (const glm::ivec2& t : surface.Tiles()) {
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(surface.detourMesh())->getTileAt(t.x, t.y, 0);
    EXPECT_NE(tile, nullptr);
    out.push_back({t, surface.TileHash(t.x, t.y), tile && tile->header ? tile->header->polyCount : -1});
  }
  return out;
}

void ExpectSameMesh(const NavSurface& surface, const std::shared_ptr<const NavSourceSnapshot>& snapshot) {
  NavSurface full(TestSettings());
  ASSERT_TRUE(full.Build(snapshot));
  const auto got = MeshSummary(surface);
  const auto want = MeshSummary(full);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_TRUE(got[i] == want[i]) << "tile " << got[i].tile.x << ", " << got[i].tile.y;
}

// Tile (1, 1) covers 3.2 .. 6.4 m; with a 0.6 m border, a change within 3.8 .. 5.8 reaches no other tile.
struct ChangeCase {
  const char* name;
  void (*change)(Scene&);
};

const ChangeCase kChanges[] = {
    {"BlockAdded", [](Scene& s) { s.Block(4.5f, 4.5f, 5.5f, 5.5f); }},
    {"BlockMoved", [](Scene& s) { s.sources.back() = Scene().Block(4.8f, 4.6f, 5.4f, 5.2f).sources.back(); }},
    {"VolumeAdded",
     [](Scene& s) {
       NavModifierVolume v;
       v.center = {5.0f, 0.0f, 5.0f};
       v.size = {1.0f, 2.0f, 1.0f};
       v.area = kNavAreaJump;
       s.volumes.push_back(v);
     }},
    {"LinkAdded",
     [](Scene& s) {
       NavOffMeshLink l;
       l.start = {4.4f, 0.0f, 4.4f};
       l.end = {5.6f, 0.0f, 5.6f};
       s.links.push_back(l);
     }},
};

class NavRebuildReuse : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(NavRebuildReuse, OnlyTheChangedTileIsRasterisedAndTheMeshMatchesAFullBuild) {
  Scene scene;
  scene.Floor().Block(4.2f, 4.2f, 4.7f, 4.7f);
  NavSurface surface(TestSettings());
  ASSERT_TRUE(surface.Build(scene.Snapshot()));
  ASSERT_EQ(surface.TileCount(), 49);  // 20 m floor, 3.2 m tiles

  GetParam().change(scene);
  const auto snapshot = scene.Snapshot();
  const NavRebuildStats before = surface.stats();
  surface.RequestRebuild(snapshot, NavBounds{{0, -1, 0}, {20, 1, 20}});
  surface.CompleteAsyncRebuilds();
  const NavRebuildStats after = surface.stats();

  EXPECT_EQ(after.tilesBuilt - before.tilesBuilt, 1u);
  EXPECT_EQ(after.tilesSkipped - before.tilesSkipped, 48u);
  ExpectSameMesh(surface, snapshot);

  // Asking again with the same sources rasterises nothing.
  surface.RequestRebuild(snapshot, NavBounds{{0, -1, 0}, {20, 1, 20}});
  surface.CompleteAsyncRebuilds();
  EXPECT_EQ(surface.stats().tilesBuilt, after.tilesBuilt);
  ExpectSameMesh(surface, snapshot);
}

INSTANTIATE_TEST_SUITE_P(Changes, NavRebuildReuse, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST(NavRebuildReuse, SettingsAreHashedWithTheSources) {
  const auto snapshot = Scene().Floor().Snapshot();
  NavBuildSettings a = TestSettings();
  NavBuildSettings b = a;
  b.agentRadius = 0.4f;
  EXPECT_EQ(NavTileInputHash(a, *snapshot, 1, 1), NavTileInputHash(a, *snapshot, 1, 1));
  EXPECT_NE(NavTileInputHash(a, *snapshot, 1, 1), NavTileInputHash(b, *snapshot, 1, 1));
  EXPECT_NE(NavTileInputHash(a, *snapshot, 1, 1), NavTileInputHash(a, *snapshot, 2, 1));
}

// A worker skips a tile because its input equals the tile in place, but an earlier request
// lands first and changes that tile: the skipped result must still leave the newer request's mesh.
TEST(NavRebuildReuse, SkippedTileOvertakenByAnEarlierRequestIsStillBuilt) {
  std::mutex m;
  std::condition_variable cv;
  bool firstStarted = false, release = false;
  NavSurface::Options options;
  options.workerCount = 1;
  options.onTileJobStart = [&](uint32_t, glm::ivec2) {
    std::unique_lock<std::mutex> l(m);
    if (firstStarted) return;
    firstStarted = true;
    cv.notify_all();
    cv.wait(l, [&] { return release; });
  };
  const auto plain = Scene().Floor().Snapshot();
  const auto blocked = Scene().Floor().Block(4.5f, 4.5f, 5.5f, 5.5f).Snapshot();
  NavSurface surface(TestSettings(), options);
  {
    std::unique_lock<std::mutex> l(m);
    firstStarted = true;  // the initial build runs freely
  }
  ASSERT_TRUE(surface.Build(plain));
  {
    std::unique_lock<std::mutex> l(m);
    firstStarted = false;
  }
  const NavBounds tile11{{4.5f, -1, 4.5f}, {5.5f, 1, 5.5f}};
  const uint64_t built = surface.stats().tilesBuilt;
  surface.RequestRebuild(blocked, tile11);  // held at its start
  {
    std::unique_lock<std::mutex> l(m);
    cv.wait(l, [&] { return firstStarted; });
  }
  surface.RequestRebuild(plain, tile11);  // same input as the tile in place: skipped by the worker
  {
    std::lock_guard<std::mutex> l(m);
    release = true;
  }
  cv.notify_all();
  surface.WaitForBuilds();
  EXPECT_EQ(surface.stats().tilesSkipped, 1u);
  surface.ApplyAsyncResults();  // the block lands, then the skipped result must undo it
  EXPECT_EQ(surface.stats().tilesBuilt - built, 2u);
  ExpectSameMesh(surface, plain);
}

}  // namespace
