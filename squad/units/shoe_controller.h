#pragma once
// ShoeController: the bonus footwear of a squad unit (speed shoes or skis).
//
//   shoes->UpdateShoes(Tavik::SpeedupRune::SpeedUpType::Skiing);   // skis on, shoes off
//   shoes->ShoesFade(5, 0.2f, 0.2f);                                // the closing blink
//
// UpdateShoes(type) stores the type: Shoes shows the speed shoes and hides the skis, Skiing the
// reverse, None hides both. When created the controller applies None.
// ShoesFade(loop, duration, alpha): the FadeLoop components of the pair in use (none for None);
// when both exist, each fades (FadeLoop::Fade(loop, duration, alpha)).
// Content ("ShoeController" fields): shoeLeft, shoeRight, skiingShoeLeft, skiingShoeRight,
// animator, shoeType.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "squad/runes/speedup_rune.h"

namespace engine {
class Animator;
}

namespace Tavik {

class ShoeController : public engine::Component {
 public:
  engine::ObjectHandle shoeLeft;
  engine::ObjectHandle shoeRight;
  engine::ObjectHandle skiingShoeLeft;
  engine::ObjectHandle skiingShoeRight;
  engine::ComponentHandle<engine::Animator> animator;
  SpeedupRune::SpeedUpType shoeType = SpeedupRune::SpeedUpType::None;

  template <class V>
  void Describe(V& v) {
    v("shoeLeft", shoeLeft);
    v("shoeRight", shoeRight);
    v("skiingShoeLeft", skiingShoeLeft);
    v("skiingShoeRight", skiingShoeRight);
    v("animator", animator);
    v("shoeType", shoeType);
  }

  SpeedupRune::SpeedUpType ShoeType() const { return shoeType; }
  void UpdateShoes(SpeedupRune::SpeedUpType speedUpType);
  void ShoesFade(int loop, float duration, float alpha);

 protected:
  void OnCreate() override;
};

}  // namespace Tavik
