// Navigation surface: builds, queries, asynchronous region rebuilds and their ordering.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "nav_test_scenes.h"
#include "platform/core/log.h"
#include "platform/nav/nav_surface.h"

using namespace engine;
using navtest::Scene;
using navtest::TestSettings;

namespace {

// Applies results frame by frame until nothing is in flight (bounded).
void PumpUntilIdle(NavSurface& surface) {
  for (int i = 0; i < 20000 && surface.stats().inFlight > 0; ++i) {
    surface.ApplyAsyncResults();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  surface.ApplyAsyncResults();
  ASSERT_EQ(surface.stats().inFlight, 0);
}

// A one-shot gate a worker can wait on.
struct Gate {
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
  void Open() {
    { std::lock_guard<std::mutex> l(m); open = true; }
    cv.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> l(m);
    cv.wait(l, [&] { return open; });
  }
};

}  // namespace

// ---- Paths --------------------------------------------------------------------------------

struct PathCase {
  const char* name;
  glm::vec3 from, to;
  NavPathStatus status;
  float minLengthOverStraight;  // path length / straight distance at least this
};

class NavPathTest : public ::testing::TestWithParam<PathCase> {
 protected:
  static void SetUpTestSuite() {
    surface_ = new NavSurface(TestSettings());
    ASSERT_TRUE(surface_->Build(Scene().Floor().WallWithGap().Pen().Snapshot()));
  }
  static void TearDownTestSuite() { delete surface_; }
  static NavSurface* surface_;
};
NavSurface* NavPathTest::surface_ = nullptr;

TEST_P(NavPathTest, StatusCornersAndLength) {
  const PathCase& c = GetParam();
  NavPath path;
  const bool found = surface_->CalculatePath(c.from, c.to, kNavAllAreas, path);
  EXPECT_EQ(path.status, c.status);
  EXPECT_EQ(found, c.status != NavPathStatus::Invalid);
  if (c.status == NavPathStatus::Invalid) {
    EXPECT_TRUE(path.corners.empty());
    return;
  }
  ASSERT_GE(path.corners.size(), 2u);
  EXPECT_NEAR(path.corners.front().x, c.from.x, 0.05f);
  EXPECT_NEAR(path.corners.front().z, c.from.z, 0.05f);
  if (c.status == NavPathStatus::Complete) {
    EXPECT_NEAR(path.corners.back().x, c.to.x, 0.05f);
    EXPECT_NEAR(path.corners.back().z, c.to.z, 0.05f);
  } else {
    // A partial path stops outside the pen, short of the goal.
    EXPECT_GT(glm::distance(path.corners.back(), c.to), 1.5f);
  }
  const float straight = glm::distance(c.from, c.to);
  EXPECT_GE(path.Length(), straight * c.minLengthOverStraight - 0.05f);
  // Corners never pass through the wall: every corner on the far side sits above the gap.
  for (const glm::vec3& p : path.corners) EXPECT_FALSE(p.x > 9.7f && p.x < 10.3f && p.z < 16.0f) << p.x << "," << p.z;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, NavPathTest,
    ::testing::Values(PathCase{"OpenGround", {2, 0, 2}, {8, 0, 8}, NavPathStatus::Complete, 1.0f},
                      PathCase{"AcrossWallOfBoxes", {5, 0, 5}, {15, 0, 12}, NavPathStatus::Complete, 1.4f},
                      PathCase{"IntoClosedPen", {5, 0, 5}, {15, 0, 5}, NavPathStatus::Partial, 0.0f},
                      PathCase{"StartOffMesh", {5, 0, -8}, {5, 0, 5}, NavPathStatus::Invalid, 0.0f},
                      PathCase{"GoalOffMesh", {5, 0, 5}, {40, 0, 5}, NavPathStatus::Invalid, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Samples and raycasts ------------------------------------------------------------------

struct SampleCase {
  const char* name;
  glm::vec3 point;
  float maxDistance;
  bool hit;
};

class NavSampleTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(NavSampleTest, NearestPointWithinTheSphere) {
  static NavSurface* surface = [] {
    auto* s = new NavSurface(TestSettings());
    EXPECT_TRUE(s->Build(Scene().Floor().Snapshot()));
    return s;
  }();
  const SampleCase& c = GetParam();
  NavMeshHit hit;
  EXPECT_EQ(surface->SamplePosition(c.point, c.maxDistance, hit), c.hit);
  EXPECT_EQ(hit.hit, c.hit);
  if (c.hit) {
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    EXPECT_LE(hit.distance, c.maxDistance);
    EXPECT_NEAR(hit.distance, glm::distance(hit.position, c.point), 1e-4f);
    EXPECT_EQ(hit.area, kNavAreaWalkable);
  }
}

// The mesh edge lies 0.3 (agent radius) inside the floor's edge at x = 0 and z = 0.
INSTANTIATE_TEST_SUITE_P(
    Samples, NavSampleTest,
    ::testing::Values(SampleCase{"AboveGround", {5, 0.5f, 5}, 1.0f, true},
                      SampleCase{"TooHighAbove", {5, 3.0f, 5}, 1.0f, false},
                      SampleCase{"BesideTheEdge", {-0.5f, 0, 5}, 1.0f, true},
                      // Inside the search box but outside the sphere: (1.1, 1.1) off the corner.
                      SampleCase{"DiagonalBeyondRadius", {-0.8f, 0, -0.8f}, 1.2f, false},
                      SampleCase{"NegativeDistance", {5, 0, 5}, -1.0f, false},
                      SampleCase{"NotFinite", {NAN, 0, 5}, 1.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavRaycast, StopsAtWallAndPassesInTheOpen) {
  NavSurface surface(TestSettings());
  ASSERT_TRUE(surface.Build(Scene().Floor().WallWithGap().Snapshot()));
  NavMeshHit hit;
  EXPECT_TRUE(surface.Raycast({5, 0, 5}, {15, 0, 5}, hit));
  EXPECT_NEAR(hit.position.x, 9.8f - 0.3f, 0.15f);
  EXPECT_NEAR(hit.distance, 4.5f, 0.15f);
  EXPECT_GT(std::fabs(hit.normal.x), 0.9f);
  EXPECT_FALSE(surface.Raycast({5, 0, 18}, {15, 0, 18}, hit));
  EXPECT_NEAR(hit.position.x, 15.0f, 1e-3f);
}

// ---- Off-mesh links ------------------------------------------------------------------------

TEST(NavOffMeshLink, PathUsesTheLinkBetweenIslands) {
  Scene scene;
  scene.Floor(0, 0, 8, 8).Floor(9.2f, 0, 20, 8);  // the gap lies on the edge of tiles 2 and 3
  {
    NavSurface surface(TestSettings());
    ASSERT_TRUE(surface.Build(scene.Snapshot()));
    NavPath path;
    surface.CalculatePath({2, 0, 4}, {18, 0, 4}, kNavAllAreas, path);
    EXPECT_EQ(path.status, NavPathStatus::Partial);
  }
  NavOffMeshLink link;
  link.start = {7.5f, 0.0f, 4.0f};
  link.end = {9.8f, 0.0f, 4.0f};
  link.bidirectional = false;
  scene.links.push_back(link);
  NavSurface surface(TestSettings());
  ASSERT_TRUE(surface.Build(scene.Snapshot()));
  NavPath path;
  ASSERT_TRUE(surface.CalculatePath({2, 0, 4}, {18, 0, 4}, kNavAllAreas, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  bool usesStart = false, usesEnd = false;
  for (const glm::vec3& c : path.corners) {
    usesStart |= glm::distance(c, link.start) < 0.2f;
    usesEnd |= glm::distance(c, link.end) < 0.2f;
  }
  EXPECT_TRUE(usesStart && usesEnd);
  // One-way: no way back.
  surface.CalculatePath({18, 0, 4}, {2, 0, 4}, kNavAllAreas, path);
  EXPECT_EQ(path.status, NavPathStatus::Partial);
  // The link's area (jump) can be excluded by the area mask.
  surface.CalculatePath({2, 0, 4}, {18, 0, 4}, kNavAllAreas & ~(1u << kNavAreaJump), path);
  EXPECT_EQ(path.status, NavPathStatus::Partial);
}

// ---- Areas and modifiers ---------------------------------------------------------------------

TEST(NavAreas, VolumeAndNotWalkableSourceRemoveGround) {
  Scene scene;
  scene.Floor();
  NavModifierVolume hole;
  hole.center = {5, 0, 5};
  hole.size = {2, 1, 2};
  hole.area = kNavAreaNotWalkable;
  scene.volumes.push_back(hole);
  NavBuildSource ignored = NavBuildSource::Box(glm::vec3(15, 1, 15), glm::vec3(2, 2, 2));
  ignored.ignoreFromBuild = true;
  scene.sources.push_back(ignored);
  NavBuildSource otherAgent = NavBuildSource::Box(glm::vec3(15, 1, 5), glm::vec3(2, 2, 2));
  otherAgent.agentTypes.all = false;
  otherAgent.agentTypes.agentTypeIds = {7};
  scene.sources.push_back(otherAgent);
  NavSurface surface(TestSettings());
  ASSERT_TRUE(surface.Build(scene.Snapshot()));
  NavMeshHit hit;
  EXPECT_FALSE(surface.SamplePosition({5, 0, 5}, 0.5f, hit)) << "the volume cut a hole";
  EXPECT_TRUE(surface.SamplePosition({15, 0, 15}, 0.2f, hit)) << "ignored source left the ground";
  EXPECT_TRUE(surface.SamplePosition({15, 0, 5}, 0.2f, hit)) << "source of another agent type";
  NavPath path;
  ASSERT_TRUE(surface.CalculatePath({2, 0, 5}, {8, 0, 5}, kNavAllAreas, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  EXPECT_GT(path.Length(), 6.1f) << "goes around the hole";
}

TEST(NavAreas, BadGeometryIsSkipped) {
  Scene scene;
  scene.Floor();
  // Out-of-range indices and a non-finite transform must not crash or poison the build.
  auto mesh = NavTriangleMesh::Create({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2, 0, 5, 9, 1});
  EXPECT_EQ(mesh->indices.size(), 3u);
  glm::mat4 bad(1.0f);
  bad[3] = glm::vec4(NAN, 0, 0, 1);
  scene.sources.push_back(NavBuildSource::Mesh(mesh, bad));
  scene.sources.push_back(NavBuildSource::Mesh(nullptr, glm::mat4(1.0f)));
  NavSurface surface(TestSettings());
  EXPECT_TRUE(surface.Build(scene.Snapshot()));
  EXPECT_EQ(surface.TileCount(), 49);
  // A request over an absurd area only rebuilds the tiles that have or had ground.
  ASSERT_NE(surface.RequestRebuild(scene.Snapshot(), NavBounds{{-1e9f, -1, -1e9f}, {1e9f, 1, 1e9f}}), 0u);
  const uint64_t built = surface.stats().tilesBuilt;
  surface.CompleteAsyncRebuilds();
  EXPECT_LE(surface.stats().tilesBuilt - built, 81u);
  EXPECT_EQ(surface.TileCount(), 49);
  // A surface with unusable settings stays empty, says so, and answers nothing.
  LogCapture log;
  NavBuildSettings broken = TestSettings();
  broken.voxelSize = 0.0f;
  NavSurface none(broken);
  EXPECT_FALSE(none.valid());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "invalid voxel size"));
  EXPECT_FALSE(none.Build(scene.Snapshot()));
  NavPath path;
  EXPECT_FALSE(none.CalculatePath({1, 0, 1}, {2, 0, 2}, kNavAllAreas, path));
}

// ---- Region rebuilds -----------------------------------------------------------------------

TEST(NavRegionRebuild, ObstacleMakesPathDetourAndTilesOutsideKeepTheirHash) {
  NavSurface surface(TestSettings());
  Scene scene;
  scene.Floor();
  ASSERT_TRUE(surface.Build(scene.Snapshot()));
  NavPath before;
  ASSERT_TRUE(surface.CalculatePath({2, 0, 10}, {18, 0, 10}, kNavAllAreas, before));
  ASSERT_EQ(before.status, NavPathStatus::Complete);
  EXPECT_NEAR(before.Length(), 16.0f, 0.1f);

  std::map<std::pair<int, int>, uint64_t> hashes;
  for (glm::ivec2 t : surface.Tiles()) hashes[{t.x, t.y}] = surface.TileHash(t.x, t.y);

  scene.Block(9, 6, 11, 14);  // across the straight line
  const NavBounds bounds{{8.5f, -1, 5.5f}, {11.5f, 3, 14.5f}};
  const uint32_t seq = surface.RequestRebuild(scene.Snapshot(), bounds);
  ASSERT_NE(seq, 0u);
  PumpUntilIdle(surface);

  NavPath after;
  ASSERT_TRUE(surface.CalculatePath({2, 0, 10}, {18, 0, 10}, kNavAllAreas, after));
  EXPECT_EQ(after.status, NavPathStatus::Complete);
  EXPECT_GT(after.Length(), before.Length() + 0.5f);

  glm::ivec2 lo, hi;
  NavTileRange(bounds, TestSettings().TileWorldSize(), lo, hi);
  int inside = 0, changedInside = 0;
  for (auto& [tile, hash] : hashes) {
    const bool in = tile.first >= lo.x && tile.first <= hi.x && tile.second >= lo.y && tile.second <= hi.y;
    if (!in) {
      EXPECT_EQ(surface.TileHash(tile.first, tile.second), hash) << tile.first << "," << tile.second;
      EXPECT_LT(surface.TileStamp(tile.first, tile.second), seq);
    } else {
      ++inside;
      EXPECT_EQ(surface.TileStamp(tile.first, tile.second), seq);
      changedInside += surface.TileHash(tile.first, tile.second) != hash;
    }
  }
  EXPECT_EQ(inside, (hi.x - lo.x + 1) * (hi.y - lo.y + 1));
  EXPECT_GT(changedInside, 0);
  EXPECT_GE(surface.stats().lastLatencyFrames, 0);

  // Removing the obstacle and rebuilding the same region restores the very same tiles:
  // tiles built from the same geometry at different times match bit for bit (no seams).
  scene.sources.pop_back();
  surface.RequestRebuild(scene.Snapshot(), bounds);
  PumpUntilIdle(surface);
  for (auto& [tile, hash] : hashes) EXPECT_EQ(surface.TileHash(tile.first, tile.second), hash);
}

TEST(NavRegionRebuild, FullRebuildRemovesTilesWithoutGround) {
  NavSurface surface(TestSettings());
  ASSERT_TRUE(surface.Build(Scene().Floor(0, 0, 20, 20).Snapshot()));
  EXPECT_EQ(surface.TileCount(), 49);
  surface.RequestFullRebuild(Scene().Floor(0, 0, 6.4f, 6.4f).Snapshot());
  PumpUntilIdle(surface);
  EXPECT_EQ(surface.TileCount(), 4 + 0) << "only the 2 x 2 tiles under the small floor are left";
  // A partial rebuild over ground that went away empties those tiles too.
  surface.RequestRebuild(Scene().Snapshot(), NavBounds{{0, -1, 0}, {3.1f, 1, 3.1f}});
  PumpUntilIdle(surface);
  EXPECT_EQ(surface.TileHash(0, 0), 0u);
  EXPECT_EQ(surface.TileCount(), 3);
}

TEST(NavRegionRebuild, OlderResultFinishingLateDoesNotRevertTheTile) {
  Gate releaseOld;
  std::atomic<uint32_t> blockSeq{0};
  NavSurface::Options options;
  options.workerCount = 2;
  options.onTileJobStart = [&](uint32_t seq, glm::ivec2) {
    if (seq == blockSeq.load()) releaseOld.Wait();
  };
  NavSurface surface(TestSettings(), options);
  Scene scene;
  scene.Floor();
  ASSERT_TRUE(surface.Build(scene.Snapshot()));
  const NavBounds oneTile{{4.0f, -1, 4.0f}, {5.0f, 1, 5.0f}};  // tile (1, 1) only

  Scene withBlock = scene;
  withBlock.Block(4.2f, 4.2f, 4.8f, 4.8f);
  blockSeq = uint32_t(surface.stats().submitted + 1);  // sequence numbers count requests from 1
  const uint32_t older = surface.RequestRebuild(withBlock.Snapshot(), oneTile);  // blocked on its worker
  ASSERT_EQ(older, blockSeq.load());
  const uint32_t newer = surface.RequestRebuild(scene.Snapshot(), oneTile);      // plain floor again
  ASSERT_GT(newer, older);
  for (int i = 0; i < 20000 && surface.TileStamp(1, 1) != newer; ++i) {
    surface.ApplyAsyncResults();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(surface.TileStamp(1, 1), newer);
  const uint64_t newHash = surface.TileHash(1, 1);
  releaseOld.Open();
  PumpUntilIdle(surface);
  EXPECT_EQ(surface.TileStamp(1, 1), newer);
  EXPECT_EQ(surface.TileHash(1, 1), newHash);
  EXPECT_EQ(surface.stats().tilesDropped, 1u);
  NavMeshHit hit;
  EXPECT_TRUE(surface.SamplePosition({4.5f, 0, 4.5f}, 0.2f, hit)) << "the block of the older request is not there";
}

TEST(NavRegionRebuild, QueuedRequestsMergeAndTheNewestGeometryWins) {
  Gate release;
  NavSurface::Options options;
  options.workerCount = 1;
  options.maxQueuedRequests = 2;
  std::atomic<bool> holding{true};
  std::atomic<int> entered{0};
  options.onTileJobStart = [&](uint32_t, glm::ivec2) {
    if (!holding) return;
    ++entered;
    release.Wait();
  };
  NavSurface surface(TestSettings(), options);
  Scene scene;
  scene.Floor();
  ASSERT_TRUE([&] {
    holding = false;
    return surface.Build(scene.Snapshot());
  }());
  holding = true;
  // The first request occupies the only worker; the next ones queue, then merge.
  for (int i = 0; i < 8; ++i) {
    Scene s = scene;
    s.Block(2.0f + i * 2.0f, 9.0f, 3.0f + i * 2.0f, 11.0f);
    surface.RequestRebuild(s.Snapshot(), NavBounds{{2.0f + i * 2.0f, -1, 9}, {3.0f + i * 2.0f, 1, 11}});
    while (i == 0 && entered == 0) std::this_thread::yield();  // the worker holds the first request
  }
  NavRebuildStats st = surface.stats();
  EXPECT_LE(st.queued, 2);
  EXPECT_EQ(st.merged, 5u);
  holding = false;
  release.Open();
  PumpUntilIdle(surface);
  // Per tile the newest snapshot wins: the last request's block is there.
  NavMeshHit hit;
  EXPECT_FALSE(surface.SamplePosition({16.5f, 0, 10}, 0.2f, hit));
}

TEST(NavRegionRebuild, DestroyingWithJobsInFlightIsClean) {
  Scene scene;
  scene.Floor().WallWithGap();
  for (int round = 0; round < 3; ++round) {
    NavSurface surface(TestSettings());
    for (int i = 0; i < 6; ++i) surface.RequestFullRebuild(scene.Snapshot());
    for (int i = 0; i < 6; ++i) surface.RequestRebuild(scene.Snapshot(), NavBounds{{0, -1, 0}, {10, 1, 10}});
    EXPECT_GT(surface.stats().inFlight, 0);  // nothing was applied yet
    if (round == 1) surface.ApplyAsyncResults();
  }  // destructor cancels the queue and joins
  SUCCEED();
}

// Simulated runs: a frame's requests land at the next frame's navigation step, never earlier
// even when the workers are done, never later even when they are slow (the step waits).
TEST(NavRegionRebuild, FixedLagAppliesEachFramesRequestsAtTheNextFramesStep) {
  Gate release;
  std::atomic<uint32_t> holdSeq{0};
  NavSurface::Options options;
  options.onTileJobStart = [&](uint32_t seq, glm::ivec2) {
    if (seq == holdSeq.load()) release.Wait();
  };
  NavSurface surface(TestSettings(), options);
  surface.SetFixedApplyLag(true);
  Scene scene;
  scene.Floor();
  ASSERT_TRUE(surface.Build(scene.Snapshot()));
  const NavBounds oneTile{{4.0f, -1, 4.0f}, {5.0f, 1, 5.0f}};  // tile (1, 1)
  Scene withBlock = scene;
  withBlock.Block(4.2f, 4.2f, 4.8f, 4.8f);

  // Frame 1 asks; its workers finish before its step, which still applies nothing.
  const uint32_t first = surface.RequestRebuild(withBlock.Snapshot(), oneTile);
  surface.WaitForBuilds();
  surface.ApplyAsyncResults();
  EXPECT_LT(surface.TileStamp(1, 1), first);
  // Frame 2 asks again (the plain floor), held on its worker; its step applies frame 1 only.
  holdSeq = first + 1;
  const uint32_t second = surface.RequestRebuild(scene.Snapshot(), oneTile);
  ASSERT_EQ(second, holdSeq.load());
  surface.ApplyAsyncResults();
  EXPECT_EQ(surface.TileStamp(1, 1), first);
  NavMeshHit hit;
  EXPECT_FALSE(surface.SamplePosition({4.5f, 0, 4.5f}, 0.2f, hit)) << "frame 1's block is in";
  // Frame 3's step waits for frame 2's request, however long its worker takes.
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    release.Open();
  });
  surface.ApplyAsyncResults();
  opener.join();
  EXPECT_EQ(surface.TileStamp(1, 1), second);
  EXPECT_TRUE(surface.SamplePosition({4.5f, 0, 4.5f}, 0.2f, hit)) << "frame 2's plain floor is back";
  EXPECT_EQ(surface.stats().inFlight, 0);
}

TEST(NavRegionRebuild, FixedLagMergesQueuedRequestsOnlyWithinTheirFrame) {
  Gate release;
  std::atomic<bool> holding{false};
  std::atomic<int> entered{0};
  NavSurface::Options options;
  options.workerCount = 1;
  options.maxQueuedRequests = 1;
  options.onTileJobStart = [&](uint32_t, glm::ivec2) {
    if (!holding) return;
    ++entered;
    release.Wait();
  };
  NavSurface surface(TestSettings(), options);
  surface.SetFixedApplyLag(true);
  Scene scene;
  scene.Floor();
  ASSERT_TRUE(surface.Build(scene.Snapshot()));
  holding = true;
  const NavBounds oneTile{{4.0f, -1, 4.0f}, {5.0f, 1, 5.0f}};
  surface.RequestRebuild(scene.Snapshot(), oneTile);  // occupies the only worker
  while (entered == 0) std::this_thread::yield();
  surface.RequestRebuild(scene.Snapshot(), oneTile);  // queued
  surface.RequestRebuild(scene.Snapshot(), oneTile);  // the same frame: merged into it
  EXPECT_EQ(surface.stats().merged, 1u);
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    holding = false;
    release.Open();
  });
  surface.ApplyAsyncResults();  // this frame's step lands none of this frame's requests
  surface.RequestRebuild(scene.Snapshot(), oneTile);  // the next frame's: never folded into the queued one
  EXPECT_EQ(surface.stats().merged, 1u);
  surface.ApplyAsyncResults();
  opener.join();
  surface.ApplyAsyncResults();
  EXPECT_EQ(surface.stats().inFlight, 0);
  EXPECT_EQ(surface.stats().applied, 1u + 3u);  // the build, the first frame's two, the next frame's one
}

// The fixed lag's early apply lands in the next frame what its navigation step would, and only
// that; without the lag it does nothing.
TEST(NavRegionRebuild, ApplyDueResultsLandsTheLastFramesRequestsEarlyInTheNext) {
  NavSurface surface(TestSettings());
  Scene scene;
  scene.Floor();
  ASSERT_TRUE(surface.Build(scene.Snapshot()));
  const NavBounds oneTile{{4.0f, -1, 4.0f}, {5.0f, 1, 5.0f}};
  Scene withBlock = scene;
  withBlock.Block(4.2f, 4.2f, 4.8f, 4.8f);
  surface.RequestRebuild(withBlock.Snapshot(), oneTile);
  surface.WaitForBuilds();
  EXPECT_EQ(surface.ApplyDueResults(), 0) << "no lag: left to the navigation step";
  surface.ApplyAsyncResults();
  EXPECT_EQ(surface.stats().inFlight, 0);

  surface.SetFixedApplyLag(true);
  const uint32_t seq = surface.RequestRebuild(scene.Snapshot(), oneTile);  // the plain floor again
  surface.WaitForBuilds();
  EXPECT_EQ(surface.ApplyDueResults(), 0) << "this frame's request waits for the next frame";
  surface.ApplyAsyncResults();  // the frame's navigation step: nothing due yet
  EXPECT_LT(surface.TileStamp(1, 1), seq);
  EXPECT_GT(surface.ApplyDueResults(), 0);  // early in the next frame
  EXPECT_EQ(surface.TileStamp(1, 1), seq);
  EXPECT_EQ(surface.ApplyAsyncResults(), 0) << "the step adds nothing of it again";
  EXPECT_EQ(surface.stats().inFlight, 0);
}
