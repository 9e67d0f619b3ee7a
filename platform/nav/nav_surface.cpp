/*
 * Keeps a tiled Detour mesh up to date from source snapshots and answers path, sample and ray
 * queries on it. Submit splits a rebuild into tile tasks, worker threads hash and build them, and
 * Apply puts finished tiles into the mesh in request order. The mesh and tiles_ are touched by the
 * applying side and never by the workers; the queue, finished requests and input hashes are shared
 * under mutex_. Sequence numbers decide which request wins a tile, and hashes let unchanged tiles
 * skip the build or the swap. Nothing a worker builds is visible to queries until an Apply.
 */
#include "platform/nav/nav_surface.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <unordered_set>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/nav/nav_crowd.h"
#include "platform/nav/nav_log.h"

namespace engine {

namespace {
// Caps the polygon corridor of a path or a ray; a longer route comes back as a partial path.
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 512;
// Size of the search node pool; a search that uses it up stops early with the best route found so
// far.
constexpr int kMaxQueryNodes = 4096;

// Smallest power of two not below v: 5 goes 1, 2, 4, 8 and gives 8, while 0 and 1 give 1. The
// caller keeps v at or below 1 << 20, so the shift cannot overflow.
unsigned NextPow2(unsigned v) {
  unsigned r = 1;
  while (r < v) r <<= 1;
  return r;
}
}  // namespace

// Sums the straight segments between neighbouring corners; an empty path or a single corner gives
// 0.
float NavPath::Length() const {
  float len = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) len += glm::distance(corners[i - 1], corners[i]);
  return len;
}

NavSurface::NavSurface(const NavBuildSettings& settings) : NavSurface(settings, Options{}) {}

// Sets up an empty mesh and its query object. On any failure mesh_ and query_ both end up null,
// which Submit and the queries test first, so a failed surface refuses work instead of crashing.
NavSurface::NavSurface(const NavBuildSettings& settings, Options options)
    : settings_(settings), options_(std::move(options)) {
  // Detour spends whole bits of a polygon reference on the tile index, so the limit is rounded up:
  // 1000 becomes 1024.
  settings_.maxTiles = int(NextPow2(unsigned(std::clamp(settings_.maxTiles, 1, 1 << 20))));
  // Written as a negated comparison so that a NaN voxel size is rejected too.
  if (!(settings_.voxelSize > 0.0f) || settings_.tileSize < 8 || settings_.tileSize > 4096) {
    navlog::Error("navigation surface: invalid voxel size or tile size; the surface stays empty");
    return;
  }
  filter_ = std::make_unique<dtQueryFilter>();
  dtNavMeshParams params{};
  params.orig[0] = params.orig[1] = params.orig[2] = 0.0f;
  params.tileWidth = params.tileHeight = settings_.TileWorldSize();
  params.maxTiles = settings_.maxTiles;
  params.maxPolys = NavMaxPolysPerTile(settings_);
  mesh_ = dtAllocNavMesh();
  if (!mesh_ || dtStatusFailed(mesh_->init(&params))) {
    navlog::Error("navigation surface: Detour mesh init failed (tile and polygon bits exceed 32-bit references?)");
    dtFreeNavMesh(mesh_);
    mesh_ = nullptr;
    return;
  }
  query_ = dtAllocNavMeshQuery();
  if (!query_ || dtStatusFailed(query_->init(mesh_, kMaxQueryNodes))) {
    navlog::Error("navigation surface: query init failed");
    dtFreeNavMeshQuery(query_);
    query_ = nullptr;
    dtFreeNavMesh(mesh_);
    mesh_ = nullptr;
  }
}

// Order matters: workers are joined first, then the crowd built on this surface goes, then the
// query, which points into the mesh, and the mesh last.
NavSurface::~NavSurface() {
  Stop();
  crowd_.reset();
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

// Ends the workers and discards all unapplied work. A worker in the middle of a tile finishes it
// before it sees the flag, so this can block for as long as one tile build.
void NavSurface::Stop() {
  {
    // The flag is set under the mutex so a worker cannot check it, miss the wake-up and then sleep
    // for good.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    // Queued requests are dropped; started ones stay alive until their workers let go.
    std::erase_if(queue_, [](const std::unique_ptr<Request>& r) { return r->next == 0; });
  }
  workCv_.notify_all();
  for (std::thread& t : workers_) t.join();
  workers_.clear();
  // No lock is needed from here on, as every worker has been joined.
  queue_.clear();
  finished_.clear();
  pendingInputs_.clear();
}

// Called on each submit but starts threads only once. Without a configured count it uses one to
// four; hardware_concurrency may report 0, which the clamp turns into 1.
void NavSurface::StartWorkers() {
  if (!workers_.empty()) return;
  int n = options_.workerCount;
  if (n <= 0) n = std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
  for (int i = 0; i < n; ++i) workers_.emplace_back([this] { WorkerMain(); });
}

// Worker loop: takes one tile task at a time from the oldest request that has some left, and holds
// the mutex except while hashing or building. The raw request pointer stays valid while unlocked,
// because the queue owns requests by unique_ptr and a request with next above 0 is neither merged
// into nor cancelled.
void NavSurface::WorkerMain() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    Request* req = nullptr;
    workCv_.wait(lock, [&] {
      if (stopping_) return true;
      for (auto& r : queue_)
        if (r->next < r->tasks.size()) {
          req = r.get();
          return true;
        }
      return false;
    });
    if (stopping_) return;
    TileTask task = req->tasks[req->next++];
    const uint32_t seq = req->seq;
    ++busyWorkers_;
    // Wake the next worker ourselves, so a submit costs the main thread a single wake-up.
    const bool more = req->next < req->tasks.size() ||
                      std::any_of(queue_.begin(), queue_.end(), [](auto& r) { return r->next < r->tasks.size(); });
    lock.unlock();
    if (more) workCv_.notify_one();

    if (options_.onTileJobStart) options_.onTileJobStart(seq, task.tile);
    TileResult result;
    result.tile = task.tile;
    // Hashing reads the whole tile input, so it runs unlocked; the lookups below need the lock
    // again.
    result.inputHash = NavTileInputHash(settings_, *task.snapshot, task.tile.x, task.tile.y);
    lock.lock();
    const int64_t key = Key(task.tile.x, task.tile.y);
    auto known = inputHashes_.find(key);
    // First shortcut: the applied tile was already built from this input.
    result.reused = known != inputHashes_.end() && known->second == result.inputHash;
    // An earlier request still in flight builds this tile from the very same input: it lands
    // first (results apply in request order), so this one has nothing to add.
    auto pending = pendingInputs_.find(key);
    if (!result.reused && pending != pendingInputs_.end() && pending->second.seq < seq &&
        pending->second.hash == result.inputHash)
      result.reused = true;
    // Keeps only the newest request's input per tile, so a slow worker on an older request cannot
    // overwrite a later entry.
    if (pending == pendingInputs_.end() || pending->second.seq < seq) pendingInputs_[key] = {seq, result.inputHash};
    lock.unlock();
    double ms = -1.0;
    if (result.reused) {
      // The snapshot travels with a reused result because ApplyRequest may still have to build the
      // tile from it.
      result.snapshot = std::move(task.snapshot);
    } else {
      const auto t0 = std::chrono::steady_clock::now();
      result.data = BuildNavTile(settings_, *task.snapshot, task.tile.x, task.tile.y);
      ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      task.snapshot.reset();
    }

    lock.lock();
    --busyWorkers_;
    if (result.reused) {
      ++stats_.tilesSkipped;
    } else {
      stats_.lastTileBuildMs = ms;
      ++stats_.tilesBuilt;
    }
    req->results.push_back(std::move(result));
    // The request moves to finished_ only when its last tile is in, so a request is applied whole.
    // Tiles may finish in any order across workers.
    if (++req->done == req->tasks.size() && req->next == req->tasks.size()) {
      auto it = std::find_if(queue_.begin(), queue_.end(), [&](auto& r) { return r.get() == req; });
      if (it != queue_.end()) {
        finished_.push_back(std::move(*it));
        queue_.erase(it);
      }
    }
    // Wakes waiters after every tile; they test their own condition again.
    doneCv_.notify_all();
  }
}

uint32_t NavSurface::RequestRebuild(std::shared_ptr<const NavSourceSnapshot> snapshot, const NavBounds& bounds) {
  return Submit(std::move(snapshot), bounds, false);
}

uint32_t NavSurface::RequestFullRebuild(std::shared_ptr<const NavSourceSnapshot> snapshot) {
  return Submit(std::move(snapshot), NavBounds{}, true);
}

// Turns a rebuild into tile tasks and queues it, or folds it into a waiting request. Returns the
// new sequence number, or 0 when there is no mesh or the area is too large. A request without
// tasks still gets a number and still passes through Apply.
uint32_t NavSurface::Submit(std::shared_ptr<const NavSourceSnapshot> snapshot, const NavBounds& bounds, bool full) {
  if (!mesh_) return 0;
  // A null snapshot counts as one without sources, so a full rebuild with it clears the surface.
  if (!snapshot) snapshot = NavSourceSnapshot::Make({}, {}, {}, settings_.agentTypeId);
  const float w = settings_.TileWorldSize();

  // Tiles to build: those overlapping the bounds that either have geometry or exist now
  // (an existing tile whose ground went away is rebuilt empty, i.e. removed).
  NavBounds reach = snapshot->bounds;
  for (const auto& [key, info] : tiles_) {
    if (info.hash == 0) continue;
    const int tx = int(key >> 32), tz = int(int32_t(uint32_t(key)));
    // The far edge is pulled in a little so it does not land on the start of the next tile: with w
    // = 10, tile 2 covers 20 to 29.99.
    reach.Encapsulate(NavBounds{{tx * w, 0.0f, tz * w}, {(tx + 1) * w - w * 1e-3f, 0.0f, (tz + 1) * w - w * 1e-3f}});
  }
  std::vector<TileTask> tasks;
  NavBounds area = full ? reach : bounds;
  // Clamps the requested bounds to one tile around what exists, so very large bounds do not ask
  // for a huge number of empty tiles.
  if (!full && !area.Empty() && !reach.Empty()) {
    area.min = glm::max(area.min, reach.min - glm::vec3(w));
    area.max = glm::min(area.max, reach.max + glm::vec3(w));
  }
  if (!area.Empty() && !reach.Empty() && NavFinite(area.min) && NavFinite(area.max)) {
    glm::ivec2 lo, hi;
    NavTileRange(area, w, lo, hi);
    // Both ends are inclusive: lo (0, 0) and hi (3, 1) make 4 * 2 = 8 tiles. The 64-bit product
    // keeps a wide range from overflowing before the check.
    const int64_t count = int64_t(hi.x - lo.x + 1) * int64_t(hi.y - lo.y + 1);
    if (count > int64_t(settings_.maxTiles)) {
      navlog::Error("navigation rebuild asks for more tiles than the surface holds; request dropped");
      return 0;
    }
    for (int tz = lo.y; tz <= hi.y; ++tz)
      for (int tx = lo.x; tx <= hi.x; ++tx) tasks.push_back({{tx, tz}, snapshot});
  }

  const uint32_t seq = nextSeq_++;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++stats_.submitted;
    int notStarted = 0;
    for (auto& r : queue_)
      if (r->next == 0) ++notStarted;
    Request* back = queue_.empty() ? nullptr : queue_.back().get();
    // With a fixed lag, requests of different frames must not merge, or the later one would land a
    // frame early.
    const bool sameFrame = back && (!fixedLag_ || back->submitFrame == frame_);
    // Merging needs a request no worker has begun, since workers read its task list by index. With
    // a limit of 2, a third submit folds into the second while both still wait.
    if (back && back->next == 0 && sameFrame && notStarted >= std::max(1, options_.maxQueuedRequests)) {
      // Fold into the newest queued request: per tile, the newer snapshot wins.
      ++stats_.merged;
      if (full) {
        // A full rebuild replaces the waiting tasks outright, as its own list covers everything
        // from the newer snapshot.
        back->tasks = std::move(tasks);
        back->full = true;
      } else {
        // Example: waiting tiles (0,0) and (1,0) plus new tiles (1,0) and (2,0) give three tasks,
        // with (1,0) on the newer snapshot.
        for (TileTask& t : tasks) {
          auto it = std::find_if(back->tasks.begin(), back->tasks.end(), [&](const TileTask& o) { return o.tile == t.tile; });
          if (it != back->tasks.end()) it->snapshot = std::move(t.snapshot);
          else back->tasks.push_back(std::move(t));
        }
      }
      back->seq = seq;
      // Keeps the older frame, so the reported latency counts from the first of the merged
      // submits.
      back->submitFrame = std::min(back->submitFrame, frame_);
      // No worker picks up a request without tasks, so left in the queue it would keep
      // WaitForBuilds waiting forever.
      if (back->tasks.empty()) {
        finished_.push_back(std::move(queue_.back()));
        queue_.pop_back();
      }
    } else {
      auto req = std::make_unique<Request>();
      req->seq = seq;
      req->submitFrame = frame_;
      req->full = full;
      req->tasks = std::move(tasks);
      // A full request with no tiles must still reach ApplyRequest, which then removes the old
      // tiles.
      if (req->tasks.empty()) finished_.push_back(std::move(req));
      else queue_.push_back(std::move(req));
    }
  }
  StartWorkers();
  workCv_.notify_one();
  return seq;
}

int NavSurface::ApplyAsyncResults() { return Apply(!fixedLag_); }

// Lands finished requests and returns how many tiles changed. With all set it takes whatever is
// ready without waiting; otherwise it blocks until the requests of earlier frames are done. A
// request submitted in frame 10 is then left alone in frame 10 and lands in frame 11, however fast
// the workers are.
int NavSurface::Apply(bool all, bool endStep) {
  std::vector<std::unique_ptr<Request>> done;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (all) {
      done.swap(finished_);
    } else {
      // Every request of an earlier frame lands now, none of this frame's.
      const uint64_t frame = frame_;
      doneCv_.wait(lock, [&] {
        return std::none_of(queue_.begin(), queue_.end(), [&](auto& r) { return r->submitFrame < frame; });
      });
      for (auto& r : finished_)
        if (r->submitFrame < frame) done.push_back(std::move(r));
      // Requests moved out above leave null pointers behind.
      std::erase(finished_, nullptr);
    }
  }
  // finished_ is in order of completion, but the reuse shortcut in WorkerMain relies on older
  // requests landing first.
  std::sort(done.begin(), done.end(), [](auto& a, auto& b) { return a->seq < b->seq; });
  int changed = 0;
  int maxLatency = -1;
  for (auto& req : done) {
    changed += ApplyRequest(*req);
    maxLatency = std::max(maxLatency, int(frame_ - req->submitFrame));
  }
  if (!done.empty()) stats_.lastApplyMaxLatencyFrames = maxLatency;
  if (endStep) ++frame_;
  // The crowd hears once per batch, after all swaps, and not at all when no tile changed.
  if (changed > 0) {
    ++tileGeneration_;
    if (crowd_) crowd_->OnTilesChanged();
  }
  return changed;
}

// Puts one request's results into the mesh and returns the number of tiles swapped or removed. Per
// tile it drops outdated results, skips equal ones, keeps the old tile on a build error and
// replaces the rest; a full request then clears tiles it did not cover.
int NavSurface::ApplyRequest(Request& req) {
  int changed = 0;
  auto replace = [&](int tx, int tz, NavTileData* data) {
    const dtTileRef old = mesh_->getTileRefAt(tx, tz, 0);
    if (old) mesh_->removeTile(old, nullptr, nullptr);
    // The entry stays even when the tile becomes empty, so its stamp can still turn away late
    // results of older requests. A hash of 0 means no tile in the mesh.
    TileInfo& info = tiles_[Key(tx, tz)];
    if (info.hash) --tileCount_;
    info.stamp = req.seq;
    info.hash = 0;
    if (data && !data->Empty()) {
      unsigned char* raw = data->data.release();
      // With DT_TILE_FREE_DATA the mesh owns the bytes once addTile succeeds; on failure they are
      // still ours to free.
      if (dtStatusFailed(mesh_->addTile(raw, data->size, DT_TILE_FREE_DATA, 0, nullptr))) {
        NavTileData::Free{}(raw);
        navlog::Error("navigation tile (" + std::to_string(tx) + ", " + std::to_string(tz) + ") could not be added");
      } else {
        info.hash = data->hash;
        ++tileCount_;
      }
    }
    if (old || info.hash) ++changed;
  };

  std::unordered_set<int64_t> covered;
  std::vector<std::pair<int64_t, uint64_t>> inputs;  // tiles whose input hash moved on
  for (TileResult& r : req.results) {
    covered.insert(Key(r.tile.x, r.tile.y));
    auto it = tiles_.find(Key(r.tile.x, r.tile.y));
    if (it != tiles_.end() && it->second.stamp > req.seq) {
      ++stats_.tilesDropped;  // a newer request already rebuilt this tile
      continue;
    }
    if (r.reused) {
      if (it != tiles_.end() && it->second.inputHash == r.inputHash) {
        it->second.stamp = req.seq;  // built from this very input: nothing to do
        ++stats_.tilesUnchanged;
        continue;
      }
      // The tile changed since the worker looked (an earlier request landed first): build it here.
      r.data = BuildNavTile(settings_, *r.snapshot, r.tile.x, r.tile.y);
      r.snapshot.reset();
      std::lock_guard<std::mutex> lock(mutex_);
      ++stats_.tilesBuilt;
      ++stats_.tilesBuiltOnApply;
    }
    // A failed build records no input hash, so the same input is tried again next time. The line
    // that sets inputs.back() further down relies on this entry having been added.
    if (r.data.error.empty()) inputs.emplace_back(Key(r.tile.x, r.tile.y), r.inputHash);
    if (it != tiles_.end() && r.data.error.empty() && it->second.hash == r.data.hash &&
        (r.data.hash == 0 || mesh_->getTileRefAt(r.tile.x, r.tile.y, 0))) {
      it->second.stamp = req.seq;  // same bytes as the tile in place: no swap, agents undisturbed
      it->second.inputHash = r.inputHash;
      ++stats_.tilesUnchanged;
      continue;
    }
    if (!r.data.error.empty()) {
      ++stats_.tileErrors;
      navlog::Error("navigation tile (" + std::to_string(r.tile.x) + ", " + std::to_string(r.tile.y) +
                    ") build failed: " + r.data.error + "; the previous tile is kept");
      continue;
    }
    replace(r.tile.x, r.tile.y, &r.data);
    // Looked up again because replace may have inserted the entry, in which case the iterator from
    // above does not point to it.
    TileInfo& info = tiles_[Key(r.tile.x, r.tile.y)];
    // A tile Detour refused holds nothing from this input.
    info.inputHash = (r.data.hash == 0 || info.hash != 0) ? r.inputHash : 0;
    inputs.back().second = info.inputHash;
  }
  if (req.full) {
    // Collected first, so that replace does not write to tiles_ while it is being walked.
    std::vector<glm::ivec2> stale;
    for (const auto& [key, info] : tiles_)
      if (info.hash != 0 && info.stamp < req.seq && !covered.count(key))
        stale.push_back({int(key >> 32), int(int32_t(uint32_t(key)))});
    for (const glm::ivec2& t : stale) {
      replace(t.x, t.y, nullptr);
      tiles_[Key(t.x, t.y)].inputHash = 0;
      inputs.emplace_back(Key(t.x, t.y), 0);
    }
  }
  {
    // Publishes the new input hashes to the workers in one step, after the mesh has changed.
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [key, hash] : inputs) {
      if (hash) inputHashes_[key] = hash;
      else inputHashes_.erase(key);
    }
    for (const TileResult& r : req.results) {
      auto pending = pendingInputs_.find(Key(r.tile.x, r.tile.y));
      // An entry with a higher number belongs to a later request still in flight and has to stay.
      if (pending != pendingInputs_.end() && pending->second.seq <= req.seq) pendingInputs_.erase(pending);
    }
  }
  ++stats_.applied;
  stats_.lastLatencyFrames = int(frame_ - req.submitFrame);
  return changed;
}

void NavSurface::WaitForBuilds() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Requests leave the queue when their last tile is done, so an empty queue means built, not yet
  // applied.
  doneCv_.wait(lock, [&] { return queue_.empty(); });
}

// Blocks until everything submitted has landed, also under a fixed lag.
void NavSurface::CompleteAsyncRebuilds() {
  WaitForBuilds();
  Apply(true);
}

// Drops only requests no worker has begun; started ones run on and still land.
void NavSurface::CancelQueued() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::erase_if(queue_, [](const std::unique_ptr<Request>& r) { return r->next == 0; });
}

// Full rebuild that returns with the tiles in place. Success is judged by the error counter
// staying the same across the call.
bool NavSurface::Build(std::shared_ptr<const NavSourceSnapshot> snapshot) {
  if (!mesh_) return false;
  uint64_t errorsBefore;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    errorsBefore = stats_.tileErrors;
  }
  RequestFullRebuild(std::move(snapshot));
  CompleteAsyncRebuilds();
  return stats_.tileErrors == errorsBefore;
}

NavRebuildStats NavSurface::stats() const {
  std::lock_guard<std::mutex> lock(mutex_);
  NavRebuildStats s = stats_;
  // Counts requests waiting, being built, or built but not yet applied.
  s.inFlight = int(queue_.size() + finished_.size());
  s.queued = 0;
  for (auto& r : queue_)
    if (r->next == 0) ++s.queued;
  return s;
}

uint64_t NavSurface::TileHash(int tx, int tz) const {
  auto it = tiles_.find(Key(tx, tz));
  return it == tiles_.end() ? 0 : it->second.hash;
}

// Number of the last request that settled this tile, also when it left the tile empty or
// unchanged; 0 if there is no entry.
uint32_t NavSurface::TileStamp(int tx, int tz) const {
  auto it = tiles_.find(Key(tx, tz));
  return it == tiles_.end() ? 0 : it->second.stamp;
}

std::vector<glm::ivec2> NavSurface::Tiles() const {
  std::vector<glm::ivec2> out;
  for (const auto& [key, info] : tiles_)
    if (info.hash) out.push_back({int(key >> 32), int(int32_t(uint32_t(key)))});
  // Ordered by row, then by x, so the same set of tiles always lists the same way.
  std::sort(out.begin(), out.end(), [](auto a, auto b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
  return out;
}

// Created on first use; until then Apply has no crowd to notify.
NavCrowd& NavSurface::crowd() {
  if (!crowd_) crowd_ = std::make_unique<NavCrowd>(*this);
  return *crowd_;
}

// Every caller shares one filter object, so the returned reference holds this mask only until the
// next call.
const dtQueryFilter& NavSurface::FilterFor(uint32_t areaMask) const {
  filter_->setIncludeFlags((unsigned short)(areaMask & kNavAllAreas));
  filter_->setExcludeFlags(0);
  return *filter_;
}

// Half sizes of the box used to snap a point to the mesh. Radius 0.5 and height 2 give {1, 2, 1};
// small agents still search at least 1 unit each way.
glm::vec3 NavSurface::QueryExtents() const {
  const float r = std::max(1.0f, settings_.agentRadius * 2.0f);
  return {r, std::max(1.0f, settings_.agentHeight), r};
}

// Snaps both ends to the mesh, finds a polygon corridor, then pulls it straight into corners.
// Returns false with a cleared path if either end is off the mesh; an unreachable target still
// returns true, with status Partial.
bool NavSurface::CalculatePath(const glm::vec3& from, const glm::vec3& to, uint32_t areaMask, NavPath& outPath) const {
  outPath.Clear();
  if (!query_ || !NavFinite(from) || !NavFinite(to)) return false;
  const dtQueryFilter& filter = FilterFor(areaMask);
  const glm::vec3 ext = QueryExtents();
  dtPolyRef startRef = 0, endRef = 0;
  glm::vec3 startPt, endPt;
  query_->findNearestPoly(&from.x, &ext.x, &filter, &startRef, &startPt.x);
  query_->findNearestPoly(&to.x, &ext.x, &filter, &endRef, &endPt.x);
  if (!startRef || !endRef) return false;

  // Kept per thread so that repeated queries do not allocate.
  static thread_local std::vector<dtPolyRef> polys(kMaxPathPolys);
  int npolys = 0;
  const dtStatus st = query_->findPath(startRef, endRef, &startPt.x, &endPt.x, &filter, polys.data(), &npolys, kMaxPathPolys);
  if (dtStatusFailed(st) || npolys == 0) return false;
  bool partial = polys[npolys - 1] != endRef || dtStatusDetail(st, DT_PARTIAL_RESULT);
  glm::vec3 goal = endPt;
  // The corridor stopped short, so the goal moves to the point of its last polygon nearest the
  // target; the straight path has to end inside the corridor.
  if (polys[npolys - 1] != endRef) query_->closestPointOnPoly(polys[npolys - 1], &endPt.x, &goal.x, nullptr);

  static thread_local std::vector<float> straight(kMaxCorners * 3);
  static thread_local std::vector<unsigned char> flags(kMaxCorners);
  static thread_local std::vector<dtPolyRef> refs(kMaxCorners);
  int ncorners = 0;
  const dtStatus ss = query_->findStraightPath(&startPt.x, &goal.x, polys.data(), npolys, straight.data(), flags.data(),
                                               refs.data(), &ncorners, kMaxCorners, 0);
  if (dtStatusFailed(ss) || ncorners == 0) return false;
  if (dtStatusDetail(ss, DT_BUFFER_TOO_SMALL)) partial = true;
  outPath.corners.reserve(size_t(ncorners));
  for (int i = 0; i < ncorners; ++i) outPath.corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
  outPath.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return true;
}

bool NavSurface::SamplePosition(const glm::vec3& point, float maxDistance, NavMeshHit& outHit, uint32_t areaMask) const {
  outHit = NavMeshHit{};
  if (!query_ || !(maxDistance >= 0.0f) || !NavFinite(point)) return false;
  // The cap turns an infinite distance into a finite box, and the small minimum below keeps the
  // box from being flat at distance 0.
  const float d = std::min(maxDistance, 1e6f);
  const glm::vec3 ext(std::max(d, 1e-3f));
  dtPolyRef ref = 0;
  glm::vec3 nearest;
  query_->findNearestPoly(&point.x, &ext.x, &FilterFor(areaMask), &ref, &nearest.x);
  if (!ref) return false;
  // The search box reaches further than the sphere in its corners: check the distance.
  const float dist = glm::distance(point, nearest);
  // With d = 1 the box corner lies about 1.73 away, so a point found there is rejected.
  if (dist > d) return false;
  unsigned char area = 0;
  mesh_->getPolyArea(ref, &area);
  outHit.hit = true;
  outHit.position = nearest;
  outHit.normal = {0.0f, 1.0f, 0.0f};
  outHit.distance = dist;
  // Polygons store the area plus one, so a stored 1 is reported as area 0.
  outHit.area = int(area) - 1;
  outHit.polyRef = ref;
  return true;
}

// Walks along the mesh surface from the snapped start and returns true when something blocks the
// way before the target.
bool NavSurface::Raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit& outHit, uint32_t areaMask) const {
  outHit = NavMeshHit{};
  if (!query_ || !NavFinite(from) || !NavFinite(to)) return false;
  const dtQueryFilter& filter = FilterFor(areaMask);
  const glm::vec3 ext = QueryExtents();
  dtPolyRef startRef = 0;
  glm::vec3 start;
  query_->findNearestPoly(&from.x, &ext.x, &filter, &startRef, &start.x);
  if (!startRef) {
    outHit.hit = true;  // starting off the mesh blocks at once
    outHit.position = from;
    return true;
  }
  float t = 0.0f;
  glm::vec3 normal(0.0f);
  static thread_local std::vector<dtPolyRef> path(kMaxPathPolys);
  int npath = 0;
  glm::vec3 end = to;
  // Detour casts the ray in the xz plane, so the height is levelled here and read from the mesh
  // afterwards.
  end.y = start.y;
  query_->raycast(startRef, &start.x, &end.x, &filter, &t, &normal.x, path.data(), &npath, kMaxPathPolys);
  // Detour reports a very large t when the end is reached. A t of 0.4 on a ray from x = 0 to x =
  // 10 is a hit at x = 4.
  const bool blocked = t <= 1.0f;
  const glm::vec3 p = blocked ? start + (end - start) * t : end;
  outHit.hit = blocked;
  outHit.position = p;
  if (npath > 0) {
    float h = p.y;
    // The interpolated point still has the start's height; on a slope the true height comes from
    // the last polygon crossed.
    if (dtStatusSucceed(query_->getPolyHeight(path[npath - 1], &p.x, &h))) outHit.position.y = h;
    unsigned char area = 0;
    mesh_->getPolyArea(path[npath - 1], &area);
    outHit.area = int(area) - 1;
    outHit.polyRef = path[npath - 1];
  }
  outHit.normal = normal;
  // Measured from the snapped start, with the corrected height, not from the point passed in.
  outHit.distance = glm::distance(start, outHit.position);
  return blocked;
}

}  // namespace engine
