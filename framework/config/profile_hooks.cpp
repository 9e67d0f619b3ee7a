/*
 * Answers each profile request from the first source present: an installed hook, then the Profile
 * singleton, then a fallback held in memory. The choice is made anew on each call, so a level set
 * while no profile exists stays in the fallback and is not copied to a profile that appears later.
 */
#include "framework/config/profile_hooks.h"

#include <map>

#include "framework/profile/profile.h"
#include "platform/core/process_reset.h"

namespace Tavik {

namespace {
struct Fallback {
  int level = 1;
  std::map<std::string, int> counts;
};
Fallback& Local() {
  static Fallback f;
  return f;
}
}  // namespace

StartupProfileHooks& GetStartupProfileHooks() {
  static StartupProfileHooks hooks;
  return hooks;
}

void ResetStartupProfileHooks() {
  // Assigns into the existing object, so references already handed out by GetStartupProfileHooks
  // stay valid and now see empty hooks.
  GetStartupProfileHooks() = StartupProfileHooks{};
  Local() = Fallback{};
}
namespace {
const engine::ProcessReset resetHooks{&ResetStartupProfileHooks};
}  // namespace

int ProfileLevel() {
  auto& h = GetStartupProfileHooks();
  if (h.level) return h.level();
  if (Profile* p = Profile::Instance()) return p->Level();
  return Local().level;
}

void SetProfileLevel(int level) {
  auto& h = GetStartupProfileHooks();
  // Each hook is tested by itself: with only setLevel installed, ProfileLevel still reads from the
  // profile or the fallback.
  if (h.setLevel) h.setLevel(level);
  else if (Profile* p = Profile::Instance()) p->SetLevel(level);
  else Local().level = level;
}

int IncreaseProfileEventCount(const std::string& key) {
  auto& h = GetStartupProfileHooks();
  if (h.increaseEventCount) return h.increaseEventCount(key);
  if (Profile* p = Profile::Instance()) return p->IncreaseEventCount(key);
  // A missing key is inserted as 0 before the increment, so the first call for a name returns 1
  // and the second 2.
  return ++Local().counts[key];
}

int ProfileSkillPopUpShow() {
  auto& h = GetStartupProfileHooks();
  if (h.skillPopUpShow) return h.skillPopUpShow();
  if (Profile* p = Profile::Instance()) return p->SkillPopUpShow();
  return 0;
}

int ProfileSkillPopUpGetGems() {
  auto& h = GetStartupProfileHooks();
  if (h.skillPopUpGetGems) return h.skillPopUpGetGems();
  if (Profile* p = Profile::Instance()) return p->SkillPopUpGetGems();
  return 0;
}

}  // namespace Tavik
