#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/registry.h"
#include "platform/render/camera.h"
#include "platform/render/render_content.h"
#include "platform/render/renderers.h"

namespace engine {
namespace {

// A template part read from content: the named primitive and a shared material from shader and
// colour; an unknown primitive is an error, never a crash.
TEST(RenderContent, TemplatePartsReadPrimitiveShaderColourAndShareMaterials) {
  Registry registry;
  RegisterRenderComponents(registry);
  World world;
  ContentStatus status;
  FieldContext ctx;
  ctx.status = &status;
  auto read = [&](GameObject& o, const char* type, const char* json) -> Component& {
    const Registry::ComponentType* t = registry.FindComponent(type);
    EXPECT_NE(t, nullptr) << type;
    Component& c = t->add(o);
    t->read(c, Json::parse(json), ctx);
    return c;
  };
  GameObject* a = world.CreateObject("A");
  GameObject* b = world.CreateObject("B");
  a->SetActive(false);
  b->SetActive(false);
  for (GameObject* o : {a, b}) {
    read(*o, "MeshFilter", R"({"primitive": "Capsule"})");
    read(*o, "MeshRenderer", R"({"shader": "Lit", "color": "#FF0000"})");
    o->SetActive(true);
  }
  auto* mfa = a->GetComponent<MeshFilter>();
  EXPECT_EQ(mfa->resolvedMesh(), Mesh::Primitive(PrimitiveType::Capsule));
  auto* ra = a->GetComponent<MeshRenderer>();
  auto* rb = b->GetComponent<MeshRenderer>();
  ASSERT_NE(ra->sharedMaterial(), nullptr);
  EXPECT_EQ(ra->sharedMaterial()->shader->name(), "Lit");
  EXPECT_EQ(ra->sharedMaterial()->color(), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(ra->sharedMaterial(), rb->sharedMaterial()) << "same shader and colour share one material";

  GameObject* cam = world.CreateObject("Cam");
  auto& c = static_cast<Camera&>(read(*cam, "Camera", R"({"fieldOfView": 40, "clearFlags": "SolidColor", "backgroundColor": "#336699"})"));
  EXPECT_EQ(c.fieldOfView, 40.0f);
  EXPECT_EQ(c.clearFlags, CameraClearFlags::SolidColor);
  EXPECT_NEAR(c.backgroundColor.b, 0x99 / 255.0f, 1e-4f);
  EXPECT_TRUE(status.ok());

  GameObject* bad = world.CreateObject("Bad");
  LogCapture capture;
  auto& mf = static_cast<MeshFilter&>(read(*bad, "MeshFilter", R"({"primitive": "Teapot"})"));
  EXPECT_EQ(mf.resolvedMesh(), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Teapot"));
}

}  // namespace
}  // namespace engine
