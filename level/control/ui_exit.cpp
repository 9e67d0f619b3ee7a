/*
 * Builds a small confirmation panel in code and routes its two buttons, plus the back key, to
 * closing the popup or asking the application to quit. The widgets are built and wired at
 * creation; afterwards Back goes to the screen manager and Exit to a process-wide callback.
 */
#include "level/control/ui_exit.h"

#include "framework/screens/scene_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/sdk/ad_network.h"
#include "platform/ui/ui.h"

namespace Tavik {

namespace {

// Returns a sized and placed object without visuals, so one helper serves the panel, the caption
// and the buttons.
engine::GameObject* Box(engine::World& w, const char* name, engine::GameObject* parent, glm::vec2 size, glm::vec2 at) {
  engine::GameObject* o = w.CreateObject(name, parent);
  auto& rt = o->AddComponent<engine::ui::RectTransform>();
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(at);
  return o;
}

engine::ui::Button* MakeButton(engine::World& w, const char* name, engine::GameObject* parent, glm::vec2 at,
                               glm::vec4 colour, const char* caption) {
  engine::GameObject* o = Box(w, name, parent, {220, 90}, at);
  o->AddComponent<engine::ui::Image>().color = colour;
  auto& button = o->AddComponent<engine::ui::Button>();
  engine::GameObject* label = w.CreateObject("Text", o);
  // Stretched over the button so that the centred caption follows the button's size.
  label->AddComponent<engine::ui::RectTransform>().Stretch();
  auto& text = label->AddComponent<engine::ui::Text>();
  text.text = caption;
  text.fontSize = 36;
  text.alignment = engine::ui::TextAnchor::MiddleCenter;
  return &button;
}

}  // namespace

void UIExit::OnCreate() {
  // With a canvas already present nothing is built or wired here, and backButton and exitButton
  // keep returning null.
  if (gameObject().GetComponentInChildren<engine::ui::Canvas>(true) != nullptr) return;
  engine::World& w = world();
  engine::GameObject* canvas = w.CreateObject("Canvas", &gameObject());
  canvas->AddComponent<engine::ui::Canvas>();
  canvas->AddComponent<engine::ui::RectTransform>().Stretch();
  engine::GameObject* panel = Box(w, "Panel", canvas, {560, 360}, {0, 0});
  panel->AddComponent<engine::ui::Image>().color = {0.12f, 0.14f, 0.22f, 0.95f};
  engine::GameObject* caption = Box(w, "Caption", panel, {500, 120}, {0, 90});
  auto& text = caption->AddComponent<engine::ui::Text>();
  text.text = "Quit the game?";
  text.fontSize = 44;
  text.alignment = engine::ui::TextAnchor::MiddleCenter;
  // Centres 260 apart and a width of 220 leave a gap of 40 units between the two buttons.
  back_ = MakeButton(w, "Back", panel, {-130, -90}, {0.35f, 0.75f, 0.35f, 1.0f}, "Back");
  exit_ = MakeButton(w, "Exit", panel, {130, -90}, {0.85f, 0.3f, 0.3f, 1.0f}, "Exit");
  back_->onClick.AddListener([this] { Back(); });
  exit_->onClick.AddListener([this] { Exit(); });
}

void UIExit::OnBackButtonPressed() {
  // An ad covers the screen: the back key must not close what the player cannot see.
  if (engine::AdNetwork::Get().showing()) return;
  Back();
}

void UIExit::Back() {
  if (SceneManager* m = Manager()) m->ClosePopup();
}

void UIExit::Exit() {
  // The callback can be empty, for example after a process reset, and calling an empty
  // std::function throws, so it is tested first.
  if (quitApplication) quitApplication();
  else engine::Log::Info("UIExit: quit requested (no application to quit)");
}

}  // namespace Tavik
