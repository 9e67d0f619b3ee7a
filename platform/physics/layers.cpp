#include "platform/physics/layers.h"

#include <mutex>

namespace engine {
namespace {

std::array<std::string, kLayerCount> DefaultNames() {
  std::array<std::string, kLayerCount> n{};
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore_Raycast";
  n[4] = "Water";
  n[5] = "UI";
  n[8] = "Gameplay";
  n[9] = "NavMesh";
  n[10] = "Baby";
  n[11] = "LatchHead";
  n[12] = "Result";
  n[13] = "Enemy";
  n[14] = "EnemyView";
  n[15] = "Bullet";
  n[16] = "BabyAttackCollider";
  n[17] = "Block";
  n[18] = "Antenna";
  n[20] = "Animal";
  n[21] = "Door";
  n[22] = "Push";
  n[23] = "RedmanDead";
  n[24] = "Drone";
  n[25] = "Boundary";
  n[26] = "SlowArea";
  n[27] = "Armor";
  n[28] = "Rocket";
  n[29] = "BabyBullet";
  n[30] = "GlassWall";
  return n;
}

std::array<std::string, kLayerCount>& Table() {
  static std::array<std::string, kLayerCount> table = DefaultNames();
  return table;
}

}  // namespace

int LayerNames::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  const auto& t = Table();
  for (int i = 0; i < kLayerCount; ++i)
    if (t[i] == name) return i;
  return -1;
}

const std::string& LayerNames::LayerToName(int layer) {
  static const std::string empty;
  if (layer < 0 || layer >= kLayerCount) return empty;
  return Table()[layer];
}

uint32_t LayerNames::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (auto n : names) mask |= LayerBit(NameToLayer(n));
  return mask;
}

bool LayerNames::SetName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) return false;
  Table()[layer] = std::move(name);
  return true;
}

void LayerNames::Reset() { Table() = DefaultNames(); }

}  // namespace engine
