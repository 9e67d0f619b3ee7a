/*
 * Edits and checks a mesh's index lists and derived data, and generates the built-in shapes. A
 * shape is made by Builder, which appends vertices straight into the mesh but gathers the indices
 * on the side; Build then hands these over as submesh 0 and computes the bounds. Primitive gives
 * out cached, shared meshes, while CreatePrimitive runs the same Build for a new one.
 */
#include "platform/render/mesh.h"

#include <array>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {

void Mesh::SetTriangles(std::vector<uint32_t> indices, int submesh) {
  if (submesh < 0) return;
  // Growing may move the stored lists, which invalidates references obtained earlier from
  // GetTriangles.
  if (int(submeshes_.size()) <= submesh) submeshes_.resize(size_t(submesh) + 1);
  submeshes_[size_t(submesh)] = std::move(indices);
  MarkChanged();
}

const std::vector<uint32_t>& Mesh::GetTriangles(int submesh) const {
  static const std::vector<uint32_t> kEmpty;
  if (submesh < 0 || submesh >= int(submeshes_.size())) return kEmpty;
  return submeshes_[size_t(submesh)];
}

void Mesh::SetSubMeshCount(int count) {
  // Shrinking discards the index lists past the new count; a negative count acts as 0.
  submeshes_.resize(size_t(std::max(0, count)));
  MarkChanged();
}

size_t Mesh::indexCount() const {
  size_t n = 0;
  for (const auto& s : submeshes_) n += s.size();
  return n;
}

void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  uv.clear();
  uv2.clear();
  colors.clear();
  submeshes_.clear();
  bounds_ = Bounds{};
  MarkChanged();
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), glm::vec3(0.0f));
  for (const auto& sub : submeshes_) {
    // The bound i + 2 skips one or two leftover indices at the end of a list.
    for (size_t i = 0; i + 2 < sub.size(); i += 3) {
      const uint32_t a = sub[i], b = sub[i + 1], c = sub[i + 2];
      if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
      // Front faces wind clockwise seen from the front (left-handed world): n = (b-a) x (c-a).
      const glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
      // The cross product is left unnormalised: its length is twice the triangle's area, so larger
      // triangles weigh more in a shared vertex's normal.
      normals[a] += n;
      normals[b] += n;
      normals[c] += n;
    }
  }
  for (auto& n : normals) {
    const float len = glm::length(n);
    // Unused vertices and those whose sums cancel have no direction; they get straight up instead
    // of a division by zero.
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
  }
  MarkChanged();
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = Bounds{};
  } else {
    // Starting from inverted extremes lets the first vertex set both corners. For x running from
    // -1 to 3 the centre is 1 and the extent 2, half the width.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const auto& v : vertices) {
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
  }
  MarkChanged();
}

std::string Mesh::Validate() const {
  const size_t n = vertices.size();
  for (size_t s = 0; s < submeshes_.size(); ++s) {
    if (submeshes_[s].size() % 3 != 0) return "submesh " + std::to_string(s) + " index count is not a multiple of 3";
    for (uint32_t i : submeshes_[s])
      if (i >= n) return "submesh " + std::to_string(s) + " index " + std::to_string(i) + " >= vertex count " + std::to_string(n);
  }
  return {};
}

// --- primitives ---------------------------------------------------------------------------
namespace {

// Collects one shape's geometry. Vertices go directly into m, so the values Add returns are final
// indices; idx must still be given to the mesh by the caller.
struct Builder {
  Mesh& m;
  std::vector<uint32_t> idx;
  uint32_t Add(glm::vec3 p, glm::vec3 n, glm::vec2 t) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(t);
    return uint32_t(m.vertices.size() - 1);
  }
  // A triangle wound so that its front faces along the vertices' normals.
  void Tri(uint32_t a, uint32_t b, uint32_t c) {
    const glm::vec3 f = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    // The summed normals decide the side, so callers may pass corners in either order. In the
    // Quad, corners (-0.5, -0.5), (0.5, -0.5), (0.5, 0.5) give a cross product along +z against
    // normals along -z, so b and c swap.
    const glm::vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
    if (glm::dot(f, n) < 0.0f) std::swap(b, c);
    idx.insert(idx.end(), {a, b, c});
  }
  void QuadIdx(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  // Revolves a profile (radius, y, normal in the r-y plane) around the y axis.
  void Lathe(const std::vector<std::array<float, 4>>& profile, int segments) {
    // The profile needs two or more rows, since the v coordinate divides by rows - 1.
    const uint32_t base = uint32_t(m.vertices.size());
    const int rows = int(profile.size());
    for (int r = 0; r < rows; ++r) {
      // The last column repeats the first position with u = 1 instead of 0, so the texture closes
      // at the seam; 24 segments give 25 vertices a row.
      for (int s = 0; s <= segments; ++s) {
        const float a = glm::two_pi<float>() * float(s) / float(segments);
        const float ca = std::cos(a), sa = std::sin(a);
        const auto& p = profile[size_t(r)];
        Add({p[0] * ca, p[1], p[0] * sa}, glm::normalize(glm::vec3(p[2] * ca, p[3], p[2] * sa)),
            {float(s) / float(segments), float(r) / float(rows - 1)});
      }
    }
    const uint32_t stride = uint32_t(segments + 1);
    for (int r = 0; r + 1 < rows; ++r)
      for (int s = 0; s < segments; ++s) {
        const uint32_t a = base + uint32_t(r) * stride + uint32_t(s);
        // A row of radius 0 collapses to a point, so one triangle of each quad there has
        // practically no area.
        QuadIdx(a, a + 1, a + 1 + stride, a + stride);
      }
  }
  void Disc(float y, float radius, float ny, int segments) {
    const uint32_t c = Add({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    uint32_t prev = 0;
    for (int s = 0; s <= segments; ++s) {
      const float a = glm::two_pi<float>() * float(s) / float(segments);
      const uint32_t v = Add({radius * std::cos(a), y, radius * std::sin(a)}, {0, ny, 0},
                             {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
      if (s > 0) Tri(c, prev, v);
      prev = v;
    }
  }
};

void BuildBox(Builder& b) {
  const glm::vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const auto& n : axes) {
    // u must not be parallel to n or the cross product vanishes, hence the x axis for top and
    // bottom. Each face adds four vertices of its own, 24 in all, so the normals stay flat.
    const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 v = glm::cross(n, u);
    const glm::vec3 c = n * 0.5f;
    const uint32_t i0 = b.Add(c - u * 0.5f - v * 0.5f, n, {0, 0});
    const uint32_t i1 = b.Add(c + u * 0.5f - v * 0.5f, n, {1, 0});
    const uint32_t i2 = b.Add(c + u * 0.5f + v * 0.5f, n, {1, 1});
    const uint32_t i3 = b.Add(c - u * 0.5f + v * 0.5f, n, {0, 1});
    b.QuadIdx(i0, i1, i2, i3);
  }
}

void BuildSphereLike(Builder& b, float radius, float halfCylinder, int segments, int halfRings) {
  std::vector<std::array<float, 4>> profile;
  // From the top pole down: top hemisphere, (cylinder), bottom hemisphere.
  for (int i = 0; i <= halfRings; ++i) {
    const float t = glm::half_pi<float>() * float(i) / float(halfRings);  // 0 at the pole
    profile.push_back({radius * std::sin(t), halfCylinder + radius * std::cos(t), std::sin(t), std::cos(t)});
  }
  // Without a cylinder the equator row is already in the profile, so i starts at 1; otherwise a
  // second equator row at -halfCylinder forms the wall. The sphere gets 9 + 8 = 17 rows, the
  // capsule 7 + 7 = 14.
  for (int i = (halfCylinder > 0.0f ? 0 : 1); i <= halfRings; ++i) {
    const float t = glm::half_pi<float>() + glm::half_pi<float>() * float(i) / float(halfRings);
    profile.push_back({radius * std::sin(t), -halfCylinder + radius * std::cos(t), std::sin(t), std::cos(t)});
  }
  b.Lathe(profile, segments);
}

std::shared_ptr<Mesh> Build(PrimitiveType type) {
  auto mesh = std::make_shared<Mesh>();
  Builder b{*mesh, {}};
  switch (type) {
    case PrimitiveType::Box:
      mesh->name = "Box";
      BuildBox(b);
      break;
    case PrimitiveType::Sphere:
      mesh->name = "Sphere";
      BuildSphereLike(b, 0.5f, 0.0f, 24, 8);
      break;
    case PrimitiveType::Capsule:
      mesh->name = "Capsule";
      BuildSphereLike(b, 0.5f, 0.5f, 24, 6);
      break;
    case PrimitiveType::Cylinder:
      mesh->name = "Cylinder";
      b.Lathe({{0.5f, 1.0f, 1.0f, 0.0f}, {0.5f, -1.0f, 1.0f, 0.0f}}, 24);
      b.Disc(1.0f, 0.5f, 1.0f, 24);
      b.Disc(-1.0f, 0.5f, -1.0f, 24);
      break;
    case PrimitiveType::Plane: {
      mesh->name = "Plane";
      const int n = 10;
      for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
          b.Add({-5.0f + float(x), 0.0f, -5.0f + float(z)}, {0, 1, 0}, {float(x) / n, float(z) / n});
      for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
          // Rows hold n + 1 = 11 vertices, so the corner in the next row is a + 11; the grid has
          // 121 vertices and 100 quads.
          const uint32_t a = uint32_t(z * (n + 1) + x);
          b.QuadIdx(a, a + 1, a + 1 + uint32_t(n + 1), a + uint32_t(n + 1));
        }
      break;
    }
    case PrimitiveType::Quad: {
      mesh->name = "Quad";
      const glm::vec3 n(0, 0, -1);
      const uint32_t i0 = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
      const uint32_t i1 = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
      const uint32_t i2 = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
      const uint32_t i3 = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
      b.QuadIdx(i0, i1, i2, i3);
      break;
    }
  }
  mesh->SetTriangles(std::move(b.idx));
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace

const std::shared_ptr<Mesh>& Mesh::Primitive(PrimitiveType type) {
  // All six are built together on the first call, and their order must match the enum because type
  // is the index.
  static const std::array<std::shared_ptr<Mesh>, 6> cache = {
      Build(PrimitiveType::Box),      Build(PrimitiveType::Sphere), Build(PrimitiveType::Capsule),
      Build(PrimitiveType::Cylinder), Build(PrimitiveType::Plane),  Build(PrimitiveType::Quad)};
  return cache[size_t(type)];
}

std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) { return Build(type); }

}  // namespace engine
