/*
 * Looks for targets in a sector with a fan of rays, and draws that sector as a mesh cut off at
 * walls. Sight (InSideByRay) and drawing (UpdateMesh, run in late update) are separate passes with
 * their own masks, hitLayer and wallLayer, but both split angle into n steps and so cast n + 1
 * main rays. UpdateMesh does nothing until OnStart has made viewMesh_. SetData instead puts an
 * uncut sector on the component's own mesh filter, and LoadSectorMaterial supplies the look that
 * OnStart applies.
 */
#include "enemies/vision/arc_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"
#include "platform/render/texture.h"

namespace {

constexpr int kBabyLayer = 10;
constexpr int kRedmanDeadLayer = 23;

// `v` turned by `degrees` about the world up axis (positive turns +z toward +x).
glm::vec3 TurnAboutUp(const glm::vec3& v, float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)) * v;
}

// One flat axis is enough to reject the scale, since world points could then not be turned back
// into local ones.
bool ZeroScale(const glm::vec3& s) {
  return std::abs(s.x) < 1e-6f || std::abs(s.y) < 1e-6f || std::abs(s.z) < 1e-6f;
}

}  // namespace

glm::vec3 ArcView::DirectionFromAngle(float degrees) {
  const float a = glm::radians(degrees);
  return {std::sin(a), 0.0f, std::cos(a)};
}

bool ArcView::Usable() const { return n >= 1 && !ZeroScale(transform().lossyScale()); }

bool ArcView::CheckUsable() {
  if (Usable()) return true;
  // Callers come here every frame, so the warning is given once per component and later failures
  // stay silent.
  if (!warned_) {
    warned_ = true;
    engine::Log::Warning("ArcView on '" + gameObject().path() + "': " +
                         (n < 1 ? "n is " + std::to_string(n) + " (at least 1 is needed)" : std::string("zero world scale")) +
                         "; the sector sees and draws nothing");
  }
  return false;
}

// ---- Sight -----------------------------------------------------------------------------------

engine::GameObject* ArcView::InSideByRay() {
  if (!CheckUsable()) return nullptr;
  const long long frame = world().time().frameCount();
  const std::uint64_t version = transform().version();
  // The answer is reused while both the frame and the transform version are unchanged. Moving the
  // sector within a frame casts again; a new radius or angle, or a target that moved, counts from
  // the next frame.
  if (frame != sightFrame_ || version != sightVersion_) {
    sightFrame_ = frame;
    sightVersion_ = version;
    sightAnswer_ = engine::MakeHandle(CastSightRays());
  }
  return sightAnswer_.get();
}

engine::GameObject* ArcView::CastSightRays() const {
  const glm::vec3 p = transform().position();
  const glm::vec3 origin(p.x, kRayHeight, p.z);
  const std::uint32_t targets = hitLayer & (engine::LayerBit(kBabyLayer) | engine::LayerBit(kRedmanDeadLayer));
  if (targets == 0) return nullptr;
  // Nothing a ray could report lies within reach: no ray needs casting.
  std::array<engine::Collider*, 1> any{};
  // One slot is enough because only zero or not zero matters. The sphere ignores the angle, so a
  // find here does not yet mean that the target is seen.
  if (engine::Physics::OverlapSphereNonAlloc(origin, radius, any, targets, engine::QueryTriggers::Ignore) == 0)
    return nullptr;
  const glm::vec3 f = transform().forward();
  const glm::vec3 ahead(f.x, kRayHeight, f.z);
  const float step = angle / static_cast<float>(n);
  // With angle 90 and n 10 the step is 9 degrees, giving 11 rays from -45 to +45. The first ray to
  // meet a target decides the answer, not the nearest target.
  for (int i = 0; i <= n; ++i) {
    const glm::vec3 dir = glm::normalize(TurnAboutUp(ahead, -angle * 0.5f + step * static_cast<float>(i)));
    engine::RaycastHit hit;
    // Cast against the whole hitLayer, not just the target layers, so another object of that mask
    // standing in front blocks the view.
    if (!engine::Physics::Raycast(origin, dir, radius, &hit, hitLayer, engine::QueryTriggers::Ignore)) continue;
    engine::GameObject* o = hit.gameObject();
    if (o == nullptr) continue;
    if (o->layer() == kBabyLayer || o->layer() == kRedmanDeadLayer) return o;
  }
  return nullptr;
}

void ArcView::SetColorState(bool active) {
  engine::GameObject* view = viewRender.get();
  if (view == nullptr) return;
  if (auto* r = view->GetComponent<engine::Renderer>())
    if (engine::Material* m = r->material()) m->color(active ? activeColor : normalColor);
}

// ---- Drawing ---------------------------------------------------------------------------------

ArcView::ViewCastInfo ArcView::ViewCast(float yaw) const {
  const glm::vec3 origin = transform().position();
  const glm::vec3 dir = DirectionFromAngle(yaw);
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(origin, dir, radius, &hit, wallLayer, engine::QueryTriggers::Ignore))
    return {true, hit.point, glm::distance(origin, hit.point), yaw};
  // A miss counts as a point at full radius, which gives the open parts of the sector their round
  // rim.
  return {false, origin + dir * radius, radius, yaw};
}

// Halves the gap between two neighbouring rays smothCount times to close in on a wall's edge: 8
// degrees shrink to 1 in three rounds. pointA is the last probe that matched min and pointB the
// last that did not; either stays empty when no probe fell on its side.
ArcView::EdgeInfo ArcView::FindEdge(const ViewCastInfo& min, const ViewCastInfo& max) const {
  float minYaw = min.angle;
  float maxYaw = max.angle;
  EdgeInfo edge;
  for (int i = 0; i < smothCount; ++i) {
    const float yaw = (minYaw + maxYaw) * 0.5f;
    const ViewCastInfo c = ViewCast(yaw);
    if (c.hit == min.hit && std::abs(min.distance - c.distance) <= edgeDstAccpect) {
      minYaw = yaw;
      edge.pointA = c.position;
    } else {
      maxYaw = yaw;
      edge.pointB = c.position;
    }
  }
  return edge;
}

void ArcView::UpdateMesh() {
  if (!viewMesh_ || !CheckUsable()) return;
  viewPoints_.clear();
  uvViews_.clear();
  const glm::vec3 origin = transform().position();
  const float yaw0 = transform().eulerAngles().y - angle * 0.5f;
  const float step = angle / static_cast<float>(n);
  auto add = [&](const glm::vec3& point) {
    viewPoints_.push_back(point);
    uvViews_.push_back(glm::distance(origin, point) / radius);
  };
  ViewCastInfo previous;
  for (int i = 0; i <= n; ++i) {
    const ViewCastInfo cast = ViewCast(yaw0 + step * static_cast<float>(i));
    // The first ray has no predecessor to compare with.
    if (i > 0 && i < n) {
      const bool bothHit = previous.hit && cast.hit;
      // An edge lies between two rays when just one of them hit, or when both hit at depths
      // further apart than edgeDstAccpect.
      if (previous.hit != cast.hit || (bothHit && std::abs(previous.distance - cast.distance) > edgeDstAccpect)) {
        const EdgeInfo edge = FindEdge(previous, cast);
        if (edge.pointA) add(*edge.pointA);
        if (edge.pointB) add(*edge.pointB);
      }
    }
    viewPoints_.push_back(cast.position);
    // This is the distance as a share of the reach: a wall at half the radius gives 0.5. The
    // texture is therefore cut off at the wall rather than squeezed in front of it.
    uvViews_.push_back(cast.distance / radius);
    previous = cast;
  }
  const std::size_t k = viewPoints_.size();
  std::vector<glm::vec3> vertices(k + 1, glm::vec3(0.0f));
  std::vector<glm::vec2> uv(k + 1, glm::vec2(0.0f));
  // Vertex 0 stays at the local origin as the tip of the fan, so each point moves up by one index.
  for (std::size_t j = 0; j < k; ++j) {
    vertices[j + 1] = transform().InverseTransformPoint(viewPoints_[j]);
    uv[j + 1] = {uvViews_[j], 0.0f};
  }
  std::vector<std::uint32_t> triangles;
  // k points make k - 1 triangles. The size is unsigned, so k - 1 would wrap round for an empty
  // list; the loop test below adds to j for the same reason.
  triangles.reserve(k >= 2 ? (k - 1) * 3 : 0);
  for (std::size_t j = 0; j + 2 <= k; ++j) {
    triangles.push_back(0);
    triangles.push_back(static_cast<std::uint32_t>(j + 1));
    triangles.push_back(static_cast<std::uint32_t>(j + 2));
  }
  viewMesh_->Clear();
  viewMesh_->vertices = std::move(vertices);
  viewMesh_->uv = std::move(uv);
  viewMesh_->SetTriangles(std::move(triangles));
  viewMesh_->RecalculateNormals();
  viewMesh_->RecalculateBounds();
  if (engine::MeshFilter* f = viewFilter_.get()) f->sharedMesh = viewMesh_;
}

std::shared_ptr<engine::Mesh> ArcView::GetMesh() const {
  auto mesh = std::make_shared<engine::Mesh>();
  const int steps = std::max(n, 1);
  const float scaleX = transform().lossyScale().x;
  // The mesh is scaled again by its transform, so the radius is divided by the world scale first:
  // radius 6 at scale 2 becomes 3 in local units.
  const float reach = std::abs(scaleX) > 1e-6f ? radius / scaleX : 0.0f;
  mesh->vertices.resize(static_cast<std::size_t>(steps) + 2, glm::vec3(0.0f));
  for (int i = 0; i <= steps; ++i)
    mesh->vertices[static_cast<std::size_t>(i)] =
        TurnAboutUp({0.0f, 0.0f, 1.0f}, -angle * 0.5f + angle / static_cast<float>(steps) * static_cast<float>(i)) * reach;
  mesh->normals.assign(mesh->vertices.size(), glm::vec3(0.0f, 1.0f, 0.0f));
  std::vector<std::uint32_t> triangles;
  for (int i = 0; i < steps; ++i) {
    // Unlike in UpdateMesh the tip is the last vertex, steps + 1, and the rim takes 0 to steps.
    triangles.push_back(static_cast<std::uint32_t>(i));
    triangles.push_back(static_cast<std::uint32_t>(i + 1));
    triangles.push_back(static_cast<std::uint32_t>(steps + 1));
  }
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateBounds();
  return mesh;
}

void ArcView::SetData(float inRadius, float inAngle) {
  radius = inRadius;
  angle = inAngle;
  // Looked up on demand, so SetData does not depend on OnStart having run.
  if (!meshFilter_) meshFilter_ = engine::MakeHandle(GetComponent<engine::MeshFilter>());
  if (!CheckUsable()) return;
  if (engine::MeshFilter* f = meshFilter_.get()) f->sharedMesh = GetMesh();
}

// ---- Lifecycle -------------------------------------------------------------------------------

void ArcView::OnEnable() {
  if (engine::GameObject* view = viewRender.get()) view->SetActive(true);
}

void ArcView::OnDisable() {
  if (engine::GameObject* view = viewRender.get()) view->SetActive(false);
}

void ArcView::OnStart() {
  // The 16 spare places are for edge points added between the main rays. A negative n is raised to
  // 0, as it would otherwise convert to a huge size.
  viewPoints_.reserve(static_cast<std::size_t>(std::max(n, 0)) + 16);
  uvViews_.reserve(viewPoints_.capacity());
  viewMesh_ = std::make_shared<engine::Mesh>();
  viewMesh_->name = "ArcView";
  if (engine::GameObject* view = viewRender.get()) {
    viewFilter_ = engine::MakeHandle(view->GetComponent<engine::MeshFilter>());
    if (engine::MeshFilter* f = viewFilter_.get()) f->sharedMesh = viewMesh_;
    if (auto* r = view->GetComponent<engine::Renderer>())
      if (auto m = Tavik::LoadSectorMaterial(viewMaterial)) {
        // The colour is taken from the old material before the swap and put on the new one, so the
        // sector keeps its tint.
        const glm::vec4 colour = r->sharedMaterial() ? r->sharedMaterial()->color() : normalColor;
        r->sharedMaterial(m);
        r->material()->color(colour);
      }
  }
}

void ArcView::OnLateUpdate() {
  // With notRender set the mesh is no longer refreshed, but the last one drawn stays on its
  // filter.
  if (!notRender) UpdateMesh();
}

// ---- The sector's look -------------------------------------------------------------------------

namespace Tavik {

std::shared_ptr<engine::Material> LoadSectorMaterial(const engine::ResourceRef& ref, engine::Content* inContent) {
  if (ref.empty()) return nullptr;
  engine::Content* content = inContent ? inContent : engine::Content::Current();
  if (content == nullptr) return nullptr;
  std::shared_ptr<const SectorMaterial> desc = content->LoadData<SectorMaterial>(ref.id);
  if (!desc) return nullptr;
  struct Cached {
    std::shared_ptr<const SectorMaterial> source;
    std::shared_ptr<engine::Material> material;
  };
  static std::map<std::string, Cached, std::less<>> cache;
  auto it = cache.find(ref.id);
  // A description loaded anew has another address, so its material is rebuilt. The cache holds on
  // to the old description, which keeps that address from being reused while it is compared.
  if (it != cache.end() && it->second.source == desc) return it->second.material;
  // At least 2 pixels, because size - 1 is a divisor below.
  const int size = std::clamp(desc->size, 2, 256);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * 4);
  for (int x = 0; x < size; ++x) {
    const float u = static_cast<float>(x) / static_cast<float>(size - 1);
    float a = desc->centreAlpha + (desc->rimAlpha - desc->centreAlpha) * u;
    // With centreAlpha 0.2, rimAlpha 0.6 and rimWidth 0.1, the middle gets 0.4, while from u = 0.9
    // outward 0.6 * 1.8 = 1.08 is capped to 1 and forms a bright border.
    if (u >= 1.0f - desc->rimWidth) a = std::min(1.0f, desc->rimAlpha * 1.8f);
    std::uint8_t* p = &pixels[static_cast<std::size_t>(x) * 4];
    p[0] = p[1] = p[2] = 255;
    p[3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
  }
  auto texture = engine::Texture::FromPixels(size, 1, pixels.data());
  auto material = engine::Material::Create(desc->shader);
  // If no texture could be made, the material is still cached and returned without one.
  if (texture) {
    texture->name = ref.id;
    material->mainTexture(texture);
  }
  material->name = ref.id;
  cache[ref.id] = Cached{desc, material};
  return material;
}

}  // namespace Tavik
