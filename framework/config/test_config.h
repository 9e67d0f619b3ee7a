#pragma once
// TestConfig: the level a developer asks to play. TestLevelName reads the stored string "PlayFromEditorLevel"
// (empty when absent or of another kind) and its setter writes it (no flush).
#include <string>

namespace Tavik {

struct TestConfig {
  static constexpr const char* LevelPath = "LevelGasBomb";
  static constexpr const char* LevelListPath = "LevelGasBombList";
  static constexpr const char* PLAY_FROM_EDITOR_LEVEL = "PlayFromEditorLevel";
  static std::string TestLevelName();
  static void SetTestLevelName(const std::string& name);
};

}  // namespace Tavik
