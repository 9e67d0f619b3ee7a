// The stand-ins' event logs over a long session: a bounded window in memory, and files rotated
// at their size limit, so neither grows with the length of the session.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdk/sdk_runtime.h"
#include "platform/sdk/sdk_settings.h"

namespace {

namespace fs = std::filesystem;
using engine::sdk::JsonLinesLog;

class JsonLinesLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "jsonl-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    engine::sdk::ResetSettings();
    engine::sdk::Settings().eventFolder = dir_;
  }
  void TearDown() override {
    engine::sdk::ResetSettings();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(JsonLinesLogTest, MemoryKeepsTheLatestWindowAndTheFilesRotateAtTheirLimit) {
  JsonLinesLog log("events.jsonl");
  const std::string padding(200, 'x');  // about 230 bytes a line: a few rotations
  const std::size_t count = 4 * JsonLinesLog::kMaxFileBytes / 230;
  for (std::size_t i = 0; i < count; ++i) log.Append({{"event", "level_" + std::to_string(i)}, {"pad", padding}});

  const auto records = log.records();
  ASSERT_EQ(records.size(), JsonLinesLog::kMemoryWindow);
  EXPECT_EQ(log.appended(), count);
  EXPECT_EQ(records.back()["seq"].get<std::size_t>(), count - 1);
  EXPECT_EQ(records.front()["seq"].get<std::size_t>(), count - JsonLinesLog::kMemoryWindow);

  const fs::path current = dir_ / "events.jsonl";
  const fs::path older = dir_ / "events.jsonl.1";
  ASSERT_TRUE(fs::exists(current));
  ASSERT_TRUE(fs::exists(older));
  EXPECT_LE(fs::file_size(current), JsonLinesLog::kMaxFileBytes);
  EXPECT_LE(fs::file_size(older), JsonLinesLog::kMaxFileBytes);
  // The newest line is the last of the current file; nothing else lies in the folder.
  std::ifstream in(current);
  std::string line, last;
  while (std::getline(in, line)) last = line;
  EXPECT_NE(last.find("\"level_" + std::to_string(count - 1) + "\""), std::string::npos);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(JsonLinesLogTest, AFileLeftByAnEarlierRunCountsTowardTheLimit) {
  {
    std::ofstream big(dir_ / "events.jsonl", std::ios::binary);
    big << std::string(JsonLinesLog::kMaxFileBytes - 10, 'a') << '\n';
  }
  JsonLinesLog log("events.jsonl");
  log.Append({{"event", "first"}});
  EXPECT_TRUE(fs::exists(dir_ / "events.jsonl.1")) << "the old file is rotated before it passes the limit";
  EXPECT_LT(fs::file_size(dir_ / "events.jsonl"), 100u);
}

}  // namespace
