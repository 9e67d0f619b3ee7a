#pragma once
// The game's physics layers by name and number, their masks, and the tags.
//
//   obj.SetLayer(Tavik::Layers::RedmanDead);
//   uint32_t sight = Tavik::Layers::Mask(Tavik::Layers::Baby) | Tavik::Layers::BlockMask;
//   if (other.gameObject().CompareTag(Tavik::Tags::Baby)) ...
//
// A layer's mask is 1 << number (Layers::Mask gives 0 for numbers outside 0..31). The numbers
// agree with platform/physics's default name table (engine::LayerNames).
#include <array>
#include <cstdint>
#include <string_view>

namespace Tavik {

struct Layers {
  static constexpr int Default = 0;
  static constexpr int TransparentFX = 1;
  static constexpr int Ignore_Raycast = 2;
  static constexpr int Water = 4;
  static constexpr int UI = 5;
  static constexpr int Gameplay = 8;
  static constexpr int NavMesh = 9;
  static constexpr int Baby = 10;
  static constexpr int LatchHead = 11;
  static constexpr int Result = 12;
  static constexpr int Enemy = 13;
  static constexpr int EnemyView = 14;
  static constexpr int Bullet = 15;
  static constexpr int BabyAttackCollider = 16;
  static constexpr int Block = 17;
  static constexpr int Antenna = 18;
  static constexpr int Animal = 20;
  static constexpr int Door = 21;
  static constexpr int Push = 22;
  static constexpr int RedmanDead = 23;
  static constexpr int Drone = 24;
  static constexpr int Boundary = 25;
  static constexpr int SlowArea = 26;
  static constexpr int Armor = 27;
  static constexpr int Rocket = 28;
  static constexpr int BabyBullet = 29;
  static constexpr int GlassWall = 30;

  static constexpr std::uint32_t Mask(int layer) {
    return (layer >= 0 && layer < 32) ? (std::uint32_t{1} << layer) : 0u;
  }
  static constexpr std::uint32_t DefaultMask = Mask(Default);
  static constexpr std::uint32_t TransparentFXMask = Mask(TransparentFX);
  static constexpr std::uint32_t Ignore_RaycastMask = Mask(Ignore_Raycast);
  static constexpr std::uint32_t WaterMask = Mask(Water);
  static constexpr std::uint32_t UIMask = Mask(UI);
  static constexpr std::uint32_t GameplayMask = Mask(Gameplay);
  static constexpr std::uint32_t NavMeshMask = Mask(NavMesh);
  static constexpr std::uint32_t BabyMask = Mask(Baby);
  static constexpr std::uint32_t LatchHeadMask = Mask(LatchHead);
  static constexpr std::uint32_t ResultMask = Mask(Result);
  static constexpr std::uint32_t EnemyMask = Mask(Enemy);
  static constexpr std::uint32_t EnemyViewMask = Mask(EnemyView);
  static constexpr std::uint32_t BulletMask = Mask(Bullet);
  static constexpr std::uint32_t BabyAttackColliderMask = Mask(BabyAttackCollider);
  static constexpr std::uint32_t BlockMask = Mask(Block);
  static constexpr std::uint32_t AntennaMask = Mask(Antenna);
  static constexpr std::uint32_t AnimalMask = Mask(Animal);
  static constexpr std::uint32_t DoorMask = Mask(Door);
  static constexpr std::uint32_t PushMask = Mask(Push);
  static constexpr std::uint32_t RedmanDeadMask = Mask(RedmanDead);
  static constexpr std::uint32_t DroneMask = Mask(Drone);
  static constexpr std::uint32_t BoundaryMask = Mask(Boundary);
  static constexpr std::uint32_t SlowAreaMask = Mask(SlowArea);
  static constexpr std::uint32_t ArmorMask = Mask(Armor);
  static constexpr std::uint32_t RocketMask = Mask(Rocket);
  static constexpr std::uint32_t BabyBulletMask = Mask(BabyBullet);
  static constexpr std::uint32_t GlassWallMask = Mask(GlassWall);

  struct Named {
    std::string_view name;
    int layer;
  };
  // Every named layer, in number order.
  static constexpr std::array<Named, 27> All = {{
      {"Default", Default}, {"TransparentFX", TransparentFX}, {"Ignore Raycast", Ignore_Raycast},
      {"Water", Water}, {"UI", UI}, {"Gameplay", Gameplay}, {"NavMesh", NavMesh}, {"Baby", Baby},
      {"LatchHead", LatchHead}, {"Result", Result}, {"Enemy", Enemy}, {"EnemyView", EnemyView},
      {"Bullet", Bullet}, {"BabyAttackCollider", BabyAttackCollider}, {"Block", Block},
      {"Antenna", Antenna}, {"Animal", Animal}, {"Door", Door}, {"Push", Push},
      {"RedmanDead", RedmanDead}, {"Drone", Drone}, {"Boundary", Boundary}, {"SlowArea", SlowArea},
      {"Armor", Armor}, {"Rocket", Rocket}, {"BabyBullet", BabyBullet}, {"GlassWall", GlassWall},
  }};
};

struct Tags {
  static constexpr std::string_view Baby = "Baby";
  static constexpr std::string_view Car = "Car";
  static constexpr std::string_view Ground = "Ground";
  static constexpr std::string_view Enemy = "Enemy";
  static constexpr std::string_view Block = "Block";
  static constexpr std::string_view BossBullet = "BossBullet";
  static constexpr std::string_view ForceBomb = "ForceBomb";
  static constexpr std::string_view RedmanDead = "RedmanDead";
  static constexpr std::string_view Untagged = "Untagged";
};

}  // namespace Tavik
