/*
 * Checks the data the renderer draws from: primitive meshes, mesh edits, materials, shaders and
 * the list of active renderers. Meshes are tested for winding, size and valid indices. A
 * renderer's sharedMaterial is the common object, while material makes a private copy on first
 * access, and a property block overrides values without touching either. RenderSystem keeps one
 * list per world, which follows components as they are enabled, disabled and destroyed.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_system.h"
#include "platform/render/renderers.h"

namespace engine {
namespace {

// Names are picked by the enum's integer value, so their order must follow the enum's.
std::string PrimitiveName(const ::testing::TestParamInfo<PrimitiveType>& info) {
  static const char* const kNames[] = {"Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};
  return kNames[int(info.param)];
}

class PrimitiveShape : public ::testing::TestWithParam<PrimitiveType> {};

// Every triangle must face the way its normals point (clockwise seen from the front in this
// left-handed world), or back-face culling hides the surface.
TEST_P(PrimitiveShape, ValidClosedAndWoundOutward) {
  const auto& mesh = Mesh::Primitive(GetParam());
  // Validate returns an empty text for a sound mesh. Being fatal, this lets the loop below step by
  // three and index vertices without further checks.
  ASSERT_TRUE(mesh->Validate().empty()) << mesh->Validate();
  ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
  ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
  const auto& idx = mesh->GetTriangles(0);
  ASSERT_GE(idx.size(), 6u);
  int degenerate = 0;
  for (size_t i = 0; i < idx.size(); i += 3) {
    const glm::vec3 a = mesh->vertices[idx[i]], b = mesh->vertices[idx[i + 1]], c = mesh->vertices[idx[i + 2]];
    // The cross product of two edges points to the side from which the triangle counts as front.
    const glm::vec3 face = glm::cross(b - a, c - a);
    // A triangle without area has no direction to compare, so it is counted instead of tested.
    if (glm::length(face) < 1e-9f) {
      ++degenerate;
      continue;
    }
    // Only the sign of the dot product matters, so the sum of the three normals need not be
    // normalised.
    const glm::vec3 n = mesh->normals[idx[i]] + mesh->normals[idx[i + 1]] + mesh->normals[idx[i + 2]];
    EXPECT_GT(glm::dot(face, n), 0.0f) << "triangle " << i / 3 << " wound against its normals";
    // Closed shapes: normals point away from the centre.
    if (GetParam() != PrimitiveType::Plane && GetParam() != PrimitiveType::Quad) {
      // The closed shapes are centred on the origin, so a triangle's midpoint serves as its
      // outward direction. Plane and Quad are flat and pass through the origin, where this product
      // would be zero.
      EXPECT_GT(glm::dot((a + b + c) / 3.0f, n), 0.0f) << "triangle " << i / 3 << " faces inward";
    }
  }
  // At most a quarter of the triangles, rounded down: a mesh of two triangles may have none.
  EXPECT_LE(degenerate, int(idx.size() / 3) / 4);
}

TEST(PrimitiveSizes, MatchTheDocumentedExtents) {
  // Extents are half sizes, so 0.5 means one unit across and the plane's 5 means ten.
  auto ext = [](PrimitiveType t) { return Mesh::Primitive(t)->bounds().extents; };
  EXPECT_NEAR(ext(PrimitiveType::Box).x, 0.5f, 1e-5f);
  EXPECT_NEAR(ext(PrimitiveType::Sphere).y, 0.5f, 1e-5f);
  EXPECT_NEAR(ext(PrimitiveType::Capsule).y, 1.0f, 1e-5f);
  EXPECT_NEAR(ext(PrimitiveType::Capsule).x, 0.5f, 1e-3f);
  EXPECT_NEAR(ext(PrimitiveType::Cylinder).y, 1.0f, 1e-5f);
  EXPECT_NEAR(ext(PrimitiveType::Plane).x, 5.0f, 1e-5f);
  EXPECT_NEAR(ext(PrimitiveType::Plane).y, 0.0f, 1e-6f);
  EXPECT_NEAR(ext(PrimitiveType::Quad).z, 0.0f, 1e-6f);
  EXPECT_EQ(Mesh::Primitive(PrimitiveType::Quad)->normals[0], glm::vec3(0, 0, -1));
}

INSTANTIATE_TEST_SUITE_P(All, PrimitiveShape,
                         ::testing::Values(PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule,
                                           PrimitiveType::Cylinder, PrimitiveType::Plane, PrimitiveType::Quad),
                         PrimitiveName);

TEST(MeshData, ReplacingWholeBumpsVersionAndValidateCatchesBadIndices) {
  Mesh m;
  const uint32_t v0 = m.version();
  m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // The order 0, 2, 1 gives the cross product of (0,1,0) and (1,0,0), which is (0,0,-1), the
  // normal expected below.
  m.SetTriangles({0, 2, 1});
  EXPECT_GT(m.version(), v0);
  EXPECT_TRUE(m.Validate().empty());
  m.RecalculateNormals();
  EXPECT_NEAR(m.normals[0].z, -1.0f, 1e-6f) << "clockwise from -z faces -z";
  // SetTriangles accepts an index beyond the three vertices; it is Validate that reports it, by
  // number.
  m.SetTriangles({0, 1, 7});
  EXPECT_NE(m.Validate().find("index 7"), std::string::npos);
  // Two indices do not make a whole triangle.
  m.SetTriangles({0, 1});
  EXPECT_FALSE(m.Validate().empty());
  m.Clear();
  EXPECT_EQ(m.indexCount(), 0u);
  EXPECT_TRUE(m.vertices.empty());
}

class RendererMaterials : public ::testing::Test {
 protected:
  World world;
};

TEST_F(RendererMaterials, MaterialMakesOnePrivateCopyAndSharedStaysShared) {
  auto shared = Material::Create("Lit");
  shared->color({0, 1, 0, 1});
  GameObject* a = world.CreateObject("A");
  GameObject* b = world.CreateObject("B");
  auto& ra = a->AddComponent<MeshRenderer>();
  auto& rb = b->AddComponent<MeshRenderer>();
  ra.sharedMaterial(shared);
  rb.sharedMaterial(shared);
  // The first access makes the copy, and from here on the renderer draws with its own material.
  Material* own = ra.material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, shared.get());
  EXPECT_EQ(ra.material(), own) << "second access returns the same copy";
  own->color({1, 0, 0, 1});
  EXPECT_EQ(shared->color(), glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(rb.sharedMaterial(), shared);
  shared->color({0, 0, 1, 1});
  EXPECT_EQ(ra.material()->color(), glm::vec4(1, 0, 0, 1)) << "the copy no longer follows the shared one";
  // Assigning a new shared material drops the copy.
  ra.sharedMaterial(shared);
  EXPECT_EQ(ra.sharedMaterial(), shared);
  // Asking again after the reassignment makes a new private copy, so the shared material is still
  // not handed out.
  EXPECT_NE(ra.material(), shared.get());
}

TEST_F(RendererMaterials, MaterialArraysPropertyBlocksAndTextureTransforms) {
  GameObject* a = world.CreateObject("A");
  auto& r = a->AddComponent<MeshRenderer>();
  // The empty slot in the middle must keep its place and stay null when the others are copied.
  r.sharedMaterials = {Material::Create("Lit"), nullptr, Material::Create("Unlit")};
  const auto& mats = r.materials();
  ASSERT_EQ(mats.size(), 3u);
  EXPECT_TRUE(mats[0]->isInstance);
  EXPECT_EQ(mats[1], nullptr);
  EXPECT_TRUE(mats[2]->isInstance);
  MaterialPropertyBlock block;
  block.SetColor("_Color", {1, 0, 1, 1});
  r.SetPropertyBlock(block);
  ASSERT_NE(r.propertyBlock(), nullptr);
  EXPECT_EQ(r.propertyBlock()->GetColor("_Color"), glm::vec4(1, 0, 1, 1));
  // Material::Create leaves the colour white, so any other value would mean the block had leaked
  // into it.
  EXPECT_EQ(mats[0]->color(), glm::vec4(1)) << "a block never writes the material";
  r.ClearPropertyBlock();
  EXPECT_EQ(r.propertyBlock(), nullptr);
  auto m = Material::Create("Unlit");
  EXPECT_EQ(m->mainTextureScale(), glm::vec2(1, 1));
  m->mainTextureOffset({0.25f, 0.5f});
  m->mainTextureScale({2, 3});
  // Scale and offset share one vector: scale in x and y, offset in z and w.
  EXPECT_EQ(m->GetVector("_MainTex_ST"), glm::vec4(2, 3, 0.25f, 0.5f));
}

TEST(ShaderLookup, UnknownNameWarnsAndMaterialFallsBackToUnlit) {
  LogCapture capture;
  // The lookup itself returns null; falling back to Unlit is done by Material::Create.
  EXPECT_EQ(Shader::Find("NoSuchShader"), nullptr);
  auto m = Material::Create("NoSuchShader");
  ASSERT_NE(m->shader, nullptr);
  EXPECT_EQ(m->shader->name(), "Unlit");
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "NoSuchShader"));
  EXPECT_EQ(Shader::Find("Transparent")->renderQueue(), Shader::kQueueTransparent);
  Shader::SetGlobalFloat("_ShadowStrength", 0.5f);
  EXPECT_EQ(Shader::GetGlobalFloat("_ShadowStrength"), 0.5f);
  // A matrix that was never set reads as identity.
  EXPECT_EQ(Shader::GetGlobalMatrix("_Unset"), glm::mat4(1.0f));
  // Globals are static, so the value set above would otherwise reach later tests.
  Shader::ClearGlobals();
}

TEST_F(RendererMaterials, RegistryTracksEnableDisableAndDestroy) {
  auto& rs = RenderSystem::Of(world);
  GameObject* a = world.CreateObject("A");
  auto& line = a->AddComponent<LineRenderer>();
  // Adding to an active object registers the renderer at once. The world is new for each test, so
  // the count is exact.
  EXPECT_EQ(rs.renderers().size(), 1u);
  line.SetEnabled(false);
  EXPECT_TRUE(rs.renderers().empty());
  line.SetEnabled(true);
  // The component is still enabled here; the inactive object alone must take it off the list.
  a->SetActive(false);
  EXPECT_TRUE(rs.renderers().empty());
  a->SetActive(true);
  ASSERT_EQ(rs.renderers().size(), 1u);
  Destroy(a);
  // Destroy only marks the object, and the flush carries out the removal.
  world.FlushDestroyed();
  EXPECT_TRUE(rs.renderers().empty());
}

}  // namespace
}  // namespace engine
