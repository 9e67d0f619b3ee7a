#pragma once
// PowerupManager: the gameplay scene's clock of the runes in force (Instance(), set when created).
//
//   Tavik::PowerupManager::Instance()->AddRune(rune);    // the rune's pickup does this
//
// Each frame it walks the runes from the last added to the first, adds the frame's scaled time
// to each one's LifeTime, and a rune whose LifeTime has reached its Duration gets
// Deactive(rune.Baby) and leaves the list. Slow motion therefore lengthens every rune in real
// time; a time scale of 0 holds them. A rune with nothing to undo stays listed until its Duration
// is over. Runes whose level is gone (destroyed) leave the list without Deactive.
// It also owns the runes' scaled timed steps (Rune::DelayScaled), as it stays active while a
// collected rune's object is hidden.
// Main thread only.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace Tavik {

class Rune;

class PowerupManager : public engine::Component {
 public:
  static PowerupManager* Instance() { return instance_; }
  ~PowerupManager() override;

  template <class V>
  void Describe(V&) {}

  void AddRune(Rune* rune);
  // The runes in force, in pickup order (gone ones left out).
  std::vector<Rune*> ActiveRunes() const;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  static inline PowerupManager* instance_ = nullptr;
  std::vector<engine::ComponentHandle<Rune>> activeRunes_;
};

}  // namespace Tavik
