#pragma once
// GrassNoise: the 64 x 64 noise table every tuft reads once, when it is made.
//
// Entry (column c, row r) is at index c + 64 * r. The values lie in [-pi/2, pi/2] (both bounds
// reached), are -pi/2 plus a whole multiple of pi/142, and tile seamlessly (neighbours, also
// across the edges, differ by at most 0.31). The table is authored in content
// ("Grass/GrassNoise", a data asset) and compiled in as the fallback; Export() turns red-channel
// pixels into the literal form of the table.
#include <array>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

class GrassNoise {
 public:
  static constexpr int kSize = 64;
  // The table (4096 floats).
  static const std::array<float, kSize * kSize>& x();

  // Developer tool: appends ((red - lowest) / (highest - lowest) - 0.5) * 3.1415927 for each
  // pixel (row by row, "f," after each value, a line break after each row) to `path`.
  // Returns false when the file cannot be written or there are no pixels. A flat image (all
  // reds equal) writes 0 for every pixel rather than dividing by zero.
  static bool Export(const std::vector<glm::vec4>& pixels, int width, const std::string& path = "noise.txt");

  // The index of a cell centre (single precision, truncation toward zero, non-negative modulo 64).
  static int Index(float x, float z);
};
