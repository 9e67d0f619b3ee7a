#pragma once
// What the start-up area reads from, and calls in, the player profile: the profile's level, its
// per-name event counters and the skill-popup counts. By default they go to
// Tavik::Profile::Instance() (framework/profile/profile.h); a test may put hooks in between.
//
// Usage (tests):
//   Tavik::GetStartupProfileHooks().level = [] { return Tavik::Profile::Instance()->Level(); };
//   Tavik::GetStartupProfileHooks().increaseEventCount = [](const std::string& key) { ... };
//   Tavik::ResetStartupProfileHooks();   // engine::ResetProcessState runs it too
//
// An empty hook asks the profile; with no profile (no world, or the application quitting) a
// small in-memory stand-in answers (level 1, counters from 1 that are not saved).
#include <functional>
#include <string>

namespace Tavik {

struct StartupProfileHooks {
  std::function<int()> level;                                  // Profile.Level
  std::function<void(int)> setLevel;                           // Profile.Level = value
  std::function<int(const std::string& key)> increaseEventCount;  // Profile.IncreaseEventCount: the new count
  std::function<int()> skillPopUpShow;                         // Profile.SkillPopUpShow (fallback 0)
  std::function<int()> skillPopUpGetGems;                      // Profile.SkillPopUpGetGems (fallback 0)
};

StartupProfileHooks& GetStartupProfileHooks();
void ResetStartupProfileHooks();

// Through the hooks (or the in-memory stand-in).
int ProfileLevel();
void SetProfileLevel(int level);
int IncreaseProfileEventCount(const std::string& key);
int ProfileSkillPopUpShow();
int ProfileSkillPopUpGetGems();

}  // namespace Tavik
