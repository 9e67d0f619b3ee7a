#pragma once
// The "geometry" library: the walkable mesh of a partly cut grass leaf.
//
// A leaf is 4 x 4 cells; cell (i, j) (i along x, j along z, each 0..3) is the square
//   x in [-0.2 + s*i, -0.2 + s*(i+1)],  z in [-0.2 + s*j, -0.2 + s*(j+1)]
// in the leaf's own frame (origin at the leaf's centre, y = 0), s being the cell side (0.1).
//
// Usage (the four calls in this order, one right after the other, one leaf at a time):
//   makeMesh(cells, count);                 // count pairs (x, z); out-of-range and repeated
//                                           // cells are ignored, count <= 0 builds nothing
//   int nv = getVertexCount(), ni = getIndexCount();
//   std::vector<float> v(3 * nv); std::vector<int32_t> idx(ni);
//   getMesh(v.data(), idx.data(), 0.1f);    // x, y, z per vertex; a triangle list
//
// The mesh covers exactly the given cells: they are merged into maximal rectangles (each row
// of cells is split into runs, and equal runs of neighbouring rows are joined), two triangles
// per rectangle, wound so that every triangle faces up (+y), which the navigation build wants.
// At most 16 rectangles: 64 vertices and 96 indices.
//
// Threads: the last built mesh is kept per thread, so different threads may build at once.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void makeMesh(const int32_t* cells, int32_t count);
int32_t getVertexCount(void);
int32_t getIndexCount(void);
void getMesh(float* outVertices, int32_t* outIndices, float cellSize);

#ifdef __cplusplus
}
#endif
