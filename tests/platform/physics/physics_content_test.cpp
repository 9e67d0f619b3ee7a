/*
 * Checks how physics components are read from JSON content, saved again, and refused when a field
 * is wrong. The fixture owns a temporary folder, a type registry and a world; its Load wraps child
 * objects in a template and instantiates them in the active scene, and the tests then inspect the
 * components or the status text. Two tables feed the parameterised tests, one with fields that
 * must arrive and one with fields that must be reported. Asset files have to be written before the
 * Load that refers to them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_content.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render_content.h"
#include "platform/render/renderers.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Used for both the real time per frame and the fixed step, so one world.Step() advances physics
// by one step.
constexpr float kStep = 0.02f;

WorldOptions FixedStepOptions() {
  WorldOptions o;
  o.fixedRealDelta = kStep;
  return o;
}

class PhysicsContent : public ::testing::Test {
 protected:
  PhysicsContent() : world(FixedStepOptions()) { world.time().SetFixedDeltaTime(kStep); }
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
    // pointer to a literal. Each test gets a folder of its own.
    char tmpl[] = "/tmp/tavik-physics-content-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root = tmpl;
    RegisterPhysicsComponents(registry);
    RegisterRenderComponents(registry);
  }
  void TearDown() override {
    content.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // Creates missing parent folders first. The stream is a temporary, so the file is flushed and
  // closed by the time Write returns and can be read at once. Binary mode keeps line ends as
  // given.
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel, std::ios::binary) << text;
  }
  // A template "Root" with the children given as JSON text.
  GameObject* Load(const std::string& children, ContentStatus& status) {
    // Made on the first Load and then reused, so files a test writes beforehand are already on
    // disk.
    if (!content) content = std::make_unique<Content>(root, registry);
    // The text is pasted in as the value of "children", so it must be a complete JSON array,
    // brackets included; the trailing braces close the root and the file object.
    Json file = Json::parse(R"({"kind":"template","root":{"name":"Root","children":)" + children + "}}");
    // "Part.json" is a label, not a file on disk: it is the name that opens the messages expected
    // in the broken cases.
    return content->InstantiateJson(file, "Part.json", world.activeScene(), nullptr, &status);
  }

  fs::path root;
  Registry registry;
  World world;
  std::unique_ptr<Content> content;
};

// ---------------------------------------------------------------------------------------------
// Every physics component type: its fields land in the component.

struct FieldCase {
  // Becomes the test name suffix, so it must be unique within the table and use letters, digits or
  // underscores.
  const char* name;
  const char* components;  // the "components" array of the child "Part"
  std::function<void(GameObject& part, GameObject& other)> check;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name; without it a
// failing parameter would be dumped as bytes.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class PhysicsFields : public PhysicsContent, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(PhysicsFields, LandInTheComponent) {
  const FieldCase& c = GetParam();
  ContentStatus status;
  GameObject* r = Load(std::string(R"([{"name":"Other","components":[{"type":"Rigidbody"}]},
                                        {"name":"Part","components":)") + c.components + "}]",
                       status);
  ASSERT_NE(r, nullptr) << status.Summary();
  EXPECT_TRUE(status.ok()) << status.Summary();
  EXPECT_TRUE(status.warnings.empty()) << status.Summary();
  // An ASSERT inside a check returns from that lambda alone, so the call stands last and nothing
  // here relies on its outcome.
  c.check(*r->FindChild("Part"), *r->FindChild("Other"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PhysicsFields,
    ::testing::Values(
        FieldCase{"BoxCollider",
                  R"([{"type":"BoxCollider","center":[1,2,3],"size":[4,5,6],"isTrigger":true,"enabled":false}])",
                  [](GameObject& p, GameObject&) {
                    auto* b = p.GetComponent<BoxCollider>();
                    ASSERT_NE(b, nullptr);
                    EXPECT_EQ(b->center(), glm::vec3(1, 2, 3));
                    EXPECT_EQ(b->size(), glm::vec3(4, 5, 6));
                    EXPECT_TRUE(b->isTrigger());
                    EXPECT_FALSE(b->enabled());
                    EXPECT_FALSE(b->id()) << "a disabled collider stays out of the world";
                  }},
        FieldCase{"SphereCollider", R"([{"type":"SphereCollider","center":[0,1,0],"radius":2.5,"isTrigger":true}])",
                  [](GameObject& p, GameObject&) {
                    auto* s = p.GetComponent<SphereCollider>();
                    ASSERT_NE(s, nullptr);
                    EXPECT_EQ(s->center(), glm::vec3(0, 1, 0));
                    EXPECT_EQ(s->radius(), 2.5f);
                    EXPECT_TRUE(s->isTrigger());
                    // No world.Step() has run, so the collider must have entered the world during
                    // loading itself.
                    EXPECT_TRUE(s->id()) << "an enabled collider enters the world";
                  }},
        FieldCase{"CapsuleCollider",
                  R"([{"type":"CapsuleCollider","center":[0,0.9,0],"radius":0.3,"height":1.8,"direction":2}])",
                  [](GameObject& p, GameObject&) {
                    auto* c = p.GetComponent<CapsuleCollider>();
                    ASSERT_NE(c, nullptr);
                    EXPECT_FLOAT_EQ(c->center().y, 0.9f);
                    EXPECT_FLOAT_EQ(c->radius(), 0.3f);
                    EXPECT_FLOAT_EQ(c->height(), 1.8f);
                    EXPECT_EQ(c->direction(), 2);
                    EXPECT_FALSE(c->isTrigger());
                  }},
        FieldCase{"MeshColliderTakesTheMeshFilterMesh",
                  R"([{"type":"MeshCollider","convex":true},{"type":"MeshFilter","primitive":"Box"}])",
                  [](GameObject& p, GameObject&) {
                    auto* m = p.GetComponent<MeshCollider>();
                    ASSERT_NE(m, nullptr);
                    EXPECT_TRUE(m->convex());
                    ASSERT_NE(m->sharedMesh(), nullptr) << "the MeshFilter listed after it still counts";
                    const auto& box = Mesh::Primitive(PrimitiveType::Box);
                    EXPECT_EQ(m->sharedMesh()->positions.size(), box->vertices.size());
                    EXPECT_EQ(m->sharedMesh()->indices.size(), box->indexCount());
                    EXPECT_TRUE(m->id());
                  }},
        FieldCase{"MeshColliderWithoutMeshFilter", R"([{"type":"MeshCollider"}])",
                  [](GameObject& p, GameObject&) {
                    auto* m = p.GetComponent<MeshCollider>();
                    ASSERT_NE(m, nullptr);
                    // A missing mesh is no load error, and by the shared test body not even a
                    // warning; the collider exists but has no id in the world.
                    EXPECT_EQ(m->sharedMesh(), nullptr);
                    EXPECT_FALSE(m->id());
                  }},
        FieldCase{"Rigidbody",
                  R"([{"type":"Rigidbody","mass":3,"isKinematic":true,"useGravity":false,"drag":0.5,"angularDrag":2,"constraints":112}])",
                  [](GameObject& p, GameObject&) {
                    auto* b = p.GetComponent<Rigidbody>();
                    ASSERT_NE(b, nullptr);
                    EXPECT_EQ(b->mass(), 3.0f);
                    EXPECT_TRUE(b->isKinematic());
                    EXPECT_FALSE(b->useGravity());
                    EXPECT_EQ(b->drag(), 0.5f);
                    EXPECT_EQ(b->angularDrag(), 2.0f);
                    // The file holds the raw bit mask: 112 is 16 + 32 + 64, which must equal
                    // kFreezeRotation.
                    EXPECT_EQ(b->constraints(), uint32_t(kFreezeRotation));
                  }},
        FieldCase{"CharacterJoint",
                  R"([{"type":"Rigidbody"},{"type":"CharacterJoint","connectedBody":"Other","anchor":[0,0.2,0],
                       "axis":[0,1,0],"swingAxis":[1,0,0],"lowTwistLimit":-10,"highTwistLimit":15,
                       "swing1Limit":30,"swing2Limit":25,"enableCollision":true}])",
                  [](GameObject& p, GameObject& other) {
                    auto* j = p.GetComponent<CharacterJoint>();
                    ASSERT_NE(j, nullptr);
                    EXPECT_EQ(j->connectedBody(), other.GetComponent<Rigidbody>());
                    EXPECT_TRUE(j->hasConnectedBody());
                    EXPECT_EQ(j->anchor(), glm::vec3(0, 0.2f, 0));
                    EXPECT_EQ(j->axis(), glm::vec3(0, 1, 0));
                    EXPECT_EQ(j->swingAxis(), glm::vec3(1, 0, 0));
                    // The four limits all differ, so two swapped fields would show up here.
                    EXPECT_EQ(j->lowTwistLimit(), -10.0f);
                    EXPECT_EQ(j->highTwistLimit(), 15.0f);
                    EXPECT_EQ(j->swing1Limit(), 30.0f);
                    EXPECT_EQ(j->swing2Limit(), 25.0f);
                    EXPECT_TRUE(j->enableCollision());
                  }},
        FieldCase{"HingeJoint",
                  R"([{"type":"Rigidbody"},{"type":"HingeJoint","connectedBody":"Other","axis":[0,0,1],
                       "useLimits":true,"minLimit":-45,"maxLimit":60}])",
                  [](GameObject& p, GameObject& other) {
                    auto* j = p.GetComponent<HingeJoint>();
                    ASSERT_NE(j, nullptr);
                    EXPECT_EQ(j->connectedBody(), other.GetComponent<Rigidbody>());
                    EXPECT_EQ(j->axis(), glm::vec3(0, 0, 1));
                    EXPECT_TRUE(j->useLimits());
                    EXPECT_EQ(j->minLimit(), -45.0f);
                    EXPECT_EQ(j->maxLimit(), 60.0f);
                  }},
        FieldCase{"FixedJointToTheWorld", R"([{"type":"Rigidbody"},{"type":"FixedJoint","connectedBody":null}])",
                  [](GameObject& p, GameObject&) {
                    auto* j = p.GetComponent<FixedJoint>();
                    ASSERT_NE(j, nullptr);
                    // An explicit null is accepted and counts as no body requested, unlike a body
                    // that was set and later destroyed, where hasConnectedBody() stays true.
                    EXPECT_EQ(j->connectedBody(), nullptr);
                    EXPECT_FALSE(j->hasConnectedBody());
                  }}),
    [](const ::testing::TestParamInfo<FieldCase>& i) { return std::string(i.param.name); });

// A joint read from content joins the world once both bodies are there, like one made in code.
TEST_F(PhysicsContent, JointFromContentJoinsTheWorldWithItsConnectedBody) {
  ContentStatus status;
  GameObject* r = Load(R"([{"name":"Upper","components":[{"type":"Rigidbody","isKinematic":true},{"type":"SphereCollider"}]},
                            {"name":"Lower","components":[{"type":"Rigidbody"},{"type":"SphereCollider"},
                               {"type":"HingeJoint","connectedBody":"Upper"}]}])",
                       status);
  ASSERT_NE(r, nullptr) << status.Summary();
  world.Step();
  auto* j = r->FindChild("Lower")->GetComponent<HingeJoint>();
  EXPECT_TRUE(j->id()) << "built with its connected body";
  // The connected body going away keeps the joint out (it does not fall back to the world).
  engine::Destroy(r->FindChild("Upper"));
  // Two steps give the joint the chance to be rebuilt against the world after its body is gone; it
  // must not take it.
  world.Step();
  world.Step();
  // The joint remembers that a body was asked for, which is how this state differs from a joint
  // made with null.
  EXPECT_TRUE(j->hasConnectedBody());
  EXPECT_FALSE(j->id());
}

// Saving reads through the same declarations without touching the components: loading the saved
// form gives the same saved form, and a built joint is not rebuilt by the save.
TEST_F(PhysicsContent, SaveIsSideEffectFreeAndRoundTrips) {
  ContentStatus status;
  GameObject* r = Load(R"([{"name":"A","components":[{"type":"Rigidbody","mass":2,"constraints":6},
                               {"type":"CapsuleCollider","height":3,"direction":0,"isTrigger":true}]},
                            {"name":"B","components":[{"type":"Rigidbody"},{"type":"BoxCollider","size":[2,2,2]},
                               {"type":"CharacterJoint","connectedBody":"A","swing1Limit":12}]}])",
                       status);
  ASSERT_NE(r, nullptr) << status.Summary();
  world.Step();
  auto* j = r->FindChild("B")->GetComponent<CharacterJoint>();
  const JointId built = j->id();
  // Without a real id here, two empty ids would compare equal further down and the check would
  // pass for a joint that was not built.
  ASSERT_TRUE(built);
  Json saved = content->SaveObject(*r, &status);
  // The step gives a joint marked dirty by the save the chance to be rebuilt; an unchanged id
  // shows that it was not.
  world.Step();
  EXPECT_EQ(j->id(), built) << "the save marked the joint dirty";
  // SaveObject returns the object alone, so it is put back into the template envelope before it is
  // instantiated.
  Json file = {{"kind", "template"}, {"root", saved}};
  GameObject* copy = content->InstantiateJson(file, "saved.json", world.activeScene(), nullptr, &status);
  ASSERT_NE(copy, nullptr) << status.Summary();
  EXPECT_EQ(content->SaveObject(*copy).dump(1), saved.dump(1));
  // The original is still in the same scene, so "A" exists twice, and the name has to resolve to
  // the one inside the copy.
  EXPECT_EQ(copy->FindChild("B")->GetComponent<CharacterJoint>()->connectedBody(),
            copy->FindChild("A")->GetComponent<Rigidbody>())
      << "the reference points into the copy";
}

// A wrong field type is an error naming the file, the object and the field; nothing is left.
struct BrokenCase {
  const char* name;
  const char* components;
  const char* expected;
};
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
class PhysicsBroken : public PhysicsContent, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(PhysicsBroken, ReportsFileObjectAndField) {
  LogCapture quiet;
  ContentStatus status;
  GameObject* r = Load(std::string(R"([{"name":"Part","components":)") + GetParam().components + "}]", status);
  EXPECT_EQ(r, nullptr);
  EXPECT_NE(status.Summary().find(GetParam().expected), std::string::npos) << status.Summary();
}

// Each row fails for a different reason: wrong shape, a number where a boolean is due (1 is not
// taken as true), an integer of the right type but out of range (-1), a name that matches no
// object, and a wrong type inside a list, whose path carries the index as in ignore[0].a.
INSTANTIATE_TEST_SUITE_P(
    Table, PhysicsBroken,
    ::testing::Values(
        BrokenCase{"BoxSize", R"([{"type":"BoxCollider","size":"big"}])",
                   "Part.json: Root/Part (BoxCollider): field 'size': expected an array of 3 numbers, got string"},
        BrokenCase{"Trigger", R"([{"type":"SphereCollider","isTrigger":1}])",
                   "Part.json: Root/Part (SphereCollider): field 'isTrigger': expected boolean, got number"},
        BrokenCase{"Constraints", R"([{"type":"Rigidbody","constraints":-1}])",
                   "Part.json: Root/Part (Rigidbody): field 'constraints': integer out of range"},
        BrokenCase{"DanglingBody", R"([{"type":"Rigidbody"},{"type":"HingeJoint","connectedBody":"Nowhere"}])",
                   "Part.json: Root/Part (HingeJoint): field 'connectedBody': dangling object reference 'Nowhere'"},
        BrokenCase{"LayerPair", R"([{"type":"PhysicsLayerSettings","ignore":[{"a":3}]}])",
                   "Part.json: Root/Part (PhysicsLayerSettings): field 'ignore[0].a': expected string, got number"}),
    [](const ::testing::TestParamInfo<BrokenCase>& i) { return std::string(i.param.name); });

// The layer matrix comes from a data asset plus the component's own pairs, replacing the whole
// matrix; layers are named as named at start-up, or numbered; an unknown layer is logged and
// skipped, the rest still applies.
TEST_F(PhysicsContent, LayerSettingsSetTheWorldMatrix) {
  // Layer names are shared by the whole process, so they are reset at the start and again at the
  // end to keep the name set here out of other tests.
  LayerNames::Reset();
  ASSERT_TRUE(LayerNames::SetName(kIgnoreRaycastLayer, "Ignore_Raycast"));
  Write("Data/layers.json", R"({"kind":"data","type":"LayerCollisionMatrix",
                                "ignore":[{"a":"4","b":"5"},{"a":"Ignore_Raycast","b":"Ignore_Raycast"}]})");
  PhysicsSystem::For(world).layerMatrix().SetCollides(0, 1, false);  // replaced, not merged
  LogCapture capture;
  ContentStatus status;
  // Layers run from 0 to 31: the pair 7 and 31 is valid, while NoSuchLayer and 32 are each logged
  // and skipped without failing the load.
  GameObject* r = Load(R"([{"name":"Settings","components":[{"type":"PhysicsLayerSettings","matrix":"Data/layers",
                              "ignore":[{"a":"7","b":"31"},{"a":"NoSuchLayer","b":"1"},{"a":"32","b":"1"}]}]}])",
                       status);
  ASSERT_NE(r, nullptr) << status.Summary();
  const LayerMatrix& m = PhysicsSystem::For(world).layerMatrix();
  EXPECT_FALSE(m.Collides(4, 5));
  // Pairs apply both ways round, so 4/5 also blocks 5/4, and 7/31 is checked as 31/7.
  EXPECT_FALSE(m.Collides(5, 4));
  // "Ignore_Raycast" was named above for kIgnoreRaycastLayer, and the pair of that name with
  // itself lands on layer 2.
  EXPECT_FALSE(m.Collides(2, 2));
  EXPECT_FALSE(m.Collides(31, 7));
  // Switched off before the load, so finding it on shows that the whole matrix was replaced.
  EXPECT_TRUE(m.Collides(0, 1));
  EXPECT_TRUE(m.Collides(1, 1));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "NoSuchLayer"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "'32'"));
  LayerNames::Reset();
}

TEST_F(PhysicsContent, LayerSettingsNamingAMissingAssetFailToLoad) {
  ContentStatus status;
  LogCapture quiet;
  // A missing asset is an error in the status and gives a null result, where an unknown layer name
  // is just logged.
  GameObject* r = Load(R"([{"name":"S","components":[{"type":"PhysicsLayerSettings","matrix":"Data/none"}]}])", status);
  EXPECT_EQ(r, nullptr);
  EXPECT_NE(status.Summary().find("Root/S (PhysicsLayerSettings): field 'matrix'"), std::string::npos) << status.Summary();
}

}  // namespace
}  // namespace engine
