/*
 * Switches two pairs of footwear objects and fades whichever pair is in use. UpdateShoes records
 * the type that ShoesFade later reads to pick its pair, so the fade follows the stored type, not
 * what is visible.
 */
#include "squad/units/shoe_controller.h"

#include "level/effects/fade_loop.h"
#include "platform/core/game_object.h"

namespace Tavik {

namespace {
void Show(const engine::ObjectHandle& h, bool on) {
  if (engine::GameObject* o = h.get()) o->SetActive(on);
}
::FadeLoop* FadeOf(const engine::ObjectHandle& h) {
  engine::GameObject* o = h.get();
  return o ? o->GetComponent<::FadeLoop>() : nullptr;
}
}  // namespace

void ShoeController::OnCreate() { UpdateShoes(SpeedupRune::SpeedUpType::None); }

void ShoeController::UpdateShoes(SpeedupRune::SpeedUpType speedUpType) {
  shoeType = speedUpType;
  // Both flags are false for None, which is how all four objects get hidden.
  const bool shoes = speedUpType == SpeedupRune::SpeedUpType::Shoes;
  const bool skis = speedUpType == SpeedupRune::SpeedUpType::Skiing;
  Show(shoeLeft, shoes);
  Show(shoeRight, shoes);
  Show(skiingShoeLeft, skis);
  Show(skiingShoeRight, skis);
}

void ShoeController::ShoesFade(int loop, float duration, float alpha) {
  ::FadeLoop* left = nullptr;
  ::FadeLoop* right = nullptr;
  if (shoeType == SpeedupRune::SpeedUpType::Skiing) {
    left = FadeOf(skiingShoeLeft);
    right = FadeOf(skiingShoeRight);
  } else if (shoeType == SpeedupRune::SpeedUpType::Shoes) {
    left = FadeOf(shoeLeft);
    right = FadeOf(shoeRight);
  }
  // A single missing FadeLoop stops both sides, so the pair never blinks on one foot; None leaves
  // both pointers null and also ends here.
  if (!left || !right) return;
  left->Fade(loop, duration, alpha);
  right->Fade(loop, duration, alpha);
}

}  // namespace Tavik
