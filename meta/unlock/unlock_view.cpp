/*
 * Builds the widget tree shared by both offer scenes and stores handles to its parts in the
 * scene's fields. UnlockScene::OnCreate calls it before binding buttons and running SetUp, which
 * rely on those handles. The scene kind picks the backdrop, the title and what the item node
 * carries. Apart from the confetti, everything is left visible here, and the scene decides what to
 * hide.
 */
#include <string>

#include <glm/glm.hpp>

#include "meta/unlock/unlock_scene.h"
#include "meta/widgets/meta_widgets.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"
#include "squad/skins/skin_controller.h"

namespace Tavik {

using engine::GameObject;
using namespace MetaUi;

// The unlock scenes' widgets under the scene's object: "Canvas/Turntable" (spinning rays),
// "Canvas/Item" (the skin's character or the weapon's holder, "Canvas/Item/Holder"),
// "Canvas/LabelReward", "Canvas/LabelCongrats", "Canvas/Ads", "Canvas/NoThanks",
// "Canvas/Accept", "Canvas/Confetti".
void BuildUnlockView(UnlockScene& s) {
  const bool weapon = s.IsWeaponScene();
  GameObject& canvas = *MakeCanvas(s.gameObject());
  AddBackdrop(canvas, weapon ? glm::vec4(0.2f, 0.12f, 0.08f, 1.0f) : glm::vec4(0.08f, 0.14f, 0.3f, 1.0f));
  GameObject* turntable = Node(canvas, "Turntable", kCentre, {980.0f, 980.0f}, {0.0f, 120.0f});
  AddImage(*turntable, "rays", glm::vec4(1.0f, 0.9f, 0.5f, 0.22f));
  s.turntable = engine::MakeHandle(turntable);
  GameObject* stand = Node(canvas, "Stand", kCentre, {420.0f, 90.0f}, {0.0f, -110.0f});
  AddPanel(*stand, kBarBack);

  GameObject* reward = Node(canvas, "LabelReward", kTop, {680.0f, 110.0f}, {0.0f, -180.0f});
  AddText(*reward, weapon ? "NEW WEAPON!" : "NEW CHARACTER!", 70.0f, kGold);
  s.labelReward = engine::MakeHandle(reward);
  // Same place and size as the reward label, so the scene shows one at a time and swaps them after
  // a grant.
  GameObject* congrats = Node(canvas, "LabelCongrats", kTop, {680.0f, 110.0f}, {0.0f, -180.0f});
  AddText(*congrats, "CONGRATULATIONS!", 64.0f, kWhite);
  s.labelCongrats = engine::MakeHandle(congrats);

  GameObject* item = Node(canvas, "Item", kCentre, {380.0f, 380.0f}, {0.0f, 120.0f});
  if (weapon) {
    // The cast is unchecked and relies on IsWeaponScene matching the real class; a further
    // subclass of UnlockScene needs its own branch here.
    auto& w = static_cast<UIWeaponReward&>(s);
    AddImage(*item, "weapon", kWhite);
    // Must stay the first child of the item, because UIWeaponReward::SetUp hangs the preview under
    // child 0.
    GameObject* holder = Node(*item, "Holder", kCentre, {10.0f, 10.0f}, {0.0f, 0.0f});
    (void)holder;
    w.rotate = engine::MakeHandle(item);
  } else {
    auto& k = static_cast<UISkinReward&>(s);
    AddImage(*item, "character", kWhite);
    // Sits on the same object as the image, where ShowSkinPicture looks for the picture to tint.
    k.skinController = engine::MakeHandle(&item->AddComponent<SkinController>());
    k.rotateCar = engine::MakeHandle(turntable);
  }

  s.adsButton = engine::MakeHandle(&AddButton(canvas, "Ads", kBottom, {480.0f, 140.0f}, {0.0f, 330.0f}, kOrange,
                                              "GET IT", "video"));
  s.noThanksButton =
      engine::MakeHandle(&AddTextButton(canvas, "NoThanks", kBottom, {360.0f, 70.0f}, {0.0f, 190.0f}, "No, thanks"));
  // Takes the same spot as the ads button, which is hidden at the grant before this one appears.
  s.acceptButton = engine::MakeHandle(
      &AddButton(canvas, "Accept", kBottom, {440.0f, 130.0f}, {0.0f, 330.0f}, kGreen, "CONTINUE", "play"));

  GameObject* confetti = Stretch(canvas, "Confetti");
  // Offsets from the top centre, with negative y going down: the first bit lies 260 left and 260
  // below the top edge.
  const glm::vec2 bits[] = {{-260, -260}, {250, -300}, {-150, -560}, {200, -700}, {-240, -880}, {230, -960}};
  for (std::size_t i = 0; i < std::size(bits); ++i) {
    GameObject* b = Node(*confetti, ("Bit" + std::to_string(i)).c_str(), kTop, {130.0f, 130.0f}, bits[i]);
    AddImage(*b, i % 2 ? "sparkle" : "star", i % 2 ? kGold : glm::vec4(0.5f, 0.9f, 1.0f, 1.0f));
  }
  // Stays hidden until the scene's congratulations step switches the parent on, which reveals all
  // the bits together.
  confetti->SetActive(false);
  s.confetiFx = engine::MakeHandle(confetti);
}

}  // namespace Tavik
