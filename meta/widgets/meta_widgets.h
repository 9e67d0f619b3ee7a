#pragma once
// The building blocks of the meta screens' widgets, made in code under a screen's object: anchored
// nodes, vector icons (SpriteLibrary), nine-sliced panels, texts and labelled buttons, in the
// screens' shared palette.
//
//   engine::GameObject* canvas = Tavik::MetaUi::MakeCanvas(screen.gameObject());
//   engine::GameObject* box = Tavik::MetaUi::Node(*canvas, "Box", MetaUi::kCentre, {600, 400}, {0, 0});
//   Tavik::MetaUi::AddPanel(*box, MetaUi::kPanel);
//   engine::ui::Button& ok = Tavik::MetaUi::AddButton(*box, "Ok", MetaUi::kBottom, {300, 100}, {0, 80},
//                                                     MetaUi::kGreen, "OK", "play");
//
// Icons come from the "ui/icons" folder of the loaded content until the app sets the library's
// root. Main thread only.
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/game_object.h"
#include "platform/ui/ui.h"

namespace engine {
class GameObject;
namespace ui {
struct Sprite;
}
}  // namespace engine

namespace Tavik {
struct SkinData;
class SkinController;
}  // namespace Tavik

namespace Tavik::MetaUi {

struct Anchor {
  glm::vec2 min, max;
};
inline constexpr Anchor kTop{{0.5f, 1.0f}, {0.5f, 1.0f}};
inline constexpr Anchor kCentre{{0.5f, 0.5f}, {0.5f, 0.5f}};
inline constexpr Anchor kBottom{{0.5f, 0.0f}, {0.5f, 0.0f}};
inline constexpr Anchor kTopRight{{1.0f, 1.0f}, {1.0f, 1.0f}};
inline constexpr Anchor kTopLeft{{0.0f, 1.0f}, {0.0f, 1.0f}};
inline constexpr Anchor kLeft{{0.0f, 0.5f}, {0.0f, 0.5f}};

inline constexpr glm::vec4 kBackground{0.11f, 0.17f, 0.32f, 1.0f};
inline constexpr glm::vec4 kPanel{0.18f, 0.27f, 0.47f, 1.0f};
inline constexpr glm::vec4 kBarBack{0.07f, 0.1f, 0.2f, 1.0f};
inline constexpr glm::vec4 kGreen{0.27f, 0.78f, 0.31f, 1.0f};
inline constexpr glm::vec4 kOrange{1.0f, 0.55f, 0.12f, 1.0f};
inline constexpr glm::vec4 kGold{1.0f, 0.84f, 0.25f, 1.0f};
inline constexpr glm::vec4 kRed{0.9f, 0.22f, 0.2f, 1.0f};
inline constexpr glm::vec4 kBlue{0.25f, 0.55f, 1.0f, 1.0f};
inline constexpr glm::vec4 kWhite{1.0f};
inline constexpr glm::vec4 kSoftWhite{0.85f, 0.9f, 1.0f, 1.0f};

// A root canvas named "Canvas" under `root`.
engine::GameObject* MakeCanvas(engine::GameObject& root);
engine::GameObject* Node(engine::GameObject& parent, const char* name, Anchor a, glm::vec2 size, glm::vec2 position);
engine::GameObject* Stretch(engine::GameObject& parent, const char* name);
std::shared_ptr<engine::ui::Sprite> Icon(const std::string& name);
// The rounded panel, nine-sliced so its corners keep their shape at any size.
std::shared_ptr<engine::ui::Sprite> PanelSprite();
engine::ui::Image& AddImage(engine::GameObject& o, const std::string& icon, glm::vec4 colour, bool raycast = false);
engine::ui::Image& AddPanel(engine::GameObject& o, glm::vec4 colour, bool raycast = false);
engine::ui::Text& AddText(engine::GameObject& o, const std::string& value, float size, glm::vec4 colour,
                          engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter);
// A panel button with a "Label" text (its first text) and, when `icon` is given, an "Icon" image
// on its left.
engine::ui::Button& AddButton(engine::GameObject& parent, const char* name, Anchor a, glm::vec2 size,
                              glm::vec2 position, glm::vec4 colour, const std::string& label, const char* icon);
// A text-only button ("No, thanks") over an almost clear hit area.
engine::ui::Button& AddTextButton(engine::GameObject& parent, const char* name, Anchor a, glm::vec2 size,
                                  glm::vec2 position, const std::string& label);
// A skin's picture on the image that carries `model` (the character drawn in the skin's colour).
void ShowSkinPicture(SkinController& model, const SkinData& skin);

// Binds `button` to `owner`'s handler through a handle: a press after the owner has gone does
// nothing.
template <class T>
void Bind(const engine::ComponentHandle<engine::ui::Button>& button, T& owner, void (T::*handler)()) {
  engine::ui::Button* b = button.get();
  if (b == nullptr) return;
  engine::ComponentHandle<T> self = engine::MakeHandle(&owner);
  b->onClick.AddListener([self, handler] {
    if (T* o = self.get()) (o->*handler)();
  });
}

// A full-screen backdrop image ("Background") in `colour`.
engine::ui::Image& AddBackdrop(engine::GameObject& canvas, glm::vec4 colour);

}  // namespace Tavik::MetaUi
