/*
 * Ages the listed runes by the frame's scaled time and, when one has run its Duration, drops it
 * from the list and lets it undo its effect.
 */
#include "squad/runes/powerup_manager.h"

#include "platform/core/world.h"
#include "squad/runes/rune.h"

namespace Tavik {

PowerupManager::~PowerupManager() {
  if (instance_ == this) instance_ = nullptr;
}

void PowerupManager::OnCreate() { instance_ = this; }

void PowerupManager::AddRune(Rune* rune) {
  if (rune) activeRunes_.push_back(engine::MakeHandle(rune));
}

std::vector<Rune*> PowerupManager::ActiveRunes() const {
  std::vector<Rune*> out;
  for (const auto& h : activeRunes_)
    if (Rune* r = h.get()) out.push_back(r);
  return out;
}

void PowerupManager::OnUpdate() {
  const float dt = world().time().deltaTime();
  // From the last to the first: a Deactive may add or end runes without disturbing the walk.
  for (std::size_t i = activeRunes_.size(); i-- > 0;) {
    // With five runes, if the Deactive at i = 4 leaves two, steps 3 and 2 are skipped here.
    if (i >= activeRunes_.size()) continue;
    Rune* rune = activeRunes_[i].get();
    if (!rune) {
      activeRunes_.erase(activeRunes_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    rune->LifeTime += dt;
    if (rune->LifeTime < rune->Duration) continue;
    // Erased before Deactive, which may change the list so that i no longer points at this rune.
    activeRunes_.erase(activeRunes_.begin() + static_cast<std::ptrdiff_t>(i));
    rune->Deactive(rune->GetBaby());
  }
}

}  // namespace Tavik
