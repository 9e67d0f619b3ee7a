#pragma once
// Physics layers: 32 numbered layers, their names and a 32x32 collision matrix.
//
// Usage:
//   engine::LayerNames::SetName(13, "Enemy");                    // the game names its layers at start-up
//   int enemy = engine::LayerNames::NameToLayer("Enemy");       // 13, or -1 when unknown
//   uint32_t mask = engine::LayerNames::GetMask({"Enemy", "Block"});  // (1<<13)|(1<<17)
//   engine::LayerMatrix m;                  // everything collides with everything
//   m.SetCollides(10, 13, false);           // symmetric
//
// A layer mask means "the other object's layer is in the mask": bit N set selects layer N.
// Layer numbers outside 0..31 are rejected (NameToLayer gives -1, the matrix ignores them).

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kLayerCount = 32;

// Layer 2 is left out of queries that give no mask of their own.
inline constexpr int kIgnoreRaycastLayer = 2;
// Bit mask of all layers but kIgnoreRaycastLayer: the default mask of queries.
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

inline constexpr uint32_t LayerBit(int layer) {
  return (layer >= 0 && layer < kLayerCount) ? (1u << layer) : 0u;
}

// Names of the layers by number. The engine names none of them: the game names its layers at
// start-up, before it reads content that names layers (content may also name layers by number,
// "0" to "31"). Shared by the whole process: the names are configuration, not game state.
class LayerNames {
 public:
  // -1 when the name is unknown or empty.
  static int NameToLayer(std::string_view name);
  // Empty string for an unnamed or out-of-range layer.
  static const std::string& LayerToName(int layer);
  // OR of the bits of the named layers; unknown names add nothing.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  // Names a layer (an empty name frees it). Returns false, and changes nothing, for an
  // out-of-range layer or a name that another layer has.
  static bool SetName(int layer, std::string name);
  // Frees every name.
  static void Reset();
};

// Which layer pairs collide (and raise trigger/collision contacts). Symmetric; all pairs on
// by default.
class LayerMatrix {
 public:
  LayerMatrix() { rows_.fill(kAllLayers); }

  bool Collides(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (rows_[a] >> b) & 1u;
  }
  void SetCollides(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    if (collide) {
      rows_[a] |= 1u << b;
      rows_[b] |= 1u << a;
    } else {
      rows_[a] &= ~(1u << b);
      rows_[b] &= ~(1u << a);
    }
  }
  // The layers that `layer` collides with.
  uint32_t Row(int layer) const {
    return (layer >= 0 && layer < kLayerCount) ? rows_[layer] : 0u;
  }
  // Sets a whole row (and mirrors it into the columns to stay symmetric).
  void SetRow(int layer, uint32_t mask) {
    if (layer < 0 || layer >= kLayerCount) return;
    for (int b = 0; b < kLayerCount; ++b) SetCollides(layer, b, (mask >> b) & 1u);
  }

 private:
  std::array<uint32_t, kLayerCount> rows_;
};

}  // namespace engine
