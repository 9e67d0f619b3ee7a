/*
 * Applies the pre-level bonuses to the running level and keeps the catalogue they are looked up
 * in. RunRewardSkill asks Find for an asset, Find scans All, and All refills the shared list
 * through Reload when the current content is not the one read last. The chosen asset's Excute then
 * reaches the squad through the Gameplay and BabyGroup singletons, so it must run while the
 * level's squad exists.
 */
#include "squad/skills/reward_skill.h"

#include <nlohmann/json.hpp>

#include "framework/screens/scene_manager.h"
#include "level/control/gameplay.h"
#include "level/field/level.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "squad/group/baby_group.h"
#include "squad/runes/rune_kinds.h"
#include "squad/units/baby.h"
#include "squad/weapons/weapon_controller.h"

namespace Tavik {

namespace {

// A non-null result also proves that BabyGroup::Instance() exists, which MiniImposterRewardSkill
// relies on when it uses the group unchecked.
Baby* LeaderFor(const char* skill) {
  BabyGroup* group = BabyGroup::Instance();
  Baby* leader = group ? group->LeaderBaby() : nullptr;
  if (!leader) engine::Log::Warning(std::string(skill) + ": no squad leader; the skill does nothing");
  return leader;
}

// Loads as the concrete kind but returns the base pointer, so every branch of the chain in Reload
// can assign to the same variable.
template <class T>
std::shared_ptr<const RewardSkill> Load(engine::Content& content, const std::string& id, engine::ContentStatus& status) {
  return content.LoadData<T>(id, &status);
}

}  // namespace

void RewardSkill::TestExcute() const {
  Excute();
  if (SceneManager* sm = SceneManager::Instance()) sm->ClosePopup();
}

void BonusBabyRewardSkill::Excute() const {
  if (bonusNumber <= 0) return;
  Baby* leader = LeaderFor("BonusBabyRewardSkill");
  if (!leader) return;
  const glm::vec3 at = leader->transform().position();
  const glm::vec3 left(-1, 0, 0), right(1, 0, 0), back(0, 0, -1);
  // Offsets follow the world axes, not the leader's facing. With the leader at (4, 0, 10) and
  // three units they land at (3.8, 0, 9.8), (4.2, 0, 9.8) and (4, 0, 9.6), the last because back
  // counts twice. With one unit, or more than three, side stays zero and each lands at (4, 0,
  // 9.8).
  for (int i = 0; i < bonusNumber; ++i) {
    glm::vec3 side(0.0f);
    if (bonusNumber == 3) side = i == 0 ? left : i == 1 ? right : back;
    if (bonusNumber == 2) side = i == 0 ? left : right;
    SpawnSquadUnit(at + 0.2f * side + 0.2f * back);
  }
}

// Draws anew on each call, so a caller that both shows and pays the amount must keep one result.
int BonusGemRewardSkill::GetBonusGem() const {
  if (bonusGems.empty()) {
    engine::Log::Warning("BonusGemRewardSkill " + DisplayName + ": no gem amounts; 0 gems");
    return 0;
  }
  return bonusGems[static_cast<std::size_t>(engine::Random::Shared().Range(0, static_cast<int>(bonusGems.size())))];
}

void BonusSpeedRewardSkill::Excute() const {
  Gameplay* gameplay = Gameplay::Instance();
  if (Level* level = gameplay ? gameplay->Level() : nullptr)
    for (Baby* b : level->BlueBabies())
      if (b) b->BonusSpeed(bonusSpeed, SpeedupRune::SpeedUpType::None);
  // Done even when there is no level, since the group's values serve units that join later.
  if (BabyGroup* group = BabyGroup::Instance()) {
    group->RewardSpeedUp = true;
    group->BonusSpeedRate = bonusSpeed;
  }
}

void KeyMasterRewardSkill::Excute() const {
  if (Baby* leader = LeaderFor("KeyMasterRewardSkill")) leader->StartWithKeyMaster();
}

void MiniImposterRewardSkill::Excute() const {
  if (!LeaderFor("MiniImposterRewardSkill")) return;
  BabyGroup::Instance()->ActiveMiniImposter();
}

void RangedWeaponRewardSkill::Excute() const {
  Baby* leader = LeaderFor("RangedWeaponRewardSkill");
  if (!leader || !leader->GetWeaponController()) return;
  leader->GetWeaponController()->SetWeapon(weaponName, leader);
}

void RewardSkills::Register(engine::Registry& r) {
  r.AddDataAsset<BonusBabyRewardSkill>("BonusBabyRewardSkill");
  r.AddDataAsset<BonusGemRewardSkill>("BonusGemRewardSkill");
  r.AddDataAsset<BonusSpeedRewardSkill>("BonusSpeedRewardSkill");
  r.AddDataAsset<KeyMasterRewardSkill>("KeyMasterRewardSkill");
  r.AddDataAsset<MiniImposterRewardSkill>("MiniImposterRewardSkill");
  r.AddDataAsset<RangedWeaponRewardSkill>("RangedWeaponRewardSkill");
}

// Drops the list's hold on the old assets, so a pointer obtained from Find must not be kept across
// this call. Without content loadedFrom_ stays null, and All tries again on its next call.
void RewardSkills::Reload() {
  all_.clear();
  engine::Content* content = engine::Content::Current();
  loadedFrom_ = content;
  if (!content) return;
  for (const std::string& id : content->List(kFolder)) {
    std::string text;
    // Parsing runs with exceptions off: malformed text gives a discarded value that is not an
    // object, so kind stays empty and the file ends in the error branch below, like an unreadable
    // one.
    nlohmann::json j = content->LoadText(id, text) ? nlohmann::json::parse(text, nullptr, false) : nlohmann::json();
    const std::string kind = j.is_object() && j.contains("type") && j["type"].is_string() ? j["type"].get<std::string>() : "";
    engine::ContentStatus status;
    std::shared_ptr<const RewardSkill> skill;
    if (kind == "BonusBabyRewardSkill") skill = Load<BonusBabyRewardSkill>(*content, id, status);
    else if (kind == "BonusGemRewardSkill") skill = Load<BonusGemRewardSkill>(*content, id, status);
    else if (kind == "BonusSpeedRewardSkill") skill = Load<BonusSpeedRewardSkill>(*content, id, status);
    else if (kind == "KeyMasterRewardSkill") skill = Load<KeyMasterRewardSkill>(*content, id, status);
    else if (kind == "MiniImposterRewardSkill") skill = Load<MiniImposterRewardSkill>(*content, id, status);
    else if (kind == "RangedWeaponRewardSkill") skill = Load<RangedWeaponRewardSkill>(*content, id, status);
    else status.Error(id, "", "type", "not a reward skill: '" + kind + "'");
    if (!status.ok()) {
      engine::Log::Error("Reward skill " + id + " left out: " + status.Summary());
      continue;
    }
    if (skill) all_.push_back(std::move(skill));
  }
}

const std::vector<std::shared_ptr<const RewardSkill>>& RewardSkills::All() {
  if (!loadedFrom_ || loadedFrom_ != engine::Content::Current()) Reload();
  return all_;
}

const RewardSkill* RewardSkills::Find(SkillItemType type) {
  for (const auto& s : All())
    if (s->ItemType == type) return s.get();
  return nullptr;
}

bool RunRewardSkill(SkillItemType type) {
  const RewardSkill* skill = RewardSkills::Find(type);
  if (!skill) return false;
  // The result tells only that an asset was found; true comes back even when the skill had no
  // leader to act on.
  skill->Excute();
  return true;
}

}  // namespace Tavik
