/*
 * Goes to the key-value store on each call and caches nothing, so a newly set name is seen by the
 * next read.
 */
#include "framework/config/test_config.h"

#include "platform/storage/key_value_store.h"

namespace Tavik {

std::string TestConfig::TestLevelName() {
  return engine::KeyValueStore::Shared().GetString(PLAY_FROM_EDITOR_LEVEL, "");
}

void TestConfig::SetTestLevelName(const std::string& name) {
  engine::KeyValueStore::Shared().SetString(PLAY_FROM_EDITOR_LEVEL, name);
}

}  // namespace Tavik
