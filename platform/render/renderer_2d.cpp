/*
 * Builds a frame's 2D geometry as one vertex list, one index list and a list of batches, and keeps
 * a process-wide ordered list of drawer callbacks that fill them. RunDrawers resets the batch
 * through Begin, refreshes the orders, then calls the drawers, whose draw calls end in
 * AddTriangles. There, consecutive triangles with the same texture and clip state are joined into
 * one batch. The clip stack is shared by the draw calls: DrawQuad cuts its rectangle against the
 * top entry, while the other shapes pass it on as a scissor. Results stay readable until the next
 * Begin.
 */
#include "platform/render/renderer_2d.h"

#include <algorithm>
#include <exception>
#include <map>

#include <glm/common.hpp>

#include "platform/render/render_log.h"

namespace engine {
namespace {

struct DrawerEntry {
  int order;
  uint64_t id;
  Renderer2D::Drawer fn;
  std::function<int()> orderFn;  // when set, refreshes `order` before each run
};
struct DrawerRegistry {
  std::vector<DrawerEntry> entries;  // sorted by (order, id)
  // Starts at 1 because id 0 marks an empty handle.
  uint64_t nextId = 1;
};
DrawerRegistry& Registry() {
  static auto* registry = new DrawerRegistry();  // never destroyed: handles may outlive it
  return *registry;
}

}  // namespace

void Renderer2D::Begin(glm::ivec2 screenSize) {
  screenSize_ = glm::max(screenSize, glm::ivec2(0));
  clips_.clear();
  vertices_.clear();
  indices_.clear();
  batches_.clear();
}

Rect Renderer2D::currentClip() const {
  if (clips_.empty()) return Rect(0, 0, float(screenSize_.x), float(screenSize_.y));
  return clips_.back();
}

void Renderer2D::PushClip(const Rect& rect) { clips_.push_back(Rect::Intersect(currentClip(), rect)); }

void Renderer2D::PopClip() {
  if (clips_.empty()) {
    render_detail::LogWarning("Renderer2D: PopClip without PushClip ignored");
    return;
  }
  clips_.pop_back();
}

void Renderer2D::AddTriangles(const Vertex2D* verts, size_t vertexCount, const uint32_t* localIndices,
                              size_t indexCount, const TextureBase* texture, bool scissor) {
  if (vertexCount == 0 || indexCount == 0) return;
  const Rect clip = currentClip();
  // With no clip pushed the screen is the only limit, so no scissor is needed.
  const bool needScissor = scissor && !clips_.empty();
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().scissor != needScissor ||
      (needScissor && !(batches_.back().clip == clip))) {
    Batch2D b;
    b.texture = texture;
    b.scissor = needScissor;
    b.clip = needScissor ? clip : Rect();
    b.firstIndex = uint32_t(indices_.size());
    batches_.push_back(b);
  }
  // Indices are local to the call and get shifted by the vertices already stored: a second quad
  // has base 4, so 0, 1, 2, 0, 2, 3 becomes 4, 5, 6, 4, 6, 7.
  const uint32_t base = uint32_t(vertices_.size());
  vertices_.insert(vertices_.end(), verts, verts + vertexCount);
  for (size_t i = 0; i < indexCount; ++i) indices_.push_back(base + localIndices[i]);
  batches_.back().indexCount += uint32_t(indexCount);
}

void Renderer2D::DrawQuad(const Rect& rect, const Rect& uvRect, const TextureBase* texture, const glm::vec4& colour) {
  // An empty rect has to leave here, as the uv cut below divides by its width and height.
  if (rect.Empty()) return;
  const Rect clip = currentClip();
  const Rect r = Rect::Intersect(rect, clip);
  if (r.Empty()) return;
  // Cut the uvs in proportion to the part of the rect that survives the clip.
  auto u = [&](float px) { return uvRect.x + (px - rect.x) / rect.width * uvRect.width; };
  auto v = [&](float py) { return uvRect.y + (py - rect.y) / rect.height * uvRect.height; };
  // With rect x 10 and width 40, uv x 0 and width 1, and a clip starting at 20, u0 is (20 - 10) /
  // 40 = 0.25.
  const float u0 = u(r.xMin()), u1 = u(r.xMax()), v0 = v(r.yMin()), v1 = v(r.yMax());
  const Vertex2D verts[4] = {
      {{r.xMin(), r.yMin()}, {u0, v0}, colour},
      {{r.xMax(), r.yMin()}, {u1, v0}, colour},
      {{r.xMax(), r.yMax()}, {u1, v1}, colour},
      {{r.xMin(), r.yMax()}, {u0, v1}, colour},
  };
  static constexpr uint32_t kIdx[6] = {0, 1, 2, 0, 2, 3};
  // No scissor: the vertices are already cut, so quads drawn under different clips can still share
  // a batch.
  AddTriangles(verts, 4, kIdx, 6, texture, false);
}

void Renderer2D::DrawQuadCorners(const std::array<glm::vec2, 4>& corners, const std::array<glm::vec2, 4>& uvs,
                                 const TextureBase* texture, const glm::vec4& colour) {
  glm::vec2 lo = corners[0], hi = corners[0];
  for (const auto& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  // Tests the bounding box only, so a rotated quad whose box overlaps the clip is kept even if no
  // part of it shows.
  if (Rect::Intersect(Rect::MinMax(lo.x, lo.y, hi.x, hi.y), currentClip()).Empty()) return;
  Vertex2D verts[4];
  for (int i = 0; i < 4; ++i) verts[i] = {corners[i], uvs[i], colour};
  static constexpr uint32_t kIdx[6] = {0, 1, 2, 0, 2, 3};
  AddTriangles(verts, 4, kIdx, 6, texture, true);
}

void Renderer2D::DrawTriangles(std::span<const Vertex2D> vertices, const TextureBase* texture) {
  const size_t n = vertices.size() - vertices.size() % 3;
  if (n == 0) return;
  std::vector<uint32_t> idx(n);
  for (size_t i = 0; i < n; ++i) idx[i] = uint32_t(i);
  AddTriangles(vertices.data(), n, idx.data(), n, texture, true);
}

Renderer2D::DrawerHandle& Renderer2D::DrawerHandle::operator=(DrawerHandle&& other) noexcept {
  if (this != &other) {
    // Removes the drawer held so far; otherwise it would stay registered with no handle left to
    // remove it.
    Reset();
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

void Renderer2D::DrawerHandle::Reset() {
  if (id_ == 0) return;
  auto& entries = Registry().entries;
  std::erase_if(entries, [&](const DrawerEntry& e) { return e.id == id_; });
  id_ = 0;
}

Renderer2D::DrawerHandle Renderer2D::AddDrawer(int order, Drawer drawer) {
  auto& reg = Registry();
  const uint64_t id = reg.nextId++;
  // upper_bound lands after equal orders: adding 5 to 0, 5, 5, 9 inserts before the 9. The new id
  // is the largest, so the (order, id) sort holds.
  auto pos = std::upper_bound(reg.entries.begin(), reg.entries.end(), order,
                              [](int o, const DrawerEntry& e) { return o < e.order; });
  reg.entries.insert(pos, DrawerEntry{order, id, std::move(drawer)});
  return DrawerHandle(id);
}

Renderer2D::DrawerHandle Renderer2D::AddDrawer(std::function<int()> order, Drawer drawer) {
  const int now = order ? order() : 0;
  DrawerHandle h = AddDrawer(now, std::move(drawer));
  for (auto& e : Registry().entries)
    if (e.id == h.id_) e.orderFn = std::move(order);
  return h;
}

size_t Renderer2D::DrawerCount() { return Registry().entries.size(); }

void Renderer2D::RunDrawers(glm::ivec2 screenSize) {
  Begin(screenSize);
  // Orders that follow their owner (canvas sort orders) are read again; ties keep registration order.
  {
    auto& entries = Registry().entries;
    bool changed = false;
    for (auto& e : entries) {
      if (!e.orderFn) continue;
      // Starts from the old order, so an order function that throws leaves its drawer where it
      // was.
      int o = e.order;
      try {
        o = e.orderFn();
      } catch (...) {
      }
      changed |= o != e.order;
      e.order = o;
    }
    if (changed)
      std::stable_sort(entries.begin(), entries.end(), [](const DrawerEntry& a, const DrawerEntry& b) {
        return a.order != b.order ? a.order < b.order : a.id < b.id;
      });
  }
  // Snapshot so drawers may add or remove drawers; a removed one that has not run yet is skipped.
  std::vector<std::pair<uint64_t, Drawer>> snapshot;
  // Copying the callbacks also keeps a drawer's function alive while it runs, even if it drops its
  // own handle. A drawer added during the run waits for the next one.
  for (const auto& e : Registry().entries) snapshot.emplace_back(e.id, e.fn);
  for (auto& [id, fn] : snapshot) {
    const auto& entries = Registry().entries;
    const uint64_t drawerId = id;  // a structured binding is not captured by every compiler
    if (std::none_of(entries.begin(), entries.end(), [&](const DrawerEntry& e) { return e.id == drawerId; })) continue;
    const size_t depth = clips_.size();
    try {
      if (fn) fn(*this);
    } catch (const std::exception& ex) {
      render_detail::LogError(std::string("Renderer2D drawer failed: ") + ex.what());
    } catch (...) {
      render_detail::LogError("Renderer2D drawer failed: unknown exception");
    }
    // Trims clips a drawer left pushed, for instance by throwing between push and pop, so the next
    // one starts unclipped. Triangles it had already added stay in the batch.
    if (clips_.size() > depth) clips_.resize(depth);
  }
}

}  // namespace engine
