#pragma once
// Content registration of the UI components.
//
// Usage (once at start-up, from the app's registration list):
//   engine::RegisterUiComponents(engine::Registry::Global());
//
// Registers "RectTransform", "Canvas", "CanvasGroup", "RectMask2D", "Image", "Text", "Button",
// "Toggle", "Slider", "ScrollRect" and "EventSystem" (their fields are listed in ui.h and
// event_system.h), and the by-name UI methods (engine::ui::RegisterUiMethods), so a screen is
// authored as a template:
//   {"name": "Play", "components": [
//     {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "sizeDelta": [300, 120]},
//     {"type": "Image", "sprite": "play", "color": "#FFFFFF"},
//     {"type": "Button", "onClick": [{"target": "", "component": "HomeScreen", "method": "Play"}]}]}
// Image sprites are icon names looked up through ui::SpriteLibrary (its root is set by the app);
// the same icons serve SpriteRenderer's "sprite" names in the scene (installed here).
namespace engine {
class Registry;
void RegisterUiComponents(Registry& registry);
}  // namespace engine
