/*
 * Shows short texts: one component spawns floating copies of a template and schedules their
 * removal, the other fades a UI text in. ShowText places the copy, writes the text and keeps a
 * handle for counting, while a delayed call later hides and destroys the object. The static
 * accessor returns the controller created last.
 */
#include "level/control/text_fx_controller.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/render/text_mesh.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/ui/ui.h"

void TextFade::OnCreate() { text = engine::MakeHandle(gameObject().GetComponent<engine::ui::Text>()); }

void TextFade::OnEnable() {
  // Tries again when creation found no Text, so one added to the object later still fades.
  if (!text) text = engine::MakeHandle(gameObject().GetComponent<engine::ui::Text>());
  engine::ui::Text* t = text.get();
  if (t == nullptr) return;
  engine::tween::Kill(t);
  // The tween callbacks hold a handle, not the raw pointer, because the text may be destroyed
  // while the fade runs.
  engine::ComponentHandle<engine::ui::Text> h = text;
  engine::tween::To<float>([h] { return h ? h->color.a : 1.0f; },
                           [h](const float& a) {
                             if (h) h->color.a = a;
                           },
                           1.0f, duration)
      .SetTarget(t)
      .SetLink(engine::tween::LinkTo(*t));
}

namespace Tavik {

TextFxController::~TextFxController() {
  // Only the current holder clears the pointer; a controller replaced by a newer one must not wipe
  // out its successor.
  if (instance_ == this) instance_ = nullptr;
}

void TextFxController::OnCreate() { instance_ = this; }

void TextFxController::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

engine::GameObject* TextFxController::ShowText(const std::string& text, glm::vec3 position) {
  engine::Content* content = engine::Content::Current();
  if (content == nullptr || textTemplate.empty()) {
    engine::Log::Error("TextFxController: no text template; \"" + text + "\" is not shown");
    return nullptr;
  }
  engine::GameObject* made = content->Instantiate(textTemplate.id, &gameObject());
  if (made == nullptr) {
    engine::Log::Error("TextFxController: the text template " + textTemplate.id + " cannot be made");
    return nullptr;
  }
  made->transform().SetPosition(position);
  if (engine::TextMesh* mesh = made->GetComponentInChildren<engine::TextMesh>(true)) mesh->text = text;
  // Handles of destroyed copies are dropped here, which keeps the list from growing with every
  // text shown.
  std::erase_if(copies_, [](const engine::ObjectHandle& h) { return !h; });
  engine::ObjectHandle handle = engine::MakeHandle(made);
  copies_.push_back(handle);
  // Destroyed, not only hidden: a long level shows many texts.
  engine::tween::DelayedCall(*this, kLifetime, [handle] {
    if (engine::GameObject* o = handle.get()) {
      o->SetActive(false);
      engine::Destroy(o);
    }
  });
  return made;
}

std::size_t TextFxController::LiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(copies_.begin(), copies_.end(), [](const engine::ObjectHandle& h) { return static_cast<bool>(h); }));
}

}  // namespace Tavik
