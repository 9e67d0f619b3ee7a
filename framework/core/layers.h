#pragma once
// The game's physics layers by name and number, their masks, and the tags.
//
//   Tavik::RegisterLayerNames();            // at start-up, before content is read
//   obj.SetLayer(Tavik::Layers::RedmanDead);
//   uint32_t sight = Tavik::Layers::Mask(Tavik::Layers::Baby) | Tavik::Layers::BlockMask;
//   if (other.gameObject().CompareTag(Tavik::Tags::Baby)) ...
//
// A layer's mask is 1 << number (Layers::Mask gives 0 for numbers outside 0..31). Layers::All is
// the game's one table of layer names; RegisterLayerNames gives them to the engine
// (engine::LayerNames), so content can name layers ("Baby", "Enemy") as well as number them.
#include <array>
#include <cstdint>
#include <string_view>

namespace Tavik {

// 1 << layer, or 0 for numbers outside 0..31.
constexpr std::uint32_t LayerMask(int layer) {
  return (layer >= 0 && layer < 32) ? (std::uint32_t{1} << layer) : 0u;
}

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

  static constexpr std::uint32_t Mask(int layer) { return LayerMask(layer); }
  static constexpr std::uint32_t DefaultMask = LayerMask(Default);
  static constexpr std::uint32_t TransparentFXMask = LayerMask(TransparentFX);
  static constexpr std::uint32_t Ignore_RaycastMask = LayerMask(Ignore_Raycast);
  static constexpr std::uint32_t WaterMask = LayerMask(Water);
  static constexpr std::uint32_t UIMask = LayerMask(UI);
  static constexpr std::uint32_t GameplayMask = LayerMask(Gameplay);
  static constexpr std::uint32_t NavMeshMask = LayerMask(NavMesh);
  static constexpr std::uint32_t BabyMask = LayerMask(Baby);
  static constexpr std::uint32_t LatchHeadMask = LayerMask(LatchHead);
  static constexpr std::uint32_t ResultMask = LayerMask(Result);
  static constexpr std::uint32_t EnemyMask = LayerMask(Enemy);
  static constexpr std::uint32_t EnemyViewMask = LayerMask(EnemyView);
  static constexpr std::uint32_t BulletMask = LayerMask(Bullet);
  static constexpr std::uint32_t BabyAttackColliderMask = LayerMask(BabyAttackCollider);
  static constexpr std::uint32_t BlockMask = LayerMask(Block);
  static constexpr std::uint32_t AntennaMask = LayerMask(Antenna);
  static constexpr std::uint32_t AnimalMask = LayerMask(Animal);
  static constexpr std::uint32_t DoorMask = LayerMask(Door);
  static constexpr std::uint32_t PushMask = LayerMask(Push);
  static constexpr std::uint32_t RedmanDeadMask = LayerMask(RedmanDead);
  static constexpr std::uint32_t DroneMask = LayerMask(Drone);
  static constexpr std::uint32_t BoundaryMask = LayerMask(Boundary);
  static constexpr std::uint32_t SlowAreaMask = LayerMask(SlowArea);
  static constexpr std::uint32_t ArmorMask = LayerMask(Armor);
  static constexpr std::uint32_t RocketMask = LayerMask(Rocket);
  static constexpr std::uint32_t BabyBulletMask = LayerMask(BabyBullet);
  static constexpr std::uint32_t GlassWallMask = LayerMask(GlassWall);

  struct Named {
    std::string_view name;
    int layer;
  };
  // Every named layer, in number order.
  static constexpr std::array<Named, 27> All = {{
      {"Default", Default}, {"TransparentFX", TransparentFX}, {"Ignore_Raycast", Ignore_Raycast},
      {"Water", Water}, {"UI", UI}, {"Gameplay", Gameplay}, {"NavMesh", NavMesh}, {"Baby", Baby},
      {"LatchHead", LatchHead}, {"Result", Result}, {"Enemy", Enemy}, {"EnemyView", EnemyView},
      {"Bullet", Bullet}, {"BabyAttackCollider", BabyAttackCollider}, {"Block", Block},
      {"Antenna", Antenna}, {"Animal", Animal}, {"Door", Door}, {"Push", Push},
      {"RedmanDead", RedmanDead}, {"Drone", Drone}, {"Boundary", Boundary}, {"SlowArea", SlowArea},
      {"Armor", Armor}, {"Rocket", Rocket}, {"BabyBullet", BabyBullet}, {"GlassWall", GlassWall},
  }};
};

// Names the engine's layers after Layers::All (the engine's other layers stay unnamed). Safe
// to call again; RegisterFrameworkCoreTypes calls it, so every reader of game content has the
// names before it reads a file.
void RegisterLayerNames();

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
