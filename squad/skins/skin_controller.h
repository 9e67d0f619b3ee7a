#pragma once
// SkinController: applies a skin definition to a character model.
//
//   controller.SetSkin(Tavik::LoadSkinData("baby3").get());
//
// SetSkin(skin): model->ChangeSkin(skin, configured character index).
// SetSkinCapture(skin, modelIndex): the same with that model index (capture tools).
// SetSkinShareMaterial(skin): model->ChangeSkinShared(skin) (the boss).
// With no skin (a missing resource) each only logs the warning "Missing skin:" and changes
// nothing; with no model it does nothing.
// When created with initAwake: the profile's current skin ("Skins/" + Profile.CurrentSkin) is
// loaded and applied.
// Content ("SkinController" fields): initAwake, model.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace Tavik {

struct SkinData;
class CharacterModel;

class SkinController : public engine::Component {
 public:
  bool initAwake = false;
  engine::ComponentHandle<CharacterModel> model;

  template <class V>
  void Describe(V& v) {
    v("initAwake", initAwake);
    v("model", model);
  }

  // Each returns false when nothing was applied (no skin: "Missing skin:" logged; or no model).
  bool SetSkin(const SkinData* skinData);
  bool SetSkinCapture(const SkinData* skinData, int modelIndex);
  bool SetSkinShareMaterial(const SkinData* skinData);

 protected:
  void OnCreate() override;
};

}  // namespace Tavik
