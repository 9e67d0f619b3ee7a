#pragma once
// Registers the in-level HUD companions: the kill-streak banner ("KillStreak"), the floating
// texts ("TextFxController", "TextFade"), the tutorial trigger ("TutorialTrigger") and the
// material of units hidden behind walls ("HiddenUnitMaterial").
//
// HiddenUnitMaterial sits on the object of the gameplay controller (Gameplay). When created it
// makes its material (shader by name, "_Color" = color, "_show" = 0) and hands it to that
// controller as Gameplay::babyHidenMaterial, so Gameplay::ShowOutlineWall switches "_show" of a
// real material. With no controller on its object it logs and does nothing.
// Content ("HiddenUnitMaterial" fields): shader (default "UnlitTransparent"), color.
// Threads: main thread only.
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "platform/core/component.h"

namespace engine {
class Registry;
class Material;
}  // namespace engine

namespace Tavik {

class HiddenUnitMaterial : public engine::Component {
 public:
  std::string shader = "UnlitTransparent";
  glm::vec4 color{0.2f, 0.6f, 1.0f, 0.6f};

  template <class V>
  void Describe(V& v) {
    v("shader", shader);
    v("color", color);
  }

  const std::shared_ptr<engine::Material>& material() const { return material_; }

 protected:
  void OnCreate() override;

 private:
  std::shared_ptr<engine::Material> material_;
};

void RegisterGameplayHud(engine::Registry& r);

}  // namespace Tavik
