#pragma once
// NavSurface: one tiled navigation mesh for one agent type, with synchronous builds,
// asynchronous tile rebuilds on worker threads, and path, sample and raycast queries.
//
// Usage
//   NavSurface surface(settings);
//   surface.Build(NavSourceSnapshot::Make(sources, volumes, links, settings.agentTypeId));
//   ... each frame, after the game asked for rebuilds:
//   surface.RequestRebuild(snapshot, bounds);   // main thread; returns at once
//   surface.ApplyAsyncResults();                // main thread, once per frame (navigation step)
//   NavPath path; surface.CalculatePath(a, b, kNavAllAreas, path);
//
// Threads
//   Every method is main-thread only. Tile builds run on the surface's own worker pool
//   (hardware threads, at most 4) from the snapshot given at request time; Detour's
//   addTile/removeTile run only inside ApplyAsyncResults/Build on the calling thread.
//
// Ordering
//   Each request gets a sequence number and each applied tile is stamped with it. Finished
//   requests are applied in sequence order, and a tile result older than the tile's stamp is
//   dropped, so an older rebuild that finishes late never reverts a newer tile. Several
//   requests may be in flight. Not-yet-started requests beyond Options::maxQueuedRequests are
//   merged into the newest queued one (per tile, the newer snapshot wins). A rebuilt tile whose
//   bytes equal the tile in place is not swapped (only its stamp moves on), so agents on it keep
//   their paths and the frame pays nothing for it. Before rasterising, a worker hashes the tile's
//   input (settings plus the sources, volumes and links that reach the tile and its border); when
//   it equals the input the tile in place was built from, the tile is not rasterised at all
//   (stats().tilesSkipped); nor when an earlier request still in flight builds it from the same
//   input (it lands first). Should that tile change before the result is applied, the tile is
//   built on the applying thread instead, so the mesh is always what a full build gives. The destructor drops
//   queued work and joins the workers (a tile being built is finished first).
//
// Fixed lag (SetFixedApplyLag, for simulated runs)
//   ApplyAsyncResults normally applies whatever the workers have finished, so when a rebuild lands
//   depends on the machine's speed. With the fixed lag on, the navigation step of frame N applies
//   exactly the requests submitted before frame N's navigation step began and after frame N-1's
//   (waiting for the workers if they are not done), and never a newer one: every run applies the
//   same rebuilds in the same frames, while the workers overlap the rest of the frame that asked.
//   Requests are then merged only with requests of their own frame. CompleteAsyncRebuilds still
//   applies everything.
//
// Tiles
//   The tile grid is anchored at the world origin: tile (tx, tz) covers
//   [tx*w, (tx+1)*w) x [tz*w, (tz+1)*w) with w = voxelSize * tileSize.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/nav/nav_tile_builder.h"
#include "platform/nav/nav_types.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class NavCrowd;

enum class NavPathStatus : uint8_t { Complete, Partial, Invalid };

// A path's corners from the start to the (possibly clamped) end.
struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<glm::vec3> corners;
  // Sum of the straight distances between consecutive corners, heights included.
  float Length() const;
  void Clear() { status = NavPathStatus::Invalid; corners.clear(); }
};

struct NavMeshHit {
  bool hit = false;
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  int area = -1;
  uint32_t polyRef = 0;
};

struct NavRebuildStats {
  int inFlight = 0;            // requests submitted and not yet applied
  int queued = 0;              // requests no worker has started yet
  int lastLatencyFrames = -1;  // frames from submit to apply of the last applied request
  int lastApplyMaxLatencyFrames = -1;  // the oldest request applied by the last ApplyAsyncResults
  uint64_t submitted = 0;
  uint64_t merged = 0;         // requests folded into a queued one
  uint64_t applied = 0;        // requests applied
  uint64_t tilesBuilt = 0;     // tiles rasterised (the input of each differed from the tile in place)
  uint64_t tilesSkipped = 0;   // tile jobs whose input equals that of the tile in place (not rasterised)
  uint64_t tilesBuiltOnApply = 0;  // of tilesBuilt: skipped tiles overtaken before they were applied
  uint64_t tilesDropped = 0;   // results older than their tile's stamp
  uint64_t tilesUnchanged = 0; // results equal to the tile in place (not swapped)
  uint64_t tileErrors = 0;
  double lastTileBuildMs = 0.0;  // worker time of the last finished tile
};

class NavSurface {
 public:
  struct Options {
    int workerCount = 0;          // 0: hardware threads, capped at 4
    int maxQueuedRequests = 4;    // not-yet-started requests before merging
    // Test hook, called on the worker thread before each tile build (may block).
    std::function<void(uint32_t seq, glm::ivec2 tile)> onTileJobStart;
  };

  explicit NavSurface(const NavBuildSettings& settings);
  NavSurface(const NavBuildSettings& settings, Options options);
  ~NavSurface();
  NavSurface(const NavSurface&) = delete;
  NavSurface& operator=(const NavSurface&) = delete;

  const NavBuildSettings& settings() const { return settings_; }
  bool valid() const { return mesh_ != nullptr; }

  // ---- Building -------------------------------------------------------------------------
  // Synchronous full build: waits for every earlier request, rebuilds all tiles the snapshot
  // covers, removes the rest. Returns false when a tile failed (the others are kept).
  bool Build(std::shared_ptr<const NavSourceSnapshot> snapshot);
  // Asynchronous rebuild of the tiles overlapping `bounds` (x and z); tiles outside are kept.
  uint32_t RequestRebuild(std::shared_ptr<const NavSourceSnapshot> snapshot, const NavBounds& bounds);
  // Asynchronous rebuild of every tile the snapshot covers; other tiles are removed.
  uint32_t RequestFullRebuild(std::shared_ptr<const NavSourceSnapshot> snapshot);
  // The navigation step of the frame: applies finished results. Returns the tiles changed.
  int ApplyAsyncResults();
  // Blocks until no rebuild is in flight, then applies. For loading screens and tests.
  void CompleteAsyncRebuilds();
  // Blocks until the workers finished every request (nothing is applied).
  void WaitForBuilds();
  // Drops every request no worker has started.
  void CancelQueued();
  // The fixed one-frame lag of simulated runs (see the header comment). Off by default.
  void SetFixedApplyLag(bool on) { fixedLag_ = on; }
  // With the fixed lag: applies now, earlier in the frame than its navigation step, what that
  // step would apply (the requests of earlier frames, waited for), so the frame's crowd update
  // already walks on them; the step then adds nothing of them. Without the lag: nothing.
  int ApplyDueResults() { return fixedLag_ ? Apply(false, false) : 0; }
  bool fixedApplyLag() const { return fixedLag_; }
  NavRebuildStats stats() const;

  // ---- Tiles ---------------------------------------------------------------------------
  uint64_t TileHash(int tx, int tz) const;   // 0 when there is no tile
  uint32_t TileStamp(int tx, int tz) const;  // sequence number of the request that built it
  int TileCount() const { return tileCount_; }
  std::vector<glm::ivec2> Tiles() const;
  // Increments whenever tiles are added or removed (agents re-validate on change).
  uint64_t tileGeneration() const { return tileGeneration_; }

  // ---- Queries (main thread) ---------------------------------------------------------------
  // Path between the nearest mesh points to `from` and `to` (within the agent's reach).
  // Complete: reaches `to`'s polygon; Partial: ends at the closest reachable point; Invalid:
  // a point is off the mesh (the path is then empty). Returns status != Invalid.
  bool CalculatePath(const glm::vec3& from, const glm::vec3& to, uint32_t areaMask, NavPath& outPath) const;
  // Nearest mesh point within `maxDistance` (a sphere) of `point`.
  bool SamplePosition(const glm::vec3& point, float maxDistance, NavMeshHit& outHit,
                      uint32_t areaMask = kNavAllAreas) const;
  // Walks the mesh surface from `from` toward `to`; hit = an edge blocks the way.
  // outHit holds the hit (or end) point, the wall normal and the distance walked.
  bool Raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit& outHit,
               uint32_t areaMask = kNavAllAreas) const;

  // ---- Crowd ---------------------------------------------------------------------------------
  NavCrowd& crowd();  // created on first use

  dtNavMesh* detourMesh() const { return mesh_; }
  dtNavMeshQuery* detourQuery() const { return query_; }
  // A Detour filter for an area mask (flags = areas), shared and main-thread only.
  const dtQueryFilter& FilterFor(uint32_t areaMask) const;
  // Default query half extents (agent reach around a point).
  glm::vec3 QueryExtents() const;

 private:
  struct TileTask {
    glm::ivec2 tile;
    std::shared_ptr<const NavSourceSnapshot> snapshot;
  };
  struct TileResult {
    glm::ivec2 tile;
    NavTileData data;
    uint64_t inputHash = 0;
    // Not rasterised: the input equalled the tile in place when the worker looked.
    bool reused = false;
    std::shared_ptr<const NavSourceSnapshot> snapshot;  // kept for reused results only
  };
  struct Request {
    uint32_t seq = 0;
    uint64_t submitFrame = 0;
    bool full = false;
    std::vector<TileTask> tasks;
    size_t next = 0;    // tasks handed to workers
    size_t done = 0;    // tasks finished
    std::vector<TileResult> results;
  };
  struct TileInfo {
    uint32_t stamp = 0;
    uint64_t hash = 0;
    uint64_t inputHash = 0;  // input the tile in place was built from; 0 = unknown
  };

  static int64_t Key(int tx, int tz) { return (int64_t(tx) << 32) ^ int64_t(uint32_t(tz)); }
  uint32_t Submit(std::shared_ptr<const NavSourceSnapshot> snapshot, const NavBounds& bounds, bool full);
  void StartWorkers();
  void WorkerMain();
  int ApplyRequest(Request& req);
  // Applies finished requests: all of them (`all`), else those the fixed lag allows; `endStep`
  // ends the frame's navigation step (the frame count moves on).
  int Apply(bool all, bool endStep = true);
  void Stop();

  NavBuildSettings settings_;
  Options options_;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  mutable std::unique_ptr<dtQueryFilter> filter_;
  std::unique_ptr<NavCrowd> crowd_;
  std::unordered_map<int64_t, TileInfo> tiles_;
  uint64_t tileGeneration_ = 0;
  int tileCount_ = 0;
  uint32_t nextSeq_ = 1;
  uint64_t frame_ = 0;
  bool fixedLag_ = false;

  // Shared with the workers, guarded by mutex_.
  mutable std::mutex mutex_;
  std::condition_variable workCv_;
  std::condition_variable doneCv_;
  std::deque<std::unique_ptr<Request>> queue_;     // submitted, not all tasks finished
  std::vector<std::unique_ptr<Request>> finished_; // all tasks finished, not applied
  // Copy of each tile's TileInfo::inputHash for the workers, written by the main thread.
  std::unordered_map<int64_t, uint64_t> inputHashes_;
  // Per tile, the input of the newest request a worker has looked at that is not applied yet.
  struct PendingInput {
    uint32_t seq = 0;
    uint64_t hash = 0;
  };
  std::unordered_map<int64_t, PendingInput> pendingInputs_;
  bool stopping_ = false;
  int busyWorkers_ = 0;
  NavRebuildStats stats_;
  std::vector<std::thread> workers_;
};

}  // namespace engine
