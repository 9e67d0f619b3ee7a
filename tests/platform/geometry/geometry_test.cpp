// The "geometry" library: walkable meshes of cut leaf cells.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/geometry/geometry.h"

namespace {

// Flat buffers in the layout getMesh fills: three floats per vertex and three indices per
// triangle.
struct MeshOut {
  std::vector<float> v;
  std::vector<int32_t> idx;
};

// Cells are flattened x, z pairs, hence the division by 2. The counts describe the mesh of the
// latest makeMesh, so they are read after it, and both buffers must have their full size before
// getMesh writes through the raw pointers.
MeshOut Build(const std::vector<int32_t>& cells) {
  makeMesh(cells.data(), int32_t(cells.size() / 2));
  MeshOut m;
  m.v.resize(size_t(getVertexCount()) * 3);
  m.idx.resize(size_t(getIndexCount()));
  getMesh(m.v.data(), m.idx.data(), 0.1f);
  return m;
}

// Which cells the triangles cover (sampled at cell centres) and whether every triangle faces up.
std::set<std::pair<int, int>> Covered(const MeshOut& m, bool& allUp) {
  allUp = true;
  std::set<std::pair<int, int>> out;
  for (size_t t = 0; t + 2 < m.idx.size(); t += 3) {
    const float* a = &m.v[size_t(m.idx[t]) * 3];
    const float* b = &m.v[size_t(m.idx[t + 1]) * 3];
    const float* c = &m.v[size_t(m.idx[t + 2]) * 3];
    // This is the y part of the cross product of ab and ac. The negated test also rejects
    // zero-area triangles and NaN.
    const float up = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
    if (!(up > 0)) allUp = false;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        // The sample sits at 0.3, 0.6 of a cell because the exact centre lies on the diagonal
        // shared by a square's two triangles, where the strict side tests fail. For i = 2, px is
        // 0.03, inside the cell from 0 to 0.1.
        const float px = -0.2f + 0.1f * (float(i) + 0.3f), pz = -0.2f + 0.1f * (float(j) + 0.6f);
        auto side = [&](const float* p, const float* q) { return (q[2] - p[2]) * (px - p[0]) - (q[0] - p[0]) * (pz - p[2]); };
        const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
        // Either winding counts as covered, so a flipped triangle fails only the allUp check.
        if ((s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0)) out.insert({i, j});
      }
  }
  return out;
}

struct CellsCase {
  const char* name;
  std::vector<int32_t> cells;
  int rectangles;
};

class GeometryCells : public ::testing::TestWithParam<CellsCase> {};

TEST_P(GeometryCells, CoversExactlyTheCutCellsFacingUp) {
  const CellsCase& c = GetParam();
  const MeshOut m = Build(c.cells);
  // Rectangles share no vertices: the two of "Ell" give 8 vertices and 12 indices.
  EXPECT_EQ(getVertexCount(), 4 * c.rectangles);
  EXPECT_EQ(getIndexCount(), 6 * c.rectangles);
  std::set<std::pair<int, int>> want;
  // The set drops repeats and the range test drops strays, so {1,1, 1,1, 7,0, -1,2} leaves only
  // (1, 1).
  for (size_t k = 0; k + 1 < c.cells.size(); k += 2)
    if (c.cells[k] >= 0 && c.cells[k] < 4 && c.cells[k + 1] >= 0 && c.cells[k + 1] < 4) want.insert({c.cells[k], c.cells[k + 1]});
  bool up = false;
  EXPECT_EQ(Covered(m, up), want);
  EXPECT_TRUE(up);
  for (size_t k = 1; k < m.v.size(); k += 3) EXPECT_EQ(m.v[k], 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GeometryCells,
    ::testing::Values(CellsCase{"SingleCell", {2, 1}, 1}, CellsCase{"ColumnMerges", {0, 0, 0, 1, 0, 2}, 1},
                      CellsCase{"RowMerges", {0, 3, 1, 3, 2, 3, 3, 3}, 1}, CellsCase{"Ell", {0, 0, 1, 0, 0, 1}, 2},
                      CellsCase{"Checker", {0, 0, 1, 1, 2, 2, 3, 3}, 4},
                      CellsCase{"FifteenCells", {0,0,1,0,2,0,3,0,0,1,1,1,2,1,3,1,0,2,1,2,2,2,3,2,0,3,1,3,2,3}, 2},
                      CellsCase{"RepeatsAndOutOfRangeIgnored", {1, 1, 1, 1, 7, 0, -1, 2}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Geometry, SingleCellGeometryAndEmptyInput) {
  const MeshOut m = Build({0, 0});
  float minX = 1, maxX = -1, minZ = 1, maxZ = -1;
  for (size_t k = 0; k < m.v.size(); k += 3) {
    minX = std::min(minX, m.v[k]);
    maxX = std::max(maxX, m.v[k]);
    minZ = std::min(minZ, m.v[k + 2]);
    maxZ = std::max(maxZ, m.v[k + 2]);
  }
  EXPECT_FLOAT_EQ(minX, -0.2f);
  EXPECT_FLOAT_EQ(maxX, -0.1f);
  EXPECT_FLOAT_EQ(minZ, -0.2f);
  EXPECT_FLOAT_EQ(maxZ, -0.1f);
  // A null pointer must give an empty mesh even with a count of 3, and must clear the cell built
  // above.
  makeMesh(nullptr, 3);
  EXPECT_EQ(getVertexCount(), 0);
  EXPECT_EQ(getIndexCount(), 0);
}

}  // namespace
