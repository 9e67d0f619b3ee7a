/*
 * Shows one chest's states: closed, filled with its prize, and opened with its effects. A tap only
 * passes the chest to OpenAction; the receiver decides, then calls SetItem and OpenEffect in that
 * order, since SetItem puts the closed picture back and OpenEffect swaps it for the open one.
 * Missing child objects are skipped.
 */
#include "meta/chest/chest_item_view.h"

#include <glm/vec3.hpp>

#include "framework/device/utils.h"
#include "framework/profile/skin_data.h"
#include "meta/chest/gift_item.h"
#include "meta/chest/ui_open_chest.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/ui/ui.h"

namespace Tavik {

namespace {

void Show(const engine::ObjectHandle& o, bool shown) {
  if (engine::GameObject* g = o.get()) g->SetActive(shown);
}

void Vibrate() {
  if (Utils* u = Utils::Instance()) u->VibrateMedium();
}

}  // namespace

void ChestItemView::Open() {
  if (opened) return;
  // `opened` is not set here but in OpenEffect, so a chest whose tap is refused can be tapped
  // again later.
  if (OpenAction) OpenAction(*this);
}

void ChestItemView::SetItem(const GiftItem& item, bool isBest, const std::string& skinSprite) {
  Show(DefaultGO, true);
  Show(OpenedGO, false);
  Show(bestGroup, isBest);
  if (isBest) Vibrate();
  engine::ui::Text* coins = coinText.get();
  engine::ui::Image* picture = skinImage.get();
  if (item.type == GiftItemType::Skin) {
    if (coins != nullptr) coins->gameObject().SetActive(false);
    if (picture != nullptr) {
      picture->gameObject().SetActive(true);
      // If the skin's data cannot be loaded, the picture is still shown and keeps the colour it
      // had.
      if (std::shared_ptr<const SkinData> skin = LoadSkinData(item.skinName))
        picture->color = glm::vec4(skin->Color.r, skin->Color.g, skin->Color.b, 1.0f);
      (void)skinSprite;
    }
  } else {
    if (coins != nullptr) {
      coins->gameObject().SetActive(true);
      coins->SetText(std::to_string(item.gem));
    }
    if (picture != nullptr) picture->gameObject().SetActive(false);
  }
}

void ChestItemView::OpenEffect() {
  Show(OpenedGO, true);
  Show(DefaultGO, false);
  if (engine::GameObject* open = OpenedGO.get()) {
    engine::Transform& t = open->transform();
    // The tween starts from the current angle, so the turned pose has to be set first.
    t.SetLocalEulerAngles({0.0f, 70.0f, 0.0f});
    engine::tween::LocalRotate(t, glm::vec3(0.0f), 0.5f).SetEase(engine::Ease::OutBack);
  }
  if (engine::GameObject* sparkle = particle.get()) {
    sparkle->SetActive(true);
    sparkle->transform().SetLocalScale(glm::vec3(0.2f));
    // Copied for the callback, which may run after this view has gone.
    engine::ObjectHandle h = particle;
    engine::tween::Scale(sparkle->transform(), 1.4f, 0.6f).OnComplete([h] {
      if (engine::GameObject* s = h.get()) s->SetActive(false);
    });
  }
  opened = true;
  Vibrate();
  UIOpenChest::PlaySfx("openchest", 1.0f);
}

}  // namespace Tavik
