/*
 * Reads render components from JSON through the Registry and checks the fields, shared materials
 * and messages that result. RegisterRenderComponents fills the registry, FindComponent looks a
 * type up by name, add puts the component on an object, and read fills it from JSON with a
 * FieldContext. Wrong field types end up in the ContentStatus the context points to, while unknown
 * primitives and sprites are logged as errors and looked for with LogCapture. Parts are mostly
 * built on inactive objects and activated after the read, so that enabling sees the final values.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/registry.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_content.h"
#include "platform/render/renderers.h"
#include "platform/render/text_mesh.h"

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
  // Does by hand what a content loader needs: look up the type, add the component, then read the
  // JSON into it. The context is shared, so errors from all reads gather in one status.
  auto read = [&](GameObject& o, const char* type, const char* json) -> Component& {
    const Registry::ComponentType* t = registry.FindComponent(type);
    EXPECT_NE(t, nullptr) << type;
    Component& c = t->add(o);
    t->read(c, Json::parse(json), ctx);
    return c;
  };
  GameObject* a = world.CreateObject("A");
  GameObject* b = world.CreateObject("B");
  // Both objects stay inactive until mesh and material are read, so the renderer is never enabled
  // half filled.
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
  // A colour written with six digits gets full alpha.
  EXPECT_EQ(ra->sharedMaterial()->color(), glm::vec4(1, 0, 0, 1));
  // Compares pointers, not values: two equal but separate materials would fail.
  EXPECT_EQ(ra->sharedMaterial(), rb->sharedMaterial()) << "same shader and colour share one material";

  GameObject* cam = world.CreateObject("Cam");
  auto& c = static_cast<Camera&>(read(*cam, "Camera", R"({"fieldOfView": 40, "clearFlags": "SolidColor", "backgroundColor": "#336699"})"));
  EXPECT_EQ(c.fieldOfView, 40.0f);
  EXPECT_EQ(c.clearFlags, CameraClearFlags::SolidColor);
  // The last pair of digits is blue: 0x99 is 153, and 153 / 255 is 0.6.
  EXPECT_NEAR(c.backgroundColor.b, 0x99 / 255.0f, 1e-4f);
  // Checked before the bad primitive is read, so it speaks for the valid content alone.
  EXPECT_TRUE(status.ok());

  GameObject* bad = world.CreateObject("Bad");
  // Must exist before the read below, which is what logs the error.
  LogCapture capture;
  auto& mf = static_cast<MeshFilter&>(read(*bad, "MeshFilter", R"({"primitive": "Teapot"})"));
  EXPECT_EQ(mf.resolvedMesh(), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Teapot"));
}

// Reads one component of `type` from JSON on a fresh inactive object, then activates it.
class RenderFields : public ::testing::Test {
 protected:
  // The file and object path set here form the "Part.json: Part:" prefix that the broken-field
  // cases expect. The context holds a pointer to the fixture's status, so both live equally long.
  RenderFields() { RegisterRenderComponents(registry); ctx.status = &status; ctx.file = "Part.json"; ctx.objectPath = "Part"; }
  // Activation comes last on purpose. A particle system decides on being enabled whether to play,
  // so a playOnAwake of false must already have been read or the system would start with its
  // default.
  Component& Read(const char* type, const Json& json) {
    const Registry::ComponentType* t = registry.FindComponent(type);
    EXPECT_NE(t, nullptr) << type;
    GameObject* o = world.CreateObject("Part");
    o->SetActive(false);
    Component& c = t->add(*o);
    t->read(c, json, ctx);
    o->SetActive(true);
    return c;
  }
  Registry registry;
  World world;
  ContentStatus status;
  FieldContext ctx;
};

// One row of the table: the JSON is read into a component of the registered type, and check then
// receives that component after activation and casts it to its concrete class.
struct RenderCase {
  const char* name;
  const char* type;
  const char* json;
  std::function<void(Component&)> check;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.name; }
class RenderFieldTable : public RenderFields, public ::testing::WithParamInterface<RenderCase> {};

// Levels come and go in a long session: the shared materials of the ones gone are not kept.
TEST(RenderContent, SharedContentMaterialsOfDestroyedPartsAreNotKept) {
  Registry registry;
  RegisterRenderComponents(registry);
  World world;
  ContentStatus status;
  FieldContext ctx;
  ctx.status = &status;
  const Registry::ComponentType* t = registry.FindComponent("MeshRenderer");
  ASSERT_NE(t, nullptr);
  // The count is static and may include materials from elsewhere, so the test compares against
  // this starting value instead of zero.
  const std::size_t before = MeshRenderer::contentMaterialCount();
  for (int level = 0; level < 50; ++level) {
    GameObject* part = world.CreateObject("Part");
    part->SetActive(false);
    // The new part must raise the count by one, so this shader and colour pair must not be in use
    // by a live material when the test starts.
    t->read(t->add(*part), Json::parse(R"({"shader": "Lit", "color": "#1A334D"})"), ctx);
    part->SetActive(true);
    EXPECT_EQ(MeshRenderer::contentMaterialCount(), before + 1);
    // Destroys at once instead of waiting for a flush, so the part's hold on the material is gone
    // before the next round or the final count.
    DestroyImmediate(part);
  }
  EXPECT_EQ(MeshRenderer::contentMaterialCount(), before);
  EXPECT_TRUE(status.ok()) << status.Summary();
}

TEST_P(RenderFieldTable, LandInTheComponent) {
  std::shared_ptr<Sprite> star = Sprite::Create(std::make_shared<Texture>(4, 4), Rect(0, 0, 4, 4));
  // The source is static and shared by all sprite renderers. The lambda holds its own reference to
  // the sprite and returns null for any other name.
  SpriteRenderer::SetSpriteSource([star](const std::string& n) { return n == "star" ? star : nullptr; });
  Component& c = Read(GetParam().type, Json::parse(GetParam().json));
  // Warnings count as failures too: a well-formed part must be read without any remark.
  EXPECT_TRUE(status.ok() && status.warnings.empty()) << status.Summary();
  // A failing ASSERT inside check returns from that lambda alone, so the reset of the sprite
  // source below still runs.
  GetParam().check(c);
  // Applies to sprite rows only; for other components the cast gives null and the block is
  // skipped.
  if (auto* sr = dynamic_cast<SpriteRenderer*>(&c); sr && sr->sprite) {
    EXPECT_EQ(sr->sprite, star);
  }
  // Without this reset the source would stay installed for later tests, including the one that
  // expects lookups to fail.
  SpriteRenderer::SetSpriteSource(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RenderFieldTable,
    ::testing::Values(
        RenderCase{"SpriteRenderer", "SpriteRenderer",
                   R"({"sprite":"star","color":"#FF000080","flipX":true,"flipY":true,"sortingOrder":4})",
                   [](Component& c) {
                     auto& s = static_cast<SpriteRenderer&>(c);
                     ASSERT_NE(s.sprite, nullptr);
                     // The sprite was created from a texture and a rectangle alone, so this name
                     // must have been set while the field was read.
                     EXPECT_EQ(s.sprite->name, "star");
                     EXPECT_EQ(s.color.r, 1.0f);
                     // The fourth pair of digits is alpha: 0x80 is 128, about half opaque.
                     EXPECT_NEAR(s.color.a, 128 / 255.0f, 1e-4f);
                     EXPECT_TRUE(s.flipX);
                     EXPECT_TRUE(s.flipY);
                     EXPECT_EQ(s.sortingOrder, 4);
                   }},
        // As a content file writes it: the component's "type" beside the light's own kind.
        RenderCase{"Light", "Light", R"({"type":"Light","lightType":"Point","color":"#FF8800","intensity":2,"range":5})",
                   [](Component& c) {
                     auto& l = static_cast<Light&>(c);
                     // Both "type" and "lightType" are present in the JSON; the light's kind must
                     // come from the second.
                     EXPECT_EQ(l.type, LightType::Point);
                     EXPECT_NEAR(l.color.g, 0x88 / 255.0f, 1e-4f);
                     EXPECT_EQ(l.intensity, 2.0f);
                     EXPECT_EQ(l.range, 5.0f);
                   }},
        RenderCase{"ParticleSystem", "ParticleSystem",
                   R"({"main":{"duration":1,"loop":false,"startLifetime":{"min":0.5,"max":1},"startSpeed":{"min":2,"max":4},
                       "startSize":{"min":0.2,"max":0.2},"startColor":{"min":"#FFCC33","max":"#FFFFFF"},"gravityModifier":1,
                       "simulationSpace":"World","maxParticles":200,"playOnAwake":false,"startDelay":{"min":0.1,"max":0.1}},
                       "emission":{"rateOverTime":0,"bursts":[{"time":0,"count":30},{"time":0.5,"count":5,"cycles":2,"interval":0.1}]},
                       "shape":{"shape":"Sphere","radius":0.5},"sizeOverLifetime":{"enabled":true,"start":1,"end":0.5},
                       "colorOverLifetime":{"enabled":true,"end":"#FFFFFF00"},"useAutoRandomSeed":false,"randomSeed":7})",
                   [](Component& c) {
                     auto& p = static_cast<ParticleSystem&>(c);
                     EXPECT_EQ(p.main.duration, 1.0f);
                     EXPECT_FALSE(p.main.loop);
                     // Ranged values are objects with min and max, and both ends are checked
                     // because each is read separately.
                     EXPECT_EQ(p.main.startLifetime.min, 0.5f);
                     EXPECT_EQ(p.main.startLifetime.max, 1.0f);
                     EXPECT_EQ(p.main.startSpeed.max, 4.0f);
                     EXPECT_FLOAT_EQ(p.main.startSize.min, 0.2f);
                     EXPECT_NEAR(p.main.startColor.min.g, 0xCC / 255.0f, 1e-4f);
                     // Six digits again, so alpha must come out as 1 along with the three colours.
                     EXPECT_EQ(p.main.startColor.max, glm::vec4(1.0f));
                     EXPECT_EQ(p.main.gravityModifier, 1.0f);
                     EXPECT_EQ(p.main.simulationSpace, ParticleSystemSimulationSpace::World);
                     EXPECT_EQ(p.main.maxParticles, 200);
                     EXPECT_FALSE(p.main.playOnAwake);
                     // Read has already activated the object, so this shows that the flag was in
                     // place before enabling.
                     EXPECT_FALSE(p.isPlaying()) << "playOnAwake false";
                     EXPECT_EQ(p.emission.rateOverTime, 0.0f);
                     // Fatal on purpose: the lines below index both bursts.
                     ASSERT_EQ(p.emission.bursts.size(), 2u);
                     EXPECT_EQ(p.emission.bursts[0].count, 30);
                     // The second burst sets cycles and interval, which the first one leaves out.
                     EXPECT_EQ(p.emission.bursts[1].cycles, 2);
                     EXPECT_EQ(p.emission.bursts[1].interval, 0.1f);
                     EXPECT_EQ(p.shape.shape, ParticleShape::Sphere);
                     EXPECT_EQ(p.shape.radius, 0.5f);
                     EXPECT_TRUE(p.sizeOverLifetime.enabled);
                     EXPECT_EQ(p.sizeOverLifetime.end, 0.5f);
                     // The end colour has eight digits with 00 last, so particles fade to fully
                     // transparent.
                     EXPECT_EQ(p.colorOverLifetime.end.a, 0.0f);
                     EXPECT_FALSE(p.useAutoRandomSeed);
                     EXPECT_EQ(p.randomSeed, 7u);
                   }},
        RenderCase{"ParticleSystemPlaysItsBurst", "ParticleSystem",
                   R"({"main":{"loop":false,"startLifetime":{"min":2,"max":2}},"emission":{"rateOverTime":0,"bursts":[{"time":0,"count":12}]}})",
                   [](Component& c) {
                     auto& p = static_cast<ParticleSystem&>(c);
                     // The JSON does not mention playOnAwake, so the default applies and the
                     // activation in Read has started the system.
                     EXPECT_TRUE(p.isPlaying()) << "playOnAwake by default";
                     p.Step(0.05f);
                     // One step is enough to fire a burst set at time 0. With no rate and a
                     // lifetime of 2 s, nothing else is born and nothing has died, so the count is
                     // exact.
                     EXPECT_EQ(p.particleCount(), 12);
                   }},
        RenderCase{"LineRenderer", "LineRenderer",
                   R"({"positions":[[0,0,0],[1,2,3],[4,5,6]],"useWorldSpace":false,"loop":true,"startWidth":0.2,
                       "endWidth":0.05,"startColor":"#FFFFFF","endColor":"#FFFFFF00","sortingOrder":2})",
                   [](Component& c) {
                     auto& l = static_cast<LineRenderer&>(c);
                     // Fatal on purpose, because GetPosition(1) needs the points to exist.
                     ASSERT_EQ(l.positionCount(), 3);
                     EXPECT_EQ(l.GetPosition(1), glm::vec3(1, 2, 3));
                     EXPECT_FALSE(l.useWorldSpace);
                     EXPECT_TRUE(l.loop);
                     EXPECT_FLOAT_EQ(l.startWidth, 0.2f);
                     EXPECT_FLOAT_EQ(l.endWidth, 0.05f);
                     EXPECT_EQ(l.endColor.a, 0.0f);
                     EXPECT_EQ(l.sortingOrder, 2);
                   }},
        RenderCase{"TextMesh", "TextMesh",
                   R"({"text":"+5","fontSize":20,"characterSize":0.5,"anchor":"LowerLeft","alignment":"Right","color":"#FFCC00"})",
                   [](Component& c) {
                     auto& t = static_cast<TextMesh&>(c);
                     EXPECT_EQ(t.text, "+5");
                     EXPECT_EQ(t.fontSize, 20);
                     EXPECT_EQ(t.characterSize, 0.5f);
                     EXPECT_EQ(t.anchor, TextAnchor::LowerLeft);
                     EXPECT_EQ(t.alignment, TextAlignment::Right);
                     // Derived, not read: 20 * 0.5 is 10, and the line height is expected to be a
                     // tenth of that.
                     EXPECT_FLOAT_EQ(t.lineHeight(), 1.0f);
                     EXPECT_NEAR(t.color.g, 0xCC / 255.0f, 1e-4f);
                   }}),
    [](const ::testing::TestParamInfo<RenderCase>& i) { return std::string(i.param.name); });

// A wrong field type is an error naming file, object and field.
struct RenderBroken {
  const char* name;
  const char* type;
  const char* json;
  // Looked for as a part of the status summary, so other text may stand around it.
  const char* expected;
};
void PrintTo(const RenderBroken& c, std::ostream* os) { *os << c.name; }
class RenderBrokenTable : public RenderFields, public ::testing::WithParamInterface<RenderBroken> {};

TEST_P(RenderBrokenTable, ReportsFileObjectAndField) {
  LogCapture quiet;
  // A wrong field does not throw: Read still returns a component, and the problem is found in the
  // status alone.
  Read(GetParam().type, Json::parse(GetParam().json));
  EXPECT_NE(status.Summary().find(GetParam().expected), std::string::npos) << status.Summary();
}

// The expected paths show how nesting is reported: a dot before a member and an index in brackets,
// as in emission.bursts[0].count. A plain number is refused where a min and max object is needed,
// a point needs three numbers, and an enum name has to match a known value.
INSTANTIATE_TEST_SUITE_P(
    Table, RenderBrokenTable,
    ::testing::Values(
        RenderBroken{"Lifetime", "ParticleSystem", R"({"main":{"startLifetime":2}})",
                     "Part.json: Part: field 'main.startLifetime': expected object, got number"},
        RenderBroken{"Burst", "ParticleSystem", R"({"emission":{"bursts":[{"count":"many"}]}})",
                     "Part.json: Part: field 'emission.bursts[0].count': expected integer, got string"},
        RenderBroken{"Positions", "LineRenderer", R"({"positions":[[0,0]]})",
                     "Part.json: Part: field 'positions[0]': expected 3 numbers, got 2"},
        RenderBroken{"Anchor", "TextMesh", R"({"anchor":"Middle"})",
                     "Part.json: Part: field 'anchor': unknown value 'Middle'"},
        RenderBroken{"Flip", "SpriteRenderer", R"({"flipX":"yes"})",
                     "Part.json: Part: field 'flipX': expected boolean, got string"}),
    [](const ::testing::TestParamInfo<RenderBroken>& i) { return std::string(i.param.name); });

// Without a sprite source, or with an unknown name, the renderer has no sprite and says why.
TEST_F(RenderFields, UnknownSpriteIsLoggedAndLeftEmpty) {
  LogCapture capture;
  // No sprite source is installed here, since the table test clears its own after each row. The
  // failed lookup must leave the field null and name the sprite in the log.
  auto& s = static_cast<SpriteRenderer&>(Read("SpriteRenderer", Json::parse(R"({"sprite":"moon"})")));
  EXPECT_EQ(s.sprite, nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "unknown sprite 'moon'"));
}

}  // namespace
}  // namespace engine
