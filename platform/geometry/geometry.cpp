// The walkable mesh of a partly cut leaf: cut cells merged into rectangles.
#include "platform/geometry/geometry.h"

#include <array>

namespace {

constexpr int kCells = 4;

struct Rect {
  int x0, z0, x1, z1;  // cell range [x0, x1) x [z0, z1)
};

struct LeafMesh {
  std::array<Rect, kCells * kCells> rects{};
  int count = 0;
};

thread_local LeafMesh tLast;

}  // namespace

extern "C" void makeMesh(const int32_t* cells, int32_t count) {
  bool cut[kCells][kCells] = {};  // [z][x]
  if (cells && count > 0) {
    for (int32_t k = 0; k < count; ++k) {
      const int32_t x = cells[2 * k], z = cells[2 * k + 1];
      if (x >= 0 && x < kCells && z >= 0 && z < kCells) cut[z][x] = true;
    }
  }
  LeafMesh mesh;
  // Runs per row (along x), joined with the identical run of the rows above while it lasts.
  bool used[kCells][kCells] = {};
  for (int z = 0; z < kCells; ++z) {
    int x = 0;
    while (x < kCells) {
      if (!cut[z][x] || used[z][x]) { ++x; continue; }
      int x1 = x;
      while (x1 < kCells && cut[z][x1] && !used[z][x1]) ++x1;
      int z1 = z + 1;
      for (; z1 < kCells; ++z1) {
        bool full = true;
        for (int i = x; i < x1 && full; ++i) full = cut[z1][i] && !used[z1][i];
        if (!full) break;
      }
      for (int j = z; j < z1; ++j)
        for (int i = x; i < x1; ++i) used[j][i] = true;
      mesh.rects[mesh.count++] = Rect{x, z, x1, z1};
      x = x1;
    }
  }
  tLast = mesh;
}

extern "C" int32_t getVertexCount(void) { return tLast.count * 4; }

extern "C" int32_t getIndexCount(void) { return tLast.count * 6; }

extern "C" void getMesh(float* outVertices, int32_t* outIndices, float cellSize) {
  if (!outVertices || !outIndices) return;
  const float half = cellSize * kCells * 0.5f;
  for (int r = 0; r < tLast.count; ++r) {
    const Rect& q = tLast.rects[r];
    const float xa = -half + cellSize * float(q.x0), xb = -half + cellSize * float(q.x1);
    const float za = -half + cellSize * float(q.z0), zb = -half + cellSize * float(q.z1);
    const float corners[4][3] = {{xa, 0.0f, za}, {xa, 0.0f, zb}, {xb, 0.0f, zb}, {xb, 0.0f, za}};
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < 3; ++k) outVertices[(r * 4 + c) * 3 + k] = corners[c][k];
    // (a, b, c) with (b - a) x (c - a) pointing +y: corner 0 -> 1 (+z) -> 2 (+x) turns up.
    const int32_t base = r * 4;
    const int32_t tri[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    for (int k = 0; k < 6; ++k) outIndices[r * 6 + k] = tri[k];
  }
}
