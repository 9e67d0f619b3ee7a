// The level list: the entry rule, the text rules, level templates, bonus names, boss avatars,
// and the content check of the packaged list.
#include <gmock/gmock.h>

#include "framework/assets/level_list.h"
#include "framework/assets/string_list.h"
#include "platform/core/log.h"
#include "platform/data/content.h"
#include "tests/framework/services/startup_test_support.h"

namespace {

namespace fs = std::filesystem;
using Tavik::AssetManager;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The level is signed because numbers below 1 are legal input and play the first entry.
struct EntryCase {
  std::string name;
  std::size_t count;
  long long level;
  std::size_t entry;  // 1-based
};

class EntryRule : public ::testing::TestWithParam<EntryCase> {};

// LevelIndexFor counts from 0 and the table from 1, hence the + 1.
TEST_P(EntryRule, PlaysTheEntry) {
  EXPECT_EQ(Tavik::LevelIndexFor(GetParam().level, GetParam().count) + 1, GetParam().entry);
}

// A level within the list plays its own entry. Past the end, a list of more than 13 entries
// repeats from entry 13 up to the last but one: with 20 entries that is a loop of seven, so level
// 21 gives 13 + (21 - 14) % 7 = 13, level 27 gives 19 and level 28 is back at 13. With 14 entries
// the loop is entry 13 alone. Lists of 13 or fewer stay on their last entry.
INSTANTIATE_TEST_SUITE_P(
    Table, EntryRule,
    ::testing::Values(EntryCase{"Twenty_Level1", 20, 1, 1}, EntryCase{"Twenty_Level20", 20, 20, 20},
                      EntryCase{"Twenty_Level21", 20, 21, 13}, EntryCase{"Twenty_Level27", 20, 27, 19},
                      EntryCase{"Twenty_Level28", 20, 28, 13}, EntryCase{"Twenty_Level1000", 20, 1000, 13 + (1000 - 14) % 7},
                      EntryCase{"Fourteen_Level14", 14, 14, 14}, EntryCase{"Fourteen_Level15", 14, 15, 13},
                      EntryCase{"Fourteen_Level40", 14, 40, 13}, EntryCase{"Ten_Level10", 10, 10, 10},
                      EntryCase{"Ten_Level11", 10, 11, 10}, EntryCase{"Ten_Level99", 10, 99, 10},
                      EntryCase{"Twelve_Level13", 12, 13, 12}, EntryCase{"Thirteen_Level13", 13, 13, 13},
                      EntryCase{"Thirteen_Level14", 13, 14, 13}, EntryCase{"Thirteen_Level500", 13, 500, 13},
                      EntryCase{"One_Level7", 1, 7, 1}, EntryCase{"Twenty_Level0", 20, 0, 1},
                      EntryCase{"Twenty_LevelMinus5", 20, -5, 1}, EntryCase{"Ten_LevelMinusHuge", 10, -2147483648LL, 1}),
    [](const auto& info) { return info.param.name; });

// With no entry there is no index that could be returned, not even for level 1, so the function
// throws.
TEST(EntryRuleErrors, AListWithNoEntryHasNoPosition) {
  EXPECT_THROW(Tavik::LevelIndexFor(1, 0), Tavik::LevelListError);
}

// A row with an error leaves entries empty, and they are not looked at.
struct CsvCase {
  std::string name;
  std::string text;
  std::vector<std::string> entries;
  std::string error;  // non-empty: the load fails with a message containing it
};

class CsvRules : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvRules, ReadsTheLevelColumn) {
  const CsvCase& c = GetParam();
  // The try block is there to read the message; EXPECT_THROW would check only the type.
  if (!c.error.empty()) {
    try {
      Tavik::ReadLevelColumn(Tavik::ParseCsv(c.text, "LevelsList"), "LevelsList");
      ADD_FAILURE() << "no error";
    } catch (const Tavik::LevelListError& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr(c.error));
    }
    return;
  }
  EXPECT_THAT(Tavik::ReadLevelColumn(Tavik::ParseCsv(c.text)), ElementsAreArray(c.entries));
}

// A wholly blank line gives an empty entry, so the levels after it keep their numbers: in "A,
// blank, C", C is still level 3. A line that has some fields but stops before the Level column is
// an error: "2" under "Id,Level" is the third line, counting the header.
INSTANTIATE_TEST_SUITE_P(
    Table, CsvRules,
    ::testing::Values(
        CsvCase{"Plain", "Level\nA\nB", {"A", "B"}, ""},
        CsvCase{"FinalLineFeedAddsNothing", "Level\nA\nB\n", {"A", "B"}, ""},
        CsvCase{"CarriageReturnsDropped", "Level\r\nA\r\nB\r\n", {"A", "B"}, ""},
        CsvCase{"SecondColumn", "Id,Level,Note\n1,A,x\n2,B,y\n", {"A", "B"}, ""},
        CsvCase{"QuotedCommaAndLineFeed", "Level,Note\n\"A,1\",x\n\"B\nC\",y\n", {"A,1", "B\nC"}, ""},
        CsvCase{"DoubledQuote", "Level\n\"say \"\"hi\"\"\"\n", {"say \"hi\""}, ""},
        CsvCase{"QuoteInsideAField", "Level\nab\"c,d\"e\n", {"abc,de"}, ""},
        CsvCase{"EmptyHeaderFieldsIgnored", ",Level,\nx,A,y\n", {"A"}, ""},
        CsvCase{"BlankLineKeepsItsSlot", "Level\nA\n\nC\n", {"A", "", "C"}, ""},
        CsvCase{"BlankLineKeepsItsSlotInLaterColumn", "Id,Level\n1,A\n\n3,C\n", {"A", "", "C"}, ""},
        CsvCase{"HeaderOnly", "Level\n", {}, ""},
        CsvCase{"ShortRecord", "Id,Level\n1,A\n2\n", {}, "line 3"},
        CsvCase{"NoLevelColumn", "Name\nA\n", {}, "no \"Level\" column"},
        CsvCase{"DuplicateColumn", "Level,Level\nA,B\n", {}, "named twice"},
        CsvCase{"UnclosedQuote", "Level\n\"A\n", {}, "not closed"},
        CsvCase{"EmptyText", "", {}, "empty text"}),
    [](const auto& info) { return info.param.name; });

// A content folder with a level list and level templates.
class Levels : public startup_test::StartupWorld {
 protected:
  // The id decides where a template's file lies, and the root name is what stands inside it, so a
  // test can make the two differ. The content object is built after the files are written.
  void Pack(const std::string& list, const std::vector<std::pair<std::string, std::string>>& templates = {}) {
    contentDir = root / "content";
    WriteFile(contentDir / "Levels" / "LevelsList.csv", list);
    for (const auto& [id, rootName] : templates)
      WriteFile(contentDir / (id + ".json"),
                R"({"kind": "template", "root": {"name": ")" + rootName +
                    R"(", "components": [{"type": "Level", "capture": "Preview/)" + rootName + R"("}]}})");
    content = std::make_unique<engine::Content>(contentDir, registry);
  }
  // Declared before content, which refers to it, so that it is destroyed after it.
  engine::Registry registry;
  fs::path contentDir;
  std::unique_ptr<engine::Content> content;
};

struct BonusCase {
  std::string name;
  std::string rootName;
  bool bonus;
};

class BonusNames : public Levels, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(BonusNames, ByTheTemplateRootName) {
  // The spaces around "Lv" are part of the entry, so the template is found only if the entry is
  // trimmed. The file name is the same in every row; only the root name changes.
  Pack("Level\n  Lv  \n", {{"Levels/Lv", GetParam().rootName}});
  auto* assets = AssetManager::Instance();
  // The order counts: no level has been loaded yet, so there is no capture to give. IsBonusLevel
  // below loads the level and keeps it, and after that GetCapture succeeds.
  EXPECT_THROW(assets->GetCapture(), std::logic_error);
  EXPECT_EQ(assets->IsBonusLevel(), GetParam().bonus);
  ASSERT_TRUE(assets->keptLevel().has_value());
  EXPECT_EQ(assets->keptLevel()->id, "Levels/Lv");  // the entry was trimmed
  EXPECT_EQ(assets->GetCapture().id, "Preview/" + GetParam().rootName);
}

// "bonus" and "Bonus" are recognized anywhere in the name, "BONUS" is not, so the comparison is
// neither fully exact nor blind to case.
INSTANTIATE_TEST_SUITE_P(Table, BonusNames,
                         ::testing::Values(BonusCase{"Lower", "Level_bonus_3", true}, BonusCase{"Capital", "BonusLevel", true},
                                           BonusCase{"AllCapitals", "LEVEL_BONUS", false}, BonusCase{"Plain", "Level_12", false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Levels, EntriesNamingNoTemplateGiveNothingAndAnEmptyOneSaysSo) {
  // Three entries: level 1 has a template, level 2 is the blank line, and level 3 names a template
  // that was not written.
  Pack("Level\nLv1\n\nMissing\n", {{"Levels/Lv1", "Level_1"}});
  auto* assets = AssetManager::Instance();
  level = 1;
  ASSERT_TRUE(assets->GetLevel().has_value());
  // Starts after level 1 has loaded, so only the messages of the two failing levels are collected.
  engine::LogCapture capture;
  level = 2;
  EXPECT_FALSE(assets->GetLevel().has_value());
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "entry 2 is empty"));
  level = 3;
  EXPECT_FALSE(assets->GetLevel().has_value());
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "Load Level: Missing"));
  // Level 1 was loaded earlier, but it must not answer for level 3: after a failed load there is
  // no kept level, so the bonus question gives false and the capture throws.
  EXPECT_FALSE(assets->IsBonusLevel());
  EXPECT_THROW(assets->GetCapture(), std::logic_error);
}

// A list without the right column and a list that is not there raise the same error type, so a
// caller has one thing to catch.
TEST_F(Levels, AMissingOrBrokenListFailsTheLoad) {
  Pack("Name\nA\n");
  EXPECT_THROW(AssetManager::LevelList(), Tavik::LevelListError);
  EXPECT_THROW(AssetManager::LoadCsv("NoSuchList"), Tavik::LevelListError);
}

TEST_F(Levels, ContentCheckRejectsBlankLines) {
  Pack("Level\nA\n\n   \nB\n");
  engine::ContentStatus status;
  Tavik::ValidateLevelList(*content, "Levels/LevelsList", status);
  ASSERT_EQ(status.errors.size(), 2u);
  EXPECT_THAT(status.Summary(), ::testing::HasSubstr("blank line"));
  EXPECT_THAT(status.Summary(), ::testing::HasSubstr("line 4"));
}

// Runs on the content folder of the game itself and not on a test folder, so a bad edit to the
// packaged list fails here, with the errors printed.
TEST(PackagedLevelList, PassesTheContentCheck) {
  engine::Registry registry;
  engine::Content content(GAME_CONTENT_DIR, registry);
  engine::ContentStatus status;
  Tavik::ValidateLevelList(content, "Levels/LevelsList", status);
  EXPECT_TRUE(status.ok()) << status.Summary();
}

// boss, old and fresh are positions in the list of three avatars that the test sets.
struct AvatarCase {
  std::string name;
  int level;
  int boss, old, fresh;
};

class BossAvatars : public startup_test::StartupWorld, public ::testing::WithParamInterface<AvatarCase> {};

TEST_P(BossAvatars, PicksByChapter) {
  auto* assets = AssetManager::Instance();
  assets->bossAvatars = {{"Icon/boss0"}, {"Icon/boss1"}, {"Icon/boss2"}};
  level = GetParam().level;
  EXPECT_EQ(assets->GetBossAvatar()->id, "Icon/boss" + std::to_string(GetParam().boss));
  EXPECT_EQ(assets->GetOldBoss()->id, "Icon/boss" + std::to_string(GetParam().old));
  EXPECT_EQ(assets->GetNewBossAvatar()->id, "Icon/boss" + std::to_string(GetParam().fresh));
  // The first chapter covers the levels below 6, including zero and negative numbers.
  EXPECT_EQ(AssetManager::FirstChapter(), GetParam().level < 6);
}

// Chapters change at levels 6, 13 and 20, seven levels apart, and the avatar is the chapter modulo
// 3: level 20 opens chapter 3, which wraps to avatar 0 with avatar 2 as the old one. In the first
// chapter the old boss is the current one and the new boss is the next, so level 5 gives 0, 0 and
// 1. From level 6 on the new boss equals the current one.
INSTANTIATE_TEST_SUITE_P(Table, BossAvatars,
                         ::testing::Values(AvatarCase{"Level5", 5, 0, 0, 1}, AvatarCase{"Level6", 6, 1, 0, 1},
                                           AvatarCase{"Level12", 12, 1, 0, 1}, AvatarCase{"Level13", 13, 2, 1, 2},
                                           AvatarCase{"Level20", 20, 0, 2, 0}, AvatarCase{"Level0", 0, 0, 0, 1},
                                           AvatarCase{"LevelMinus20", -20, 0, 0, 1}),
                         [](const auto& info) { return info.param.name; });

// With an empty avatar list the modulo has nothing to divide by, so each getter has to stop early.
// Each call warns anew, hence three warnings.
TEST_F(Levels, NoAvatarsWarnAndGiveNothing) {
  engine::LogCapture capture;
  auto* assets = AssetManager::Instance();
  EXPECT_FALSE(assets->GetBossAvatar().has_value());
  EXPECT_FALSE(assets->GetOldBoss().has_value());
  EXPECT_FALSE(assets->GetNewBossAvatar().has_value());
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 3u);
  EXPECT_TRUE(capture.Contains("RUN GAME FROM  GAMEMANAGER FOR GET BOSS AVATARS"));
}

// The index is signed, so -1 arrives as a negative number and must be refused like the position
// past the end. Contains compares exactly, with upper and lower case kept apart.
TEST(StringListLookup, IndexerRefusesPositionsOutside) {
  engine::World world;
  auto& list = world.CreateObject("Names")->AddComponent<Tavik::StringList>();
  list.strings = {"a", "b"};
  EXPECT_EQ(list[1], "b");
  EXPECT_THROW(list[2], std::out_of_range);
  EXPECT_THROW(list[-1], std::out_of_range);
  EXPECT_TRUE(list.Contains("a"));
  EXPECT_FALSE(list.Contains("A"));
}

}  // namespace
