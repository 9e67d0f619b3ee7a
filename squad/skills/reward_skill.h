#pragma once
// Reward skills: the one-level bonuses that the pre-level skill pick gives the squad. Each is a
// data asset of the packaged folder "SkillDatas" (one file per skill, "type" naming its kind)
// with an item type, a gem price, an icon (a sprite name of the icon library) and a display
// name; Excute applies it to the squad of the level being played.
//
//   if (const Tavik::RewardSkill* s = Tavik::RewardSkills::Find(Tavik::SkillItemType::BonusBaby2))
//     s->Excute();
//   Tavik::RunRewardSkill(type);          // the level's runner: false when no asset has the type
//
// ItemType is stored as its number (BonusBaby1 0 ... RangedWeapon4 10), as in the save file.
// Kinds ("type" in the file) and their own fields:
//   BonusBabyRewardSkill    bonusNumber (1)  that many new units beside the leader: with 3, 0.2
//                                            left, right and back (each also 0.2 back); with 2,
//                                            left and right; otherwise all 0.2 behind it; each
//                                            counts as a rescued unit
//   BonusGemRewardSkill     bonusGems        nothing in the level; GetBonusGem() draws one entry
//                                            (0 with a log line when there is none)
//   BonusSpeedRewardSkill   bonusSpeed (.15) every blue unit of the level gets the bonus without
//                                            footwear; the squad group remembers it for units
//                                            freed later
//   KeyMasterRewardSkill    -                the leader starts with the key master card
//   MiniImposterRewardSkill -                the mini imposter joins the squad
//   RangedWeaponRewardSkill weaponName       the leader equips that weapon
// Every kind but the speed and gem skills needs a leader; without one it does nothing (logged).
// The catalogue is read from the current content on first use, and again for another content
// (Reload() reads it again at once); a file that
// does not load is logged and left out; the first asset with an item type serves it.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "framework/profile/skill_item_type.h"
#include "platform/core/process_reset.h"

namespace engine {
class Registry;
}

namespace Tavik {

class RewardSkill {
 public:
  virtual ~RewardSkill() = default;

  SkillItemType ItemType = SkillItemType::BonusBaby1;
  int Price = 100;
  std::string Icon;
  std::string DisplayName;

  template <class V>
  void DescribeSkill(V& v) {
    v("ItemType", ItemType);
    v("Price", Price);
    v("Icon", Icon);
    v("DisplayName", DisplayName);
  }

  virtual void Excute() const = 0;
  // Excute, then closes the top popup (a control's test action).
  void TestExcute() const;
};

class BonusBabyRewardSkill : public RewardSkill {
 public:
  int bonusNumber = 1;
  template <class V>
  void Describe(V& v) {
    DescribeSkill(v);
    v("bonusNumber", bonusNumber);
  }
  void Excute() const override;
};

class BonusGemRewardSkill : public RewardSkill {
 public:
  std::vector<int> bonusGems;
  template <class V>
  void Describe(V& v) {
    DescribeSkill(v);
    v("bonusGems", bonusGems);
  }
  void Excute() const override {}
  int GetBonusGem() const;
};

class BonusSpeedRewardSkill : public RewardSkill {
 public:
  float bonusSpeed = 0.15f;
  template <class V>
  void Describe(V& v) {
    DescribeSkill(v);
    v("bonusSpeed", bonusSpeed);
  }
  void Excute() const override;
};

class KeyMasterRewardSkill : public RewardSkill {
 public:
  template <class V>
  void Describe(V& v) {
    DescribeSkill(v);
  }
  void Excute() const override;
};

class MiniImposterRewardSkill : public RewardSkill {
 public:
  template <class V>
  void Describe(V& v) {
    DescribeSkill(v);
  }
  void Excute() const override;
};

class RangedWeaponRewardSkill : public RewardSkill {
 public:
  std::string weaponName;
  template <class V>
  void Describe(V& v) {
    DescribeSkill(v);
    v("weaponName", weaponName);
  }
  void Excute() const override;
};

struct RewardSkills {
  static constexpr const char* kFolder = "SkillDatas/";
  // Every skill of the folder, in file order.
  static const std::vector<std::shared_ptr<const RewardSkill>>& All();
  static const RewardSkill* Find(SkillItemType type);
  static void Reload();
  static void Register(engine::Registry& r);

 private:
  static inline std::vector<std::shared_ptr<const RewardSkill>> all_;
  static inline const void* loadedFrom_ = nullptr;  // the content read last
  static inline const engine::ProcessReset reset_{[] {
    all_.clear();
    loadedFrom_ = nullptr;
  }};
};

// Runs the skill of that type; false (nothing run) when no asset has it.
bool RunRewardSkill(SkillItemType type);

}  // namespace Tavik
