/*
 * Keeps the player's experiment group within the current variant list and stored on the device.
 * The constructor draws and logs it; NextTestIndex steps it, saves it and reloads the level list.
 */
#include "framework/config/experiment_manager.h"

#include <stdexcept>

#include "framework/assets/asset_manager.h"
#include "framework/services/analytics.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/storage/key_value_store.h"

namespace Tavik {

const char* ToString(LeveListType type) {
  switch (type) {
    case LeveListType::Levels: return "Levels";
  }
  return "Levels";
}

ExperimentManager::ExperimentManager()
    : androidAbTests_{AB::Origin}, iosAbTests_{AB::Origin} {
  // TestCount reads the variant lists, so the initialisers above must have filled them before the
  // draw.
  testIndex_ = DrawGroup(TestCount());
  ABTest();
  LevelListName = LeveListType::Levels;
}

int ExperimentManager::DrawGroup(int range) {
  auto& store = engine::KeyValueStore::Shared();
  int group = store.GetInt(EXPERIMENT_NAME, -1);
  // Catches an absent entry (-1) and a group beyond the present list: with one variant, a stored 2
  // is redrawn as 0.
  if (group < 0 || group >= range) {
    group = engine::Random::Shared().Range(0, range);
    store.SetInt(EXPERIMENT_NAME, group);
  }
  if (Analytics* analytics = Analytics::Instance())
    analytics->LogEvent(std::string(EXPERIMENT_NAME) + "_" + std::to_string(group));
  return group;
}

AB ExperimentManager::ABTest() const {
  const auto& list = Variants();
  if (testIndex_ < 0 || testIndex_ >= static_cast<int>(list.size()))
    throw std::out_of_range("ExperimentManager: group " + std::to_string(testIndex_) + " outside the " +
                            std::to_string(list.size()) + " variant(s)");
  return list[static_cast<std::size_t>(testIndex_)];
}

void ExperimentManager::SetupLevelList() {
  // Called for its range check alone; the result is dropped.
  ABTest();
  LevelListName = LeveListType::Levels;
}

void ExperimentManager::NextTestIndex() {
  // Wraps to the first group after the last; with one variant, (0 + 1) % 1 stays 0.
  testIndex_ = (testIndex_ + 1) % TestCount();
  auto& store = engine::KeyValueStore::Shared();
  store.SetInt(EXPERIMENT_NAME, testIndex_);
  store.Flush();
  SetupLevelList();
  // The new group is already stored, so a failed reload is logged and does not undo the switch.
  try {
    AssetManager::ReloadLevelList();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("ExperimentManager: level list not reloaded: ") + e.what());
  }
}

}  // namespace Tavik
