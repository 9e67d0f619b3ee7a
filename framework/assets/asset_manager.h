#pragma once
// AssetManager: the content references the level and the profile need, and the level list.
//
// Usage:
//   auto* assets = Tavik::AssetManager::Instance();     // the boot scene's component
//   engine::ResourceRef grass = assets->GrassRenderer();
//   const auto& levels = Tavik::AssetManager::LevelList();          // loaded on first use
//   std::optional<Tavik::LevelTemplateRef> level = assets->GetLevel();
//   std::optional<engine::ResourceRef> avatar = assets->GetBossAvatar();
//
// Fields set in content (the boot scene): grassRenderer, walkable, quad, side (resource ids of
// templates and a mesh), skins (the skin definitions, in locked-skin order), bossAvatars,
// bossAvatarsNew (pictures, one per chapter), testLevel (34).
//
// Level list (level_list.h for the text rules and the entry rule): the resource named
// LevelListName + "List" ("LevelsList"). LoadCsv(name) looks the name up as a resource id, and
// when no resource has that id, as "Levels/" + name (the packaged list is content/Levels/
// LevelsList.csv). A missing resource or a malformed list throws LevelListError: the level start
// that asked for it fails. LevelList() loads once and keeps the list for every reader until
// ReloadLevelList().
// GetLevel(): the entry for the profile's level, trimmed, logged as "Load Level: <name>", looked
// up as a level template (the name as an id, else "Levels/" + name). An empty entry logs an
// error naming its line position and gives nothing; an entry naming no resource gives nothing.
// IsBonusLevel(): GetLevel, keeps it, true when the template's root object name contains "bonus"
// or "Bonus". GetCapture(): the "capture" field of the kept template's Level component (empty when
// it has none); throws std::logic_error before any IsBonusLevel kept a template.
// Boss avatars: GetBossAvatar (the current chapter's), GetOldBoss (the previous chapter's, avatar
// 0 below level 6), GetNewBossAvatar ((L - 6) / 7 + 1, truncating); indices wrap with a
// non-negative modulo of the avatar count; an empty list logs the warning
// "RUN GAME FROM  GAMEMANAGER FOR GET BOSS AVATARS" and gives nothing.
// The profile's level is read through framework/config/profile_hooks.h. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "framework/assets/level_list.h"
#include "framework/core/singleton.h"
#include "platform/core/process_reset.h"
#include "platform/data/fields.h"

namespace Tavik {

struct LevelTemplateRef {
  std::string id;    // resource id of the template
  std::string name;  // its root object's name
};

class AssetManager : public Singleton<AssetManager> {
 public:
  static constexpr const char* kLevelListFolder = "Levels/";
  static constexpr const char* kNoAvatarsWarning = "RUN GAME FROM  GAMEMANAGER FOR GET BOSS AVATARS";

  engine::ResourceRef grassRenderer;
  engine::ResourceRef walkable;
  engine::ResourceRef quad;
  engine::ResourceRef side;
  std::vector<engine::ResourceRef> skins;
  std::vector<engine::ResourceRef> bossAvatars;
  std::vector<engine::ResourceRef> bossAvatarsNew;
  int testLevel = 34;

  template <class V>
  void Describe(V& v) {
    v("grassRenderer", grassRenderer);
    v("walkable", walkable);
    v("quad", quad);
    v("side", side);
    v("skins", skins);
    v("bossAvatars", bossAvatars);
    v("bossAvatarsNew", bossAvatarsNew);
    v("testLevel", testLevel);
  }

  const engine::ResourceRef& GrassRenderer() const { return grassRenderer; }
  const engine::ResourceRef& Walkable() const { return walkable; }
  const engine::ResourceRef& Quad() const { return quad; }
  const engine::ResourceRef& Side() const { return side; }
  const std::vector<engine::ResourceRef>& Skins() const { return skins; }
  const std::vector<engine::ResourceRef>& BossAvatars() const;

  // --- Level list ---
  static const std::vector<std::string>& LevelList();
  static void ReloadLevelList();
  static std::vector<std::string> LoadCsv(const std::string& csvFile);
  // Forgets the loaded list (tests).
  static void ForgetLevelList();
  static int GetLevelIndex(const std::vector<std::string>& levels);

  std::optional<LevelTemplateRef> GetLevel();
  bool IsBonusLevel();
  engine::ResourceRef GetCapture() const;
  const std::optional<LevelTemplateRef>& keptLevel() const { return level_; }

  static bool FirstChapter();
  std::optional<engine::ResourceRef> GetBossAvatar() const;
  std::optional<engine::ResourceRef> GetOldBoss() const;
  std::optional<engine::ResourceRef> GetNewBossAvatar() const;

  void TestGetLevel();

 private:
  std::optional<engine::ResourceRef> AvatarAt(long long index) const;
  static inline std::optional<std::vector<std::string>> levelList_;
  static inline const engine::ProcessReset resetLevelList_{[] { levelList_.reset(); }};
  std::optional<LevelTemplateRef> level_;
};

// Chapter number of a level: 0 below level 6, then (L - 6) / 7 + 1.
int ChapterOf(int level);

}  // namespace Tavik
