/*
 * Holds the compiled-in noise table, turns a ground position into a table index, and writes image
 * pixels out as table text.
 */
#include "level/field/grass_noise.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {
const std::array<float, GrassNoise::kSize * GrassNoise::kSize> kTable = {
#include "level/field/grass_noise_table.inc"
};
}  // namespace

const std::array<float, GrassNoise::kSize * GrassNoise::kSize>& GrassNoise::x() { return kTable; }

int GrassNoise::Index(float x, float z) {
  // Single precision on purpose: the table columns follow these float results.
  const float fx = x / 0.05f + 32.0f;
  // With z = 0.025 this gives 32.5, so row 32; x = -1.675 gives -1.5, which truncates to -1 and
  // wraps to column 63.
  const float fz = z / 0.05f + 32.0f;
  auto wrap = [](float f) {
    // Casting a float outside int's range is undefined, and the negated test also catches NaN,
    // whose comparisons are false.
    if (!(f > -2.0e9f && f < 2.0e9f)) return 0;  // out of range or NaN: column 0
    int i = static_cast<int>(f);                  // truncation toward zero
    i %= kSize;
    return i < 0 ? i + kSize : i;
  };
  return wrap(fx) + kSize * wrap(fz);
}

bool GrassNoise::Export(const std::vector<glm::vec4>& pixels, int width, const std::string& path) {
  if (pixels.empty() || width <= 0) return false;
  float lo = pixels[0].r, hi = pixels[0].r;
  for (const glm::vec4& p : pixels) {
    lo = std::min(lo, p.r);
    hi = std::max(hi, p.r);
  }
  // Append mode keeps earlier exports in the file.
  std::ofstream out(path, std::ios::app);
  if (!out) return false;
  const float range = hi - lo;
  char buf[32];
  for (size_t i = 0; i < pixels.size(); ++i) {
    const float v = range > 0.0f ? ((pixels[i].r - lo) / range - 0.5f) * 3.1415927f : 0.0f;
    std::snprintf(buf, sizeof buf, "%.7g", v);
    out << buf << "f,";
    if ((i + 1) % size_t(width) == 0) out << '\n';
  }
  return bool(out);
}
