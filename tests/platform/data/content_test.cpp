/*
 * Runs the content loader against a temporary folder of real files and inspects the objects, data,
 * errors and log lines that come out. A fixture test writes its JSON first, then constructs the
 * loader over that folder and a registry of small test types, and instantiates templates or scenes
 * into a world. Results are read from the created objects, from a status that collects errors and
 * warnings, and from a shared log of creation calls. The broken inputs are table-driven: each row
 * pairs a file with a piece of the message it must produce. The last test checks the game's own
 * content folder instead.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/core/message.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/data/resource_id.h"

namespace fs = std::filesystem;
using engine::Content;
using engine::ContentStatus;
using engine::GameObject;
using engine::Json;

namespace {

// The enumerators count up from 0 and serve as positions in the name table below.
enum class Mode { Idle, Run, Dead };
// Names are matched by position, so the array must keep the enumerators' order and length: Run is
// 1 and the second entry is "Run". The table is also what the unknown-value message lists.
constexpr std::array<const char*, 3> EnumNames(Mode) { return {"Idle", "Run", "Dead"}; }

// A record nested inside a component, both singly and in a list. Its defaults differ from zero and
// empty so that a test can tell a field left alone from one that was cleared: {"label":"q"} must
// leave hp at 10.
struct Stats {
  int hp = 10;
  std::string label = "x";
  // The visitor receives each key with a reference to its member. The key is the name used in
  // JSON, so renaming one changes which files load.
  template <class V> void Describe(V& v) {
    v("hp", hp);
    v("label", label);
  }
};

// One list for the whole process, so the fixture clears it before each test. Entries are
// "object:component" in the order the OnCreate calls ran.
std::vector<std::string>& CreateLog() {
  static std::vector<std::string> log;
  return log;
}

// The goal of component references and of the "Hit" action. It has no Describe, so it also stands
// for a component without fields.
class Target : public engine::Component {
 public:
  int hits = 0;
  void Hit() { ++hits; }
};

// Holds one member of each kind of field the tests load: scalars, text, an enum, vectors, a
// colour, containers, records, references and actions. A field left out of Describe below can be
// neither set from a file nor saved.
class Everything : public engine::Component {
 public:
  bool flag = false;
  int count = 0;
  float speed = 1.0f;
  double precise = 0.0;
  std::string text;
  Mode mode = Mode::Idle;
  glm::vec2 v2{0};
  glm::vec3 v3{0};
  glm::vec4 colour{1};
  // The constructor takes w first, so this is the identity rotation.
  glm::quat rotation{1, 0, 0, 0};
  std::vector<int> list;
  std::array<float, 2> pair{};
  Stats stats;
  std::vector<Stats> statList;
  engine::ObjectHandle other;
  engine::ComponentHandle<Target> target;
  engine::ResourceRef sound;
  engine::ActionList onDone;
  // Not described, so files can't set it. It stays -1 until OnCreate copies speed into it, which
  // lets a test see whether the fields were filled in before that call.
  float speedAtCreate = -1;
  template <class V> void Describe(V& v) {
    v("flag", flag);
    v("count", count);
    v("speed", speed);
    v("precise", precise);
    v("text", text);
    v("mode", mode);
    v("v2", v2);
    v("v3", v3);
    v("colour", colour);
    v("rotation", rotation);
    v("list", list);
    v("pair", pair);
    v("stats", stats);
    v("statList", statList);
    v("other", other);
    v("target", target);
    v("sound", sound);
    v("onDone", onDone);
  }

 protected:
  // Takes the snapshot of speed at the moment of creation and records the call's place in the
  // order.
  void OnCreate() override {
    speedAtCreate = speed;
    CreateLog().push_back(gameObject().name() + ":Everything");
  }
};

// Has no fields; it exists to leave a mark in the creation log, and to appear twice on one object
// where the tests need an ambiguous component type.
class Plain : public engine::Component {
 protected:
  void OnCreate() override { CreateLog().push_back(gameObject().name() + ":Plain"); }
};

class Early : public engine::Component {
 public:
  // Moves this type's OnCreate ahead of types that declare no order, across the whole instantiated
  // tree and not only within its own object.
  static constexpr int kCreateOrder = -100;

 protected:
  void OnCreate() override { CreateLog().push_back(gameObject().name() + ":Early"); }
};

// A plain struct rather than a component: it is registered as a data asset, and a file picks it by
// its "type" value.
struct WeaponData {
  std::string name;
  int damage = 0;
  engine::ResourceRef icon;
  template <class V> void Describe(V& v) {
    v("name", name);
    v("damage", damage);
    v("icon", icon);
  }
};

// A throw-away content folder and a world.
class ContentFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
    // pointer to a literal. Each test gets a folder of its own.
    char tmpl[] = "/tmp/tavik-content-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root = tmpl;
    // These strings are what the JSON "type" values are looked up by, so they must match the files
    // in the tests exactly.
    registry.AddComponent<Everything>("Everything");
    registry.AddComponent<Target>("Target");
    registry.AddComponent<Plain>("Plain");
    registry.AddComponent<Early>("Early");
    registry.AddDataAsset<WeaponData>("WeaponData");
    // Methods are registered by component name and method name through a static call, apart from
    // the fixture's registry. Action lists name both strings.
    engine::Methods::For<Target>("Target").Add("Hit", &Target::Hit);
    CreateLog().clear();
    // The four base files exist in every fixture test. The sound needs no real audio, since the
    // tests only resolve references to it or expect it to be refused as data.
    Write("Sound/bgm01.wav", "RIFF");
    Write("Skins/baby1.json", R"({"kind":"data","type":"WeaponData","name":"b1","damage":1})");
    Write("Skins/baby2.json", R"({"kind":"data","type":"WeaponData","name":"b2","damage":2,"icon":"Sound/bgm01"})");
    Write("LevelsList.csv", "Level\nLevel_01\n");
  }
  void TearDown() override {
    // The error_code overload reports a failed removal without throwing, so cleaning up can't end
    // the test run.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // Creates missing parent folders and overwrites an existing file. Binary mode keeps "\n" as
  // written, which the exact text comparison relies on. The temporary stream closes at the end of
  // the statement, so the file is complete on return.
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel, std::ios::binary) << text;
  }
  // Call it after the files are written: the index status can be read as soon as the constructor
  // returns. Tests hold the result in a local, so it is gone before the registry member is
  // destroyed.
  std::unique_ptr<Content> Open() { return std::make_unique<Content>(root, registry); }

  fs::path root;
  engine::Registry registry;
  engine::World world;
  // Collects log output for the life of the fixture. Scene loading through the world returns no
  // status, so its errors are looked up here.
  engine::LogCapture quiet;
};

// Templates that instances name: a robot (two Plain components on its root, references into its
// own tree) and two variants of it; then broken ones: a pair of templates that contain each
// other, one with a wrong field of its own, and one that is not JSON.
const std::pair<const char*, const char*> kTemplates[] = {
    {"Parts/Robot.json", R"({"kind":"template","root":{"name":"Robot","transform":{"rotation":[0,90,0],"scale":[2,2,2]},
      "components":[{"type":"Everything","count":3,"speed":1,"other":"Body/Head","target":"Body",
                     "onDone":[{"target":"Body","component":"Target","method":"Hit"}]},{"type":"Plain"},{"type":"Plain"}],
      "children":[{"name":"Body","components":[{"type":"Target"}],"children":[{"name":"Head","active":false}]}]}})"},
    {"Parts/Big.json", R"({"kind":"template","root":{"template":"Parts/Robot","name":"Big","transform":{"scale":[4,4,4]},
      "components":{"Everything":{"speed":9}}}})"},
    {"Parts/Sleeper.json", R"({"kind":"template","root":{"template":"Parts/Robot","active":false}})"},
};
// Well-formed JSON whose only fault is a string where the float speed belongs. It is a constant of
// its own because one test writes it without the other broken templates.
const char* kRusty = R"({"kind":"template","root":{"name":"Rusty","components":[{"type":"Everything","speed":"slow"}]}})";
// Kept apart from the good templates so that a test can write those alone and still expect a clean
// check of the whole folder.
const std::pair<const char*, const char*> kBrokenTemplates[] = {
    {"Loop/A.json", R"({"kind":"template","root":{"name":"A","children":[{"name":"ToB","template":"Loop/B"}]}})"},
    {"Loop/B.json", R"({"kind":"template","root":{"name":"B","children":[{"name":"ToA","template":"Loop/A"}]}})"},
    {"Parts/Rusty.json", kRusty},
    {"Parts/Bad.json", R"({"kind":"template","root":)"},
};

// Gives a value to each field that Everything describes. Reference paths start below the root, so
// the head is "Body/Head" and not "Hero/Body/Head". Both statList entries are partial on purpose.
const char* kFullTemplate = R"({"kind":"template","root":{
  "name":"Hero","tag":"Player","layer":3,
  "transform":{"position":[1,2,3],"rotation":[0,90,0],"scale":[2,2,2]},
  "components":[{"type":"Everything","flag":true,"count":-7,"speed":2.5,"precise":0.125,"text":"hi",
     "mode":"Run","v2":[1,2],"v3":[1,2,3],"colour":"#FF000080","rotation":[0,0,90],"list":[3,1,2],
     "pair":[0.5,1.5],"stats":{"hp":3,"label":"s"},"statList":[{"hp":1},{"label":"q"}],
     "other":"Body/Head","target":"Body","sound":"Sound/bgm01",
     "onDone":[{"target":"Body","component":"Target","method":"Hit"}]}],
  "children":[{"name":"Body","components":[{"type":"Target"}],
               "children":[{"name":"Head","active":false}]}]}})";

// Loads the full template, checks the values, then saves, reloads and saves again. Comparing only
// the two saved forms would miss a field that is dropped on the first load, so the loaded values
// are checked first.
TEST_F(ContentFixture, FieldsRoundTripLoadSaveLoad) {
  Write("Hero.json", kFullTemplate);
  auto content = Open();
  ContentStatus status;
  GameObject* hero = content->Instantiate("Hero", world.activeScene(), &status);
  ASSERT_NE(hero, nullptr) << status.Summary();
  EXPECT_TRUE(status.warnings.empty()) << status.Summary();
  auto* e = hero->GetComponent<Everything>();
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->flag);
  EXPECT_EQ(e->count, -7);
  EXPECT_EQ(e->mode, Mode::Run);
  // The colour is read as RRGGBBAA: FF gives 1, 00 gives 0, and 80 is 128, so alpha is 128/255,
  // about 0.502.
  EXPECT_EQ(e->colour, glm::vec4(1, 0, 0, 128.0f / 255.0f));
  EXPECT_EQ(e->list, (std::vector<int>{3, 1, 2}));
  ASSERT_EQ(e->statList.size(), 2u);
  EXPECT_EQ(e->statList[1].hp, 10) << "missing nested field keeps its default";
  EXPECT_EQ(e->other.get(), hero->FindChild("Body/Head"));
  EXPECT_EQ(e->target.get(), hero->FindChild("Body")->GetComponent<Target>());
  EXPECT_EQ(hero->layer(), 3);
  EXPECT_FALSE(hero->FindChild("Body/Head")->activeSelf());
  // The angle is stored as a rotation and converted back, so it is compared with a tolerance.
  EXPECT_NEAR(hero->transform().localEulerAngles().y, 90.0f, 1e-3f);
  // The list has one action, so one call is made, and the hit counter below proves it reached the
  // right component.
  EXPECT_EQ(e->onDone.Invoke(), 1);
  EXPECT_EQ(hero->FindChild("Body")->GetComponent<Target>()->hits, 1);

  // Save, load the saved form, save again: the two saved forms are identical.
  Json saved = content->SaveObject(*hero);
  // SaveObject gives only the object's own JSON; the wrapper adds the "kind" and "root" that a
  // template file carries.
  Json file = {{"kind", "template"}, {"root", saved}};
  // No such file is written: the JSON is passed in directly and the string is a label for it. The
  // first hero is still in the scene, so a reference wrongly tied to the original would show
  // below.
  GameObject* copy = content->InstantiateJson(file, "saved.json", world.activeScene(), nullptr, &status);
  ASSERT_NE(copy, nullptr) << status.Summary();
  Json again = content->SaveObject(*copy);
  EXPECT_EQ(saved.dump(1), again.dump(1));
  auto* c = copy->GetComponent<Everything>();
  EXPECT_EQ(c->sound.id, "Sound/bgm01");
  EXPECT_EQ(c->other.get(), copy->FindChild("Body/Head")) << "references point into the copy";
  EXPECT_FLOAT_EQ(c->stats.hp, 3);
  EXPECT_EQ(saved["components"][0]["mode"], "Run") << "named enums are saved as names";
}

// Pins down the order of OnCreate over a whole tree. The types with a lower create order go first
// wherever they sit, then the rest run parent before child, with components in file order.
TEST_F(ContentFixture, InstantiateRunsCreatedCallsInsideParentsFirstEarlyTypesFirst) {
  Write("Tree.json", R"({"kind":"template","root":{"name":"Root","components":[{"type":"Plain"},{"type":"Everything","speed":4}],
    "children":[{"name":"A","components":[{"type":"Plain"}],"children":[{"name":"A1","components":[{"type":"Plain"}]}]},
                {"name":"B","components":[{"type":"Plain"},{"type":"Early"}]},
                {"name":"Off","active":false,"components":[{"type":"Plain"}]}]}})");
  auto content = Open();
  GameObject* root = content->Instantiate("Tree", world.activeScene());
  ASSERT_NE(root, nullptr);
  // B is the second child, yet its Early comes before the root. Then follow Root's two components,
  // A, its child A1 before its sibling B, and B's Plain. "Off" is inactive, so its Plain leaves no
  // entry.
  EXPECT_EQ(CreateLog(), (std::vector<std::string>{"B:Early", "Root:Plain", "Root:Everything", "A:Plain", "A1:Plain", "B:Plain"}));
  EXPECT_FLOAT_EQ(root->GetComponent<Everything>()->speedAtCreate, 4.0f) << "fields must be set before OnCreate";
}

// One row of a failure table. The name becomes part of the test's name, so it must be unique
// within its table and use only letters, digits and underscores.
struct BrokenCase {
  std::string name;
  std::string file;     // written as Broken.json unless it names a scene
  std::string content;
  std::string expected;  // a part of the error text
};
// GoogleTest finds this overload by the argument's type and prints the short name instead of the
// struct's raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// Adds the shared templates, good and broken, to the base files for every row, because the
// instance table refers to them by id. The folder therefore holds faults beyond the row's own, and
// checks must search for a message rather than count errors.
class BrokenContent : public ContentFixture, public ::testing::WithParamInterface<BrokenCase> {
 protected:
  void SetUp() override {
    // The base must run first: it creates the folder that Write puts files into.
    ContentFixture::SetUp();
    for (const auto& [file, text] : kTemplates) Write(file, text);
    for (const auto& [file, text] : kBrokenTemplates) Write(file, text);
  }
};

// A template whose root holds `levels` objects, each the only child of the one before.
std::string NestedObjects(int levels) {
  // The two strings grow together so the brackets balance. With levels = 2 the chain is R, n, n,
  // leaf, so the tree is levels + 2 objects deep.
  std::string open, close;
  for (int i = 0; i < levels; ++i) {
    open += R"({"name":"n","children":[)";
    close += "]}";
  }
  return R"({"kind":"template","root":{"name":"R","children":[)" + open + R"({"name":"leaf"})" + close + "]}}";
}
// A template whose root's layer is an array nested `levels` deep.
std::string NestedLayerValue(int levels) {
  // With levels = 2 this gives "layer":[[]]. The nesting sits in a value, not in objects, so it
  // tests the depth of the JSON apart from the depth of the object tree.
  return R"({"kind":"template","root":{"name":"R","layer":)" + std::string(levels, '[') + std::string(levels, ']') + "}}";
}

TEST_P(BrokenContent, FailsCleanlyNamingFileObjectAndField) {
  const BrokenCase& c = GetParam();
  // An empty file name means nothing is written, so the id "Broken" has no file behind it.
  if (!c.file.empty()) Write(c.file, c.content);
  auto content = Open();
  const size_t objectsBefore = world.objectCount();
  ContentStatus status;
  GameObject* o = content->Instantiate("Broken", world.activeScene(), &status);
  EXPECT_EQ(o, nullptr);
  // Destroyed objects are cleared out here, before the count is compared; otherwise objects
  // awaiting destruction could still be counted.
  world.FlushDestroyed();
  EXPECT_EQ(world.objectCount(), objectsBefore) << "a failed load leaves nothing behind";
  ASSERT_FALSE(status.ok());
  // A substring is enough and is needed: the full message also holds the random folder name.
  EXPECT_NE(status.Summary().find(c.expected), std::string::npos) << status.Summary();
  if (!c.file.empty() && c.name != "NotATemplate") {  // a data asset is fine for the folder check
    // The whole-folder check reports the same problem.
    ContentStatus all = content->ValidateAll();
    EXPECT_NE(all.Summary().find(c.expected), std::string::npos) << all.Summary();
  }
}

// Each row has one fault. Messages read file, object path, component in brackets, field, reason;
// the path joins names from the root, as in L/F. 4294967296 is 2 to the power 32, one past what 32
// bits hold. In the row past the object limit, 105 levels make about 214 levels of JSON, as each
// adds an object and an array. That stays under 256, so the object limit is what refuses it.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenContent,
    ::testing::Values(
        BrokenCase{"BadJson", "Broken.json", R"({"kind":"template","root":{)", "Broken.json: bad JSON"},
        BrokenCase{"NotATemplate", "Broken.json", R"({"kind":"data","type":"WeaponData"})", "Broken.json: field 'kind': not an object template"},
        BrokenCase{"UnknownComponent", "Broken.json",
                   R"({"kind":"template","root":{"name":"L","children":[{"name":"F","components":[{"type":"Nope"}]}]}})",
                   "Broken.json: L/F: field 'components[0]': unknown component type 'Nope'"},
        BrokenCase{"WrongFieldType", "Broken.json",
                   R"({"kind":"template","root":{"name":"Level","children":[{"name":"Field","children":[{"name":"Finish","components":[{"type":"Everything","speed":"fast"}]}]}]}})",
                   "Broken.json: Level/Field/Finish (Everything): field 'speed': expected number, got string"},
        BrokenCase{"NestedWrongType", "Broken.json",
                   R"({"kind":"template","root":{"name":"R","components":[{"type":"Everything","statList":[{},{"hp":"x"}]}]}})",
                   "R (Everything): field 'statList[1].hp': expected integer, got string"},
        BrokenCase{"IntegerOutOfRange", "Broken.json",
                   R"({"kind":"template","root":{"name":"R","components":[{"type":"Everything","count":4294967296}]}})",
                   "field 'count': integer out of range"},
        BrokenCase{"UnknownEnumName", "Broken.json",
                   R"({"kind":"template","root":{"name":"R","components":[{"type":"Everything","mode":"Fly"}]}})",
                   "field 'mode': unknown value 'Fly' (one of: Idle, Run, Dead)"},
        BrokenCase{"DanglingObjectRef", "Broken.json",
                   R"({"kind":"template","root":{"name":"R","components":[{"type":"Everything","other":"Body/Nose"}]}})",
                   "R (Everything): field 'other': dangling object reference 'Body/Nose'"},
        BrokenCase{"ComponentRefWrongType", "Broken.json",
                   R"({"kind":"template","root":{"name":"R","components":[{"type":"Everything","target":""}]}})",
                   "field 'target': object '' has no component of the referenced type"},
        BrokenCase{"MissingMethod", "Broken.json",
                   R"({"kind":"template","root":{"name":"R","components":[{"type":"Target"},{"type":"Everything","onDone":[{"target":"","component":"Target","method":"Fly"}]}]}})",
                   "field 'onDone[0]': no method 'Fly' on component 'Target'"},
        BrokenCase{"BadResourceIdInField", "Broken.json",
                   R"({"kind":"template","root":{"name":"R","components":[{"type":"Everything","sound":"../etc/passwd"}]}})",
                   "field 'sound': bad resource id '../etc/passwd': '..' is not allowed"},
        BrokenCase{"MissingResourceInField", "Broken.json",
                   R"({"kind":"template","root":{"name":"R","components":[{"type":"Everything","sound":"Sound/none"}]}})",
                   "field 'sound': resource 'Sound/none' not found"},
        BrokenCase{"LayerOutOfRange", "Broken.json", R"({"kind":"template","root":{"name":"R","layer":40}})",
                   "R: field 'layer': expected an integer 0..31"},
        BrokenCase{"VectorWrongLength", "Broken.json",
                   R"({"kind":"template","root":{"name":"R","transform":{"position":[1,2]}}})",
                   "R: field 'transform.position': expected 3 numbers, got 2"},
        BrokenCase{"MissingFile", "", "", "resource 'Broken' not found"},
        // Deep nesting is refused before anything recursive walks it.
        BrokenCase{"ObjectsNested30000Deep", "Broken.json", NestedObjects(30000),
                   "Broken.json: nested more than 256 deep"},
        BrokenCase{"ObjectsNestedPastTheObjectLimit", "Broken.json", NestedObjects(engine::kMaxObjectDepth + 5),
                   "field 'children': objects nested more than 100 deep"},
        BrokenCase{"FieldValueNested10000Deep", "Broken.json", NestedLayerValue(10000),
                   "Broken.json: nested more than 256 deep"}),
    [](const auto& info) { return info.param.name; });

// A template instance in Broken.json, at L/X: each problem names the file, the object path and the key.
std::string InstanceIn(const std::string& instanceKeys) {
  // The keys are pasted after the name, so pass at least one key and no leading or trailing comma.
  // The instance is then always the object L/X.
  return R"({"kind":"template","root":{"name":"L","children":[{"name":"X",)" + instanceKeys + "}]}}";
}

// A second table for the same test, so its prefix must differ from the first. An error is reported
// against the file that holds the faulty text: Broken names Loop/A, A names B, and B names A
// again, so the cycle is reported at B/ToA in Loop/B.json. A wrong override, by contrast, is
// reported in Broken.json at L/X.
INSTANTIATE_TEST_SUITE_P(
    Instances, BrokenContent,
    ::testing::Values(
        BrokenCase{"UnknownTemplate", "Broken.json", InstanceIn(R"("template":"Parts/None")"),
                   "Broken.json: L/X: field 'template': unknown template 'Parts/None': resource 'Parts/None' not found"},
        BrokenCase{"TemplateIdNotAString", "Broken.json", InstanceIn(R"("template":5)"),
                   "Broken.json: L/X: field 'template': expected a template id, got 5"},
        BrokenCase{"IdOfADataAsset", "Broken.json", InstanceIn(R"("template":"Skins/baby1")"),
                   "Broken.json: L/X: field 'template': 'Skins/baby1' is not an object template"},
        BrokenCase{"TemplateNotJson", "Broken.json", InstanceIn(R"("template":"Parts/Bad")"),
                   "Broken.json: L/X: field 'template': template 'Parts/Bad' cannot be read: "},
        BrokenCase{"Cycle", "Broken.json", InstanceIn(R"("template":"Loop/A")"),
                   "Loop/B.json: B/ToA: field 'template': template cycle: Loop/A -> Loop/B -> Loop/A"},
        BrokenCase{"ContainsItself", "Broken.json", InstanceIn(R"("template":"Broken")"),
                   "Broken.json: L/X: field 'template': template cycle: Broken -> Broken"},
        BrokenCase{"ProblemInsideTheTemplate", "Broken.json", InstanceIn(R"("template":"Parts/Rusty")"),
                   "Rusty.json: Rusty (Everything): field 'speed': expected number, got string"},
        BrokenCase{"UnknownInstanceKey", "Broken.json", InstanceIn(R"("template":"Parts/Robot","colour":1)"),
                   "Broken.json: L/X: field 'colour': not a key of a template instance"},
        BrokenCase{"UnknownTransformKey", "Broken.json", InstanceIn(R"("template":"Parts/Robot","transform":{"pos":[1,2,3]})"),
                   "Broken.json: L/X: field 'transform.pos': unknown field"},
        BrokenCase{"ComponentTheTemplateLacks", "Broken.json", InstanceIn(R"("template":"Parts/Robot","components":{"Fish":{}})"),
                   "Broken.json: L/X: field 'components.Fish': the object has no 'Fish' component"},
        BrokenCase{"FieldTheComponentLacks", "Broken.json",
                   InstanceIn(R"("template":"Parts/Robot","components":{"Everything":{"sped":2}})"),
                   "Broken.json: L/X (Everything): field 'sped': unknown field"},
        BrokenCase{"NestedFieldTheRecordLacks", "Broken.json",
                   InstanceIn(R"("template":"Parts/Robot","components":{"Everything":{"stats":{"hq":1}}})"),
                   "Broken.json: L/X (Everything): field 'stats.hq': unknown field"},
        BrokenCase{"OverrideOfTheWrongType", "Broken.json",
                   InstanceIn(R"("template":"Parts/Robot","components":{"Everything":{"speed":"fast"}})"),
                   "Broken.json: L/X (Everything): field 'speed': expected number, got string"},
        BrokenCase{"AmbiguousComponent", "Broken.json", InstanceIn(R"("template":"Parts/Robot","components":{"Plain":{}})"),
                   "L/X: field 'components.Plain': the object has 2 'Plain' components: name one as 'Plain[0]' to 'Plain[1]'"},
        BrokenCase{"ComponentIndexPastTheEnd", "Broken.json", InstanceIn(R"("template":"Parts/Robot","components":{"Plain[2]":{}})"),
                   "L/X: field 'components.Plain[2]': the object has 2 'Plain' component(s)"},
        BrokenCase{"ComponentsGivenAsAList", "Broken.json", InstanceIn(R"("template":"Parts/Robot","components":[{"type":"Plain"}])"),
                   "L/X: field 'components': expected an object of field overrides by component type"},
        BrokenCase{"ObjectTheTemplateLacks", "Broken.json",
                   InstanceIn(R"("template":"Parts/Robot","overrides":{"Body/Nose":{"active":false}})"),
                   "Broken.json: L/X: field 'overrides.Body/Nose': template 'Parts/Robot' has no object 'Body/Nose'"},
        BrokenCase{"ComponentTheOverriddenObjectLacks", "Broken.json",
                   InstanceIn(R"("template":"Parts/Robot","overrides":{"Body":{"components":{"Everything":{}}}})"),
                   "Broken.json: L/X/Body: field 'components.Everything': the object has no 'Everything' component"},
        BrokenCase{"UnknownOverrideKey", "Broken.json",
                   InstanceIn(R"("template":"Parts/Robot","overrides":{"Body":{"name":"Torso"}})"),
                   "Broken.json: L/X: field 'overrides.Body.name': not a key of an override"},
        // What an instance writes is read in its own file: "Body" there is no object ("X/Body" is).
        BrokenCase{"OverrideReferenceIsAPathOfTheFile", "Broken.json",
                   InstanceIn(R"("template":"Parts/Robot","components":{"Everything":{"other":"Body"}})"),
                   "Broken.json: L/X (Everything): field 'other': dangling object reference 'Body'"}),
    [](const auto& info) { return info.param.name; });

// Instances in a scene: each wired to its own objects, changed only where it says so.
TEST_F(ContentFixture, InstancesExpandWithOverridesAndAddedChildren) {
  for (const auto& [file, text] : kTemplates) Write(file, text);
  // R1 uses all the ways to change an instance, while R2 differs only in name and active flag and
  // so shows what must stay untouched. "Plain[1]" with an empty object changes nothing; it proves
  // that an index is accepted when the object has two components of one type.
  Write("scenes/Yard.scene.json", R"({"kind":"scene","roots":[
    {"template":"Parts/Robot","name":"R1","transform":{"position":[1,0,2]},
     "components":{"Everything":{"speed":5,"text":"one"},"Plain[1]":{}},
     "overrides":{"Body/Head":{"active":true,"tag":"Head"},
                  "Body":{"addComponents":[{"type":"Early"}],
                          "children":[{"name":"Hat","components":[{"type":"Everything","other":"R2/Body/Head"}]}]}},
     "children":[{"name":"Extra","components":[{"type":"Everything","other":"R1/Body/Head","target":"R2/Body"}]}]},
    {"template":"Parts/Robot","name":"R2","active":false},
    {"template":"Parts/Robot"}]})");
  auto content = Open();
  // Must come before the load: the world finds scenes by name through this hook. "Yard" is the
  // file name without folder and ".scene.json".
  content->InstallSceneLoader(world);
  engine::Scene* yard = world.LoadSceneAdditive("Yard");
  ASSERT_NE(yard, nullptr);
  // Stops the test here on a wrong count, since the roots are indexed next.
  ASSERT_EQ(yard->rootCount(), 3u);
  GameObject* r1 = yard->roots()[0];
  GameObject* r2 = yard->roots()[1];
  EXPECT_EQ(r1->name(), "R1");
  EXPECT_EQ(yard->roots()[2]->name(), "Robot") << "an instance without a name takes its template's";

  // The root: the changed fields and the given transform keys; the rest as in the template.
  auto* e1 = r1->GetComponent<Everything>();
  ASSERT_NE(e1, nullptr);
  EXPECT_FLOAT_EQ(e1->speed, 5.0f);
  EXPECT_FLOAT_EQ(e1->speedAtCreate, 5.0f) << "overrides are read before the created calls";
  EXPECT_EQ(e1->text, "one");
  EXPECT_EQ(e1->count, 3);
  // Transform keys merge one by one: the position comes from the instance, while the 90 degree
  // rotation and the scale of 2 below remain from the template.
  EXPECT_EQ(r1->transform().localPosition(), glm::vec3(1, 0, 2));
  EXPECT_NEAR(r1->transform().localEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(r1->transform().localScale(), glm::vec3(2));
  EXPECT_TRUE(r1->activeSelf());
  EXPECT_FALSE(r2->activeSelf());

  // The template's references point into their own instance.
  auto* e2 = r2->GetComponent<Everything>();
  EXPECT_EQ(e1->other.get(), r1->FindChild("Body/Head"));
  EXPECT_EQ(e2->other.get(), r2->FindChild("Body/Head"));
  EXPECT_EQ(e2->target.get(), r2->FindChild("Body")->GetComponent<Target>());
  // Both instances hold the same action text, "Body". Invoking R1's must raise the counter in R1
  // to 1 and leave R2's at 0.
  EXPECT_EQ(e1->onDone.Invoke(), 1);
  EXPECT_EQ(r1->FindChild("Body")->GetComponent<Target>()->hits, 1);
  EXPECT_EQ(r2->FindChild("Body")->GetComponent<Target>()->hits, 0);

  // Overrides of the template's objects, and what the instance adds.
  EXPECT_TRUE(r1->FindChild("Body/Head")->activeSelf());
  EXPECT_EQ(r1->FindChild("Body/Head")->tag(), "Head");
  EXPECT_FALSE(r2->FindChild("Body/Head")->activeSelf());
  EXPECT_NE(r1->FindChild("Body")->GetComponent<Early>(), nullptr);
  EXPECT_EQ(r2->FindChild("Body")->GetComponent<Early>(), nullptr);
  // The two are the template's Body and the added Extra. Hat doesn't count here because the
  // override placed it under Body.
  ASSERT_EQ(r1->childCount(), 2u);
  EXPECT_EQ(r1->GetChild(1)->name(), "Extra") << "added children come after the template's";
  auto* extra = r1->FindChild("Extra")->GetComponent<Everything>();
  EXPECT_EQ(extra->other.get(), r1->FindChild("Body/Head")) << "the file's paths reach into its instances";
  // Paths written in the scene file start with a root's name, as a scene has several roots, so one
  // instance can point into another.
  EXPECT_EQ(extra->target.get(), r2->FindChild("Body")->GetComponent<Target>());
  ASSERT_NE(r1->FindChild("Body/Hat"), nullptr);
  // R2 comes later in the file than the Hat that refers to it, so references can't be resolved
  // until all the roots exist.
  EXPECT_EQ(r1->FindChild("Body/Hat")->GetComponent<Everything>()->other.get(), r2->FindChild("Body/Head"));
}

// Templates made of instances, variants of templates, and overrides that reach through both.
TEST_F(ContentFixture, NestedInstancesAndVariantsResolveInsideEachInstance) {
  for (const auto& [file, text] : kTemplates) Write(file, text);
  // Pair's own component refers into the two instances below it. Right uses the variant Big, so
  // its values pass through three layers: Robot, Big, and Pair's override of the head.
  Write("Parts/Pair.json", R"({"kind":"template","root":{"name":"Pair",
    "components":[{"type":"Everything","other":"Left/Body/Head","target":"Right/Body"}],
    "children":[{"template":"Parts/Robot","name":"Left"},
                {"template":"Parts/Big","name":"Right","overrides":{"Body/Head":{"active":true}}}]}})");
  // The override path "Left/Body/Head" passes through an instance that lies inside another
  // template. P2 has no overrides and serves as the comparison.
  Write("Two.json", R"({"kind":"template","root":{"name":"Two","children":[
    {"template":"Parts/Pair","name":"P1","overrides":{"Left/Body/Head":{"tag":"Deep"},
                                                      "Right":{"components":{"Everything":{"text":"right"}}}}},
    {"template":"Parts/Pair","name":"P2"}]}})");
  auto content = Open();
  ContentStatus status;
  GameObject* two = content->Instantiate("Two", world.activeScene(), &status);
  ASSERT_NE(two, nullptr) << status.Summary();
  EXPECT_TRUE(status.warnings.empty()) << status.Summary();
  // The overrides on P1 touch only a tag and a text, so the checks inside the loop must hold for
  // both pairs alike.
  for (const char* pair : {"P1", "P2"}) {
    SCOPED_TRACE(pair);
    GameObject* p = two->FindChild(pair);
    ASSERT_NE(p, nullptr);
    auto* e = p->GetComponent<Everything>();
    EXPECT_EQ(e->other.get(), p->FindChild("Left/Body/Head"));
    EXPECT_EQ(e->target.get(), p->FindChild("Right/Body")->GetComponent<Target>());
    GameObject* right = p->FindChild("Right");
    // Robot says 1 and Big says 9; the nearer layer wins. The scale below goes from 2 to 4 in the
    // same way.
    EXPECT_FLOAT_EQ(right->GetComponent<Everything>()->speed, 9.0f) << "the variant's change";
    EXPECT_EQ(right->transform().localScale(), glm::vec3(4));
    EXPECT_EQ(right->GetComponent<Everything>()->other.get(), right->FindChild("Body/Head"));
    EXPECT_TRUE(right->FindChild("Body/Head")->activeSelf()) << "the pair's override of its instance";
    // Left is a plain Robot, so its head stays inactive even though the same object under Right
    // was switched on.
    EXPECT_FALSE(p->FindChild("Left/Body/Head")->activeSelf());
  }
  EXPECT_EQ(two->FindChild("P1/Left/Body/Head")->tag(), "Deep");
  EXPECT_EQ(two->FindChild("P2/Left/Body/Head")->tag(), "Untagged");
  EXPECT_EQ(two->FindChild("P1/Right")->GetComponent<Everything>()->text, "right");
  EXPECT_EQ(two->FindChild("P2/Right")->GetComponent<Everything>()->text, "");

  // Variants must also load by themselves, not only as parts of other templates.
  GameObject* big = content->Instantiate("Parts/Big", world.activeScene(), &status);
  ASSERT_NE(big, nullptr) << status.Summary();
  EXPECT_EQ(big->name(), "Big");
  GameObject* sleeper = content->Instantiate("Parts/Sleeper", world.activeScene(), &status);
  ASSERT_NE(sleeper, nullptr) << status.Summary();
  EXPECT_EQ(sleeper->name(), "Robot");
  EXPECT_FALSE(sleeper->activeSelf()) << "a variant's root takes the active flag it gives";

  // The folder now holds only sound files, so checking each of them must add no errors.
  ContentStatus all = content->ValidateAll();
  EXPECT_TRUE(all.ok()) << all.Summary();
}

TEST_F(ContentFixture, TheFolderCheckReportsAProblemOfATemplateOnce) {
  // The fault can be met four times, in the template's own file and through three instances, yet
  // must be listed once.
  Write("Parts/Rusty.json", kRusty);
  Write("scenes/Scrap.scene.json", R"({"kind":"scene","roots":[
    {"template":"Parts/Rusty","name":"A"},{"template":"Parts/Rusty","name":"B"},{"template":"Parts/Rusty","name":"C"}]})");
  auto content = Open();
  ContentStatus all = content->ValidateAll();
  // Stops the test unless there is exactly one error, which also guards the access to the first
  // entry below.
  ASSERT_EQ(all.errors.size(), 1u) << all.Summary();
  EXPECT_NE(all.errors[0].ToString().find("Rusty.json: Rusty (Everything): field 'speed'"), std::string::npos);
}

// The reason is a fragment that must occur in the refusal text, so each id is shown to fail for
// its own cause and not just to fail.
struct IdCase {
  std::string name;
  std::string id;
  std::string reason;
};
void PrintTo(const IdCase& c, std::ostream* os) { *os << c.name; }
class ResourceIdRefusal : public ::testing::TestWithParam<IdCase> {};

// Works on the id text alone, with no folder or loader involved.
TEST_P(ResourceIdRefusal, RefusedWithReason) {
  std::string err;
  EXPECT_FALSE(engine::ValidateResourceId(GetParam().id, &err));
  EXPECT_NE(err.find(GetParam().reason), std::string::npos) << err;
}

// The NUL row passes the length 9, counting the NUL and the b after it. Without a length the
// string would end at the NUL and become the ordinary id "Skins/a". "Skins/" fails because
// splitting at the slash leaves an empty last segment.
INSTANTIATE_TEST_SUITE_P(
    Table, ResourceIdRefusal,
    ::testing::Values(IdCase{"Empty", "", "empty"}, IdCase{"DotDot", "..", "'..'"},
                      IdCase{"DotDotInside", "Skins/../../etc/passwd", "'..'"},
                      IdCase{"Absolute", "/etc/passwd", "absolute"}, IdCase{"Backslash", "a\\b", "backslash"},
                      IdCase{"EmptySegment", "a//b", "empty path segment"},
                      IdCase{"TrailingSlash", "Skins/", "empty path segment"},
                      IdCase{"Dot", "./a", "'.'"}, IdCase{"Nul", std::string("Skins/a\0b", 9), "NUL"},
                      IdCase{"ControlChar", "a\nb", "control character"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ContentFixture, LoadersRefuseBadIdsAndNeverTouchFilesOutsideTheIndex) {
  // The file really exists one level above the root, so a refusal can't be put down to a missing
  // file.
  Write("../outside.json", R"({"kind":"data","type":"WeaponData"})");
  auto content = Open();
  std::string err;
  std::string text;
  EXPECT_FALSE(content->LoadText("../outside", text, &err));
  // The message must name '..', which shows that the id itself was rejected and not the lookup.
  EXPECT_NE(err.find("'..'"), std::string::npos) << err;
  ContentStatus s;
  EXPECT_EQ(content->LoadData<WeaponData>("/etc/passwd", &s), nullptr);
  EXPECT_NE(s.Summary().find("absolute"), std::string::npos);
  EXPECT_TRUE(content->List("../", &err).empty());
  // The same loader still serves a good id afterwards. Ids carry no extension: LevelsList.csv is
  // "LevelsList".
  EXPECT_TRUE(content->LoadText("LevelsList", text, &err)) << err;
  EXPECT_EQ(text, "Level\nLevel_01\n");
  // The file lies beside the root, so TearDown doesn't remove it. The checks above are all EXPECT,
  // which lets the test reach this line after a failure.
  fs::remove(root.parent_path() / "outside.json");
}

TEST_F(ContentFixture, DataAssetsLoadCachedAndByFolder) {
  auto content = Open();
  // A folder may be given with a trailing slash here and without one to List below, although a
  // resource id may not end in one. Results follow id order, so baby1 is first.
  auto all = content->LoadAllData<WeaponData>("Skins/");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->name, "b1");
  EXPECT_EQ(all[1]->icon.id, "Sound/bgm01");
  // Compares addresses, not contents: both calls must hand out the same object.
  EXPECT_EQ(content->LoadData<WeaponData>("Skins/baby1").get(), all[0].get()) << "cached";
  EXPECT_EQ(content->List("Skins"), (std::vector<std::string>{"Skins/baby1", "Skins/baby2"}));
  ContentStatus s;
  // The id exists but belongs to a .wav file, so the error is about its kind and not about a
  // missing resource.
  EXPECT_EQ(content->LoadData<WeaponData>("Sound/bgm01", &s), nullptr);
  EXPECT_NE(s.Summary().find("not a data asset (binary)"), std::string::npos) << s.Summary();
}

TEST_F(ContentFixture, ScenesLoadAdditivelyByNameAndFailWithoutLeftovers) {
  // A refers to an object under B, which comes later in the file, so resolving references while
  // creating objects one after another would fail.
  Write("scenes/Menu.scene.json", R"({"kind":"scene","roots":[
      {"name":"A","components":[{"type":"Everything","other":"B/Child"}]},
      {"name":"B","children":[{"name":"Child","components":[{"type":"Plain"}]}]}]})");
  // "Z" names no root, so the scene fails after its JSON has been read and its object described.
  Write("scenes/Bad.scene.json", R"({"kind":"scene","roots":[{"name":"A","components":[{"type":"Everything","other":"Z"}]}]})");
  auto content = Open();
  content->InstallSceneLoader(world);
  engine::Scene* menu = world.LoadSceneAdditive("Menu");
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->rootCount(), 2u);
  auto* e = menu->roots()[0]->GetComponent<Everything>();
  EXPECT_EQ(e->other.get(), menu->roots()[1]->FindChild("Child")) << "a reference to a later root resolves";
  // B has no components and leaves no entry.
  EXPECT_EQ(CreateLog(), (std::vector<std::string>{"A:Everything", "Child:Plain"}));
  // Names come in sorted order from the files present, so Bad is listed although it can't be
  // loaded.
  EXPECT_EQ(content->SceneNames(), (std::vector<std::string>{"Bad", "Menu"}));

  EXPECT_EQ(world.LoadSceneAdditive("Bad"), nullptr);
  EXPECT_TRUE(quiet.Contains(engine::LogLevel::Error, "Bad.scene.json: A (Everything): field 'other': dangling object reference 'Z'"));
  // The failed scene must not remain in the world half built, where a later lookup by name would
  // find it.
  EXPECT_EQ(world.GetSceneByName("Bad"), nullptr);
  EXPECT_EQ(world.LoadSceneAdditive("Nowhere"), nullptr);
  EXPECT_TRUE(quiet.Contains(engine::LogLevel::Error, "scene 'Nowhere' not found"));
}

TEST_F(ContentFixture, IndexReportsDuplicateIdsAndUnknownFieldsWarn) {
  // The extension is not part of the id, so this file and baby1.json both claim "Skins/baby1".
  Write("Skins/baby1.txt", "dup");
  // Holds two unknown keys, one on the object and one inside the component, to check that both
  // levels report.
  Write("W.json", R"({"kind":"template","root":{"name":"R","colour":1,"components":[{"type":"Everything","sped":2}]}})");
  auto content = Open();
  EXPECT_FALSE(content->indexStatus().ok());
  EXPECT_NE(content->indexStatus().Summary().find("resource id 'Skins/baby1' is already used"), std::string::npos);
  ContentStatus s;
  // The object is still created: in a plain template an unknown key is a warning, while in a
  // template instance it is an error. The duplicate id found above doesn't stop other resources
  // from loading either.
  ASSERT_NE(content->Instantiate("W", world.activeScene(), &s), nullptr) << s.Summary();
  EXPECT_NE(s.Summary().find("warning: " + (root / "W.json").string() + ": R (Everything): field 'sped': unknown field"), std::string::npos) << s.Summary();
  EXPECT_NE(s.Summary().find("R: field 'colour': unknown field"), std::string::npos) << s.Summary();
}

TEST_F(ContentFixture, NestingWithinTheLimitsLoadsAndTemplatesGivenAsJsonAreCheckedToo) {
  // The root and the leaf add two objects to the levels, so this tree is exactly as deep as the
  // limit allows.
  Write("Deep.json", NestedObjects(engine::kMaxObjectDepth - 2));
  auto content = Open();
  ContentStatus status;
  GameObject* deep = content->Instantiate("Deep", world.activeScene(), &status);
  ASSERT_NE(deep, nullptr) << status.Summary();
  int depth = 1;
  // The count starts at 1 for the root and gains one for each step down to the first child, until
  // an object has none.
  for (GameObject* o = deep; !o->transform().children().empty(); o = &o->transform().children()[0]->gameObject()) ++depth;
  EXPECT_EQ(depth, engine::kMaxObjectDepth);

  // This JSON is already parsed and never read from the folder, so a depth check tied to reading
  // files would miss it.
  Json tooDeep = Json::parse(NestedLayerValue(5000));
  ContentStatus given;
  EXPECT_EQ(content->InstantiateJson(tooDeep, "given.json", world.activeScene(), nullptr, &given), nullptr);
  EXPECT_NE(given.Summary().find("given.json: nested more than 256 deep"), std::string::npos) << given.Summary();
}

TEST_F(ContentFixture, TemplateInstancesCountTowardTheDepthLimits) {
  // A chain of 110 templates, each naming the next from `link` (a leaf at the end).
  auto writeChain = [&](const std::string& folder, auto link) {
    // Writes files 0 to 109. Each but the last wraps the id of the next through `link`, so a chain
    // passes the limit of 100 though no single file is deeply nested.
    for (int i = 0; i < 110; ++i)
      Write(folder + std::to_string(i) + ".json",
            i == 109 ? std::string(R"({"kind":"template","root":{"name":"leaf"}})")
                     : R"({"kind":"template","root":)" + link(folder + std::to_string(i + 1)) + "}");
  };
  // Each template's root holds an instance of the next as its child: objects 110 deep.
  writeChain("Chain/C", [](const std::string& next) { return R"({"name":"n","children":[{"template":")" + next + R"("}]})"; });
  // Each template's root is an instance of the next: one object, templates 110 deep.
  writeChain("Stack/S", [](const std::string& next) { return R"({"template":")" + next + R"("})"; });
  auto content = Open();
  ContentStatus chain;
  // No file here holds more than two objects of its own, so depth has to be counted across
  // template boundaries.
  EXPECT_EQ(content->Instantiate("Chain/C0", world.activeScene(), &chain), nullptr);
  EXPECT_NE(chain.Summary().find("objects nested more than 100 deep"), std::string::npos) << chain.Summary();
  ContentStatus stack;
  // Every root is itself an instance, so the object depth never grows. Only a separate count of
  // nested templates can stop this chain.
  EXPECT_EQ(content->Instantiate("Stack/S0", world.activeScene(), &stack), nullptr);
  EXPECT_NE(stack.Summary().find("templates nested more than 100 deep"), std::string::npos) << stack.Summary();
  // C20 to C109 are 90 templates, each adding one object, which is under both limits.
  EXPECT_NE(content->Instantiate("Chain/C20", world.activeScene()), nullptr) << "90 deep is fine";
}

TEST(ShippedContent, ValidatesWithoutErrors) {
  // Only content types that need no game registration are checked here; the app's
  // --validate-content test covers the full registry.
  engine::LogCapture quiet;
  // The folder comes from a macro set by the build, and the types from the process-wide registry
  // instead of the fixture's own.
  Content content(GAME_CONTENT_DIR, engine::Registry::Global());
  EXPECT_TRUE(content.indexStatus().ok()) << content.indexStatus().Summary();
  // An empty folder would have no index errors either, so this keeps a wrong path from passing.
  EXPECT_GT(content.resourceCount(), 0u);
}

}  // namespace
