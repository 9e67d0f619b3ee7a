#pragma once
// PreviewWeapon and PreviewWeaponHolder (global namespace): a screen's 3D weapon previews, one
// per weapon id, each object named id + "Preview".
//
//   PreviewWeapon* shown = holder.ShowWeapon("Default", true);   // nullptr when none matches
//
// ShowWeapon(name, showFx): every preview is active exactly when its object name equals
// name + "Preview", and gets ActiveFx(showFx); the matching one (the last when several) is
// returned. ActiveFx(active): sets the optional fx object's active state.
// Test(): shows the preview at weaponTestIndex with showFxTest and advances the index, wrapping.
// Content: "PreviewWeapon" fields fx; "PreviewWeaponHolder" fields previewWeapons, showFxTest,
// weaponTestIndex.
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

class PreviewWeapon : public engine::Component {
 public:
  engine::ObjectHandle fx;
  template <class V>
  void Describe(V& v) {
    v("fx", fx);
  }
  void ActiveFx(bool active);
};

class PreviewWeaponHolder : public engine::Component {
 public:
  std::vector<engine::ComponentHandle<PreviewWeapon>> previewWeapons;
  bool showFxTest = false;
  int weaponTestIndex = 0;
  template <class V>
  void Describe(V& v) {
    v("previewWeapons", previewWeapons);
    v("showFxTest", showFxTest);
    v("weaponTestIndex", weaponTestIndex);
  }
  PreviewWeapon* ShowWeapon(std::string_view name, bool showFx);
  void Test();
};
