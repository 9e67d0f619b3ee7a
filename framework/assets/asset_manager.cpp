/*
 * Turns the profile's level into a level template, its capture picture and the boss pictures that
 * go with it. The level picks an entry of the level list, the entry is resolved to a resource id,
 * and the template's JSON supplies the root name and the capture. The list is static and shared by
 * every reader, while the kept template belongs to the instance. IsBonusLevel must run before
 * GetCapture, as it alone fills that template.
 */
#include "framework/assets/asset_manager.h"

#include <stdexcept>

#include "framework/config/config.h"
#include "framework/config/profile_hooks.h"
#include "platform/core/log.h"
#include "platform/data/content.h"

namespace Tavik {

namespace {

// Throws rather than returning null, so callers can use the reference directly and a missing
// content set surfaces as a level list failure.
engine::Content& CurrentContent() {
  engine::Content* content = engine::Content::Current();
  if (content == nullptr) throw LevelListError("no content is loaded to read the level list from");
  return *content;
}

// The id of a resource named `name`, or "Levels/" + name; empty when neither exists.
std::string ResolveId(const engine::Content& content, const std::string& name) {
  if (name.empty()) return {};
  // An exact id wins over a resource of the same name in the folder.
  if (content.Find(name)) return name;
  const std::string inFolder = std::string(AssetManager::kLevelListFolder) + name;
  if (content.Find(inFolder)) return inFolder;
  return {};
}

}  // namespace

// Chapter 0 holds the levels below 6 and later chapters hold seven each: 6 to 12 give 1, 13 gives
// 2.
int ChapterOf(int level) { return level < 6 ? 0 : (level - 6) / 7 + 1; }

const std::vector<engine::ResourceRef>& AssetManager::BossAvatars() const {
  if (ExperimentManager::LevelsEnemy) {
    try {
      // The index counts from zero, so this covers the first 40 entries. It is a place in the
      // list, not the level number, so a high level that wraps back into those entries gets the
      // new pictures too. If the list cannot be loaded, the error is logged and the old set is
      // used.
      if (GetLevelIndex(LevelList()) <= 39) return bossAvatarsNew;
    } catch (const LevelListError& e) {
      engine::Log::Error(std::string("AssetManager: ") + e.what());
    }
  }
  return bossAvatars;
}

const std::vector<std::string>& AssetManager::LevelList() {
  // If loading throws, nothing is stored and the next call tries again.
  if (!levelList_) ReloadLevelList();
  return *levelList_;
}

void AssetManager::ReloadLevelList() {
  LeveListType name = LeveListType::Levels;
  if (Config* config = Config::Instance()) name = config->ExperiementManager().LevelListName;
  // LoadCsv finishes before the assignment, so a failed reload leaves the earlier list in place.
  levelList_ = LoadCsv(std::string(ToString(name)) + "List");
}

// Destroys the list, so a reference obtained from LevelList must not be used afterwards.
void AssetManager::ForgetLevelList() { levelList_.reset(); }

std::vector<std::string> AssetManager::LoadCsv(const std::string& csvFile) {
  engine::Content& content = CurrentContent();
  const std::string id = ResolveId(content, csvFile);
  if (id.empty()) throw LevelListError("level list '" + csvFile + "' is not among the packaged resources");
  std::string text, why;
  if (!content.LoadText(id, text, &why)) throw LevelListError("level list '" + id + "' cannot be read: " + why);
  return ReadLevelColumn(ParseCsv(text, id), id);
}

int AssetManager::GetLevelIndex(const std::vector<std::string>& levels) {
  return static_cast<int>(LevelIndexFor(ProfileLevel(), levels.size()));
}

std::optional<LevelTemplateRef> AssetManager::GetLevel() {
  const auto& list = LevelList();
  const int index = GetLevelIndex(list);
  // The index is within the list, because GetLevelIndex throws when the list is empty.
  const std::string name = TrimEntry(list[static_cast<std::size_t>(index)]);
  engine::Log::Info("Load Level: " + name);
  if (name.empty()) {
    engine::Log::Error("AssetManager: level list entry " + std::to_string(index + 1) +
                       " is empty: it names no level template");
    return std::nullopt;
  }
  engine::Content& content = CurrentContent();
  const std::string id = ResolveId(content, name);
  if (id.empty()) return std::nullopt;
  // The entry's text stands in as the name until the template yields its root's name. The parse
  // does not throw: malformed JSON gives a value that is not an object, and the text stays.
  LevelTemplateRef ref{id, name};
  std::string text;
  if (content.LoadText(id, text)) {
    const auto j = engine::Json::parse(text, nullptr, false);
    if (j.is_object() && j.contains("root") && j["root"].is_object() && j["root"].contains("name") &&
        j["root"]["name"].is_string())
      ref.name = j["root"]["name"].get<std::string>();
  }
  return ref;
}

bool AssetManager::IsBonusLevel() {
  // Replaces the kept template on every call, also with nothing when no level is found, after
  // which GetCapture throws again. The search below accepts just the two spellings, so "BONUS"
  // does not count.
  level_ = GetLevel();
  if (!level_) return false;
  return level_->name.find("bonus") != std::string::npos || level_->name.find("Bonus") != std::string::npos;
}

engine::ResourceRef AssetManager::GetCapture() const {
  if (!level_) throw std::logic_error("AssetManager: GetCapture before a level template was kept by IsBonusLevel");
  engine::Content* content = engine::Content::Current();
  std::string text;
  if (content == nullptr || !content->LoadText(level_->id, text)) return {};
  const auto j = engine::Json::parse(text, nullptr, false);
  if (!j.is_object() || !j.contains("root") || !j["root"].is_object()) return {};
  const auto& root = j["root"];
  if (!root.contains("components") || !root["components"].is_array()) return {};
  for (const auto& c : root["components"]) {
    // The first Level component with a text capture wins; one without it is passed over.
    if (c.is_object() && c.value("type", "") == "Level" && c.contains("capture") && c["capture"].is_string())
      return engine::ResourceRef{c["capture"].get<std::string>()};
  }
  return {};
}

bool AssetManager::FirstChapter() { return ProfileLevel() < 6; }

std::optional<engine::ResourceRef> AssetManager::AvatarAt(long long index) const {
  const auto& avatars = BossAvatars();
  if (avatars.empty()) {
    engine::Log::Warning(kNoAvatarsWarning);
    return std::nullopt;
  }
  const long long k = static_cast<long long>(avatars.size());
  // The second modulo brings negative indices into range: with 5 avatars, -1 gives -1, then 4,
  // then 4.
  return avatars[static_cast<std::size_t>(((index % k) + k) % k)];
}

std::optional<engine::ResourceRef> AssetManager::GetBossAvatar() const { return AvatarAt(ChapterOf(ProfileLevel())); }

std::optional<engine::ResourceRef> AssetManager::GetOldBoss() const {
  const long long level = ProfileLevel();
  // One less than ChapterOf from level 6 on: level 13 is in chapter 2 and gives avatar 1.
  return AvatarAt(level >= 6 ? (level - 6) / 7 : 0);
}

std::optional<engine::ResourceRef> AssetManager::GetNewBossAvatar() const {
  const long long level = ProfileLevel();
  // Agrees with ChapterOf from level 6 on. Below that it differs, as the division truncates toward
  // zero: level 5 gives -1 / 7 + 1 = 1, where ChapterOf gives 0.
  return AvatarAt((level - 6) / 7 + 1);
}

void AssetManager::TestGetLevel() {
  // Changes the profile's level and does not restore it.
  SetProfileLevel(testLevel);
  engine::Log::Info(std::to_string(GetLevelIndex(LevelList())));
}

}  // namespace Tavik
