// The built-level content checks: a finish the units can board, a blue unit in every level, and
// a squad group with units. Each case writes one template into a copy of the packaged content.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/app.h"
#include "level/field/level_validation.h"
#include "meta/meta_validation.h"
#include "squad/units/gameplay_data.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/storage/storage_paths.h"

namespace {

namespace fs = std::filesystem;

class ContentCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "validate-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root = tmpl;
    engine::StorageConfig c;
    c.dataDir = root / "data";
    c.settingsFile = root / "settings.json";
    engine::SetStorageConfig(c);
    engine::ResetProcessState();
    fs::copy(GAME_CONTENT_DIR, root / "content", fs::copy_options::recursive);
    Tavik::RegisterAllComponents(registry);
  }
  void TearDown() override {
    content.reset();
    engine::ResetProcessState();
    engine::SetStorageConfig({});
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((root / "content" / relative).parent_path());
    std::ofstream(root / "content" / relative, std::ios::binary) << text;
  }
  engine::Content& Open() {
    content = std::make_unique<engine::Content>(root / "content", registry);
    return *content;
  }

  fs::path root;
  engine::Registry registry;
  std::unique_ptr<engine::Content> content;
};

// A level with a floor the navigation is built on and its own finish; `unit` is the squad unit's
// component, `inside` the boarding point relative to the finish (off the middle lane, where the
// ground strip stands).
std::string CheckLevel(const std::string& unit, const std::string& inside) {
  return R"({"kind": "template", "root": {"name": "Check",
  "components": [{"type": "Field", "length": 2, "finish": "OwnFinish"},
                 {"type": "Level", "shipName": "ShipTest", "field": ""}],
  "children": [
    {"name": "Floor", "transform": {"position": [0, -0.1, 6], "scale": [6, 0.2, 30]}, "components": [{"type": "BoxCollider"}]},
    {"name": "Unit", "transform": {"position": [0, 0, 1]}, "components": [)" + unit + R"(]},
    {"name": "OwnFinish", "components": [{"type": "Finish"}, {"type": "Ship", "inside": "OwnFinish/Inside"}],
     "children": [{"name": "Inside", "transform": {"position": )" + inside + R"(}}]}]}})";
}

constexpr const char* kBlue = R"({"type": "Baby"})";
constexpr const char* kWhite = R"({"type": "Baby", "isWhite": true})";

struct LevelCase {
  const char* name;
  const char* unit;      // the squad unit's component
  const char* inside;    // the boarding point, relative to the finish
  const char* expected;  // a piece of the one error, "" for none
  const char* object;    // the object path the error names ("" for any)
};

class LevelChecks : public ContentCopy, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelChecks, ReportsWhatMakesTheBuiltLevelUnplayable) {
  const LevelCase& c = GetParam();
  Write("Levels/Check.json", CheckLevel(c.unit, c.inside));
  engine::ContentStatus status;
  Tavik::ValidateLevel(Open(), "Levels/Check", status);
  if (c.expected[0] == '\0') {
    EXPECT_TRUE(status.ok()) << status.Summary();
    return;
  }
  ASSERT_EQ(status.errors.size(), 1u) << status.Summary();
  const engine::Diagnostic& d = status.errors.front();
  EXPECT_NE(d.message.find(c.expected), std::string::npos) << d.ToString();
  EXPECT_NE(d.file.find("Levels/Check.json"), std::string::npos) << d.file;
  if (c.object[0] != '\0') {
    EXPECT_EQ(d.objectPath, c.object);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelChecks,
    ::testing::Values(LevelCase{"Playable", kBlue, "[-2, 0, -3]", "", ""},
                      LevelCase{"NoBlueUnit", kWhite, "[-2, 0, -3]", "no blue squad unit", "Check"},
                      LevelCase{"BoardingPointOffTheMesh", kBlue, "[40, 0, 0]", "not on the navigation mesh", "Check/OwnFinish"}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

// A latch flattened across (local scale x 0) could never be touched: the check names it; one
// scaled across normally passes.
TEST_F(ContentCopy, ALatchScaledToNothingAcrossIsRejected) {
  for (const char* scale : {"[0, 1, 1]", "[1.5, 1, 1]"}) {
    std::string level = CheckLevel(kBlue, "[-2, 0, -3]");
    const std::string latch = R"({"name": "Pin0", "template": "Props/Latch", "transform": {"position": [1, 0.3, 4], "scale": )" +
                              std::string(scale) + "}},\n    ";
    level.insert(level.find("{\"name\": \"Unit\""), latch);
    Write("Levels/Check.json", level);
    engine::ContentStatus status;
    Tavik::ValidateLevel(Open(), "Levels/Check", status);
    if (std::string(scale) != "[0, 1, 1]") {
      EXPECT_TRUE(status.ok()) << status.Summary();
      continue;
    }
    ASSERT_EQ(status.errors.size(), 1u) << status.Summary();
    EXPECT_NE(status.errors.front().message.find("local scale x is 0"), std::string::npos) << status.errors.front().ToString();
    EXPECT_EQ(status.errors.front().objectPath, "Check/Pin0");
  }
}

TEST_F(ContentCopy, PackagedLevelsAndSquadGroupPass) {
  engine::Content& c = Open();
  engine::ContentStatus status;
  Tavik::ValidateLevels(c, status);
  Tavik::ValidateSquadGroup(c, "BabyGroup", status);
  EXPECT_TRUE(status.ok()) << status.Summary();
}

TEST_F(ContentCopy, SquadGroupWithoutUnitsIsRejected) {
  Write("BabyGroup.json", R"({"kind": "template", "root": {"name": "BabyGroup", "children": [{"name": "Empty"}]}})");
  engine::ContentStatus status;
  Tavik::ValidateSquadGroup(Open(), "BabyGroup", status);
  ASSERT_EQ(status.errors.size(), 1u) << status.Summary();
  EXPECT_NE(status.errors.front().message.find("no squad unit"), std::string::npos);
  EXPECT_NE(status.errors.front().file.find("BabyGroup.json"), std::string::npos);
}

// Every screen the game opens after a level is packaged; a missing one, or one that carries
// another screen, is a content error naming it.
TEST_F(ContentCopy, TheScreensAfterALevelArePackagedAndAMissingOneIsAnError) {
  {
    engine::ContentStatus status;
    Tavik::ValidateMetaScreens(Open(), status);
    EXPECT_TRUE(status.ok()) << status.Summary();
  }
  fs::remove(root / "content" / "scenes" / "ChestRoom.scene.json");
  Write("scenes/LosePopup4.scene.json",
        R"({"kind": "scene", "roots": [{"name": "LosePopup4", "components": [{"type": "UILose"}]}]})");
  engine::ContentStatus status;
  Tavik::ValidateMetaScreens(Open(), status);
  ASSERT_EQ(status.errors.size(), 2u) << status.Summary();
  EXPECT_NE(status.Summary().find("'ChestRoom' is missing"), std::string::npos) << status.Summary();
  EXPECT_NE(status.Summary().find("'LosePopup4' carries no UILose4"), std::string::npos) << status.Summary();
}

// The gameplay screen carries the squad unit template the level's units are made from.
TEST_F(ContentCopy, GameplaySceneHoldsTheSquadUnitTemplate) {
  engine::Content& c = Open();
  engine::World world;
  engine::Scene& scene = world.CreateScene("Gameplay");
  engine::ContentStatus status;
  ASSERT_TRUE(c.LoadSceneInto(scene, status)) << status.Summary();
  Tavik::GameplayData* data = Tavik::GameplayData::Instance();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->babyTemplate.id, "Characters/Baby");
  EXPECT_NE(c.Find(data->babyTemplate.id), nullptr);
}

}  // namespace
