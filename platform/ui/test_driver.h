#pragma once
// Drives the UI the way a player would, for tests and headless bots.
//
// Usage:
//   engine::ui::TestDriver ui(world);                 // scripted pointer input for this world
//   ASSERT_TRUE(ui.Click("HUD/Panel/Play")) << ui.lastError();
//   EXPECT_EQ(ui.Text("HUD/Panel/Level"), "Level 3");
//   EXPECT_FLOAT_EQ(ui.Fill("HUD/Bar/Fill"), 0.5f);
//   ui.Drag("HUD/List", {0, 0}, {0, 300});             // from the control's centre, 300 px up the screen
//
// Paths start at a scene root ("Root/Child/Leaf"); inactive objects are found too, so their state
// can be read. Clicks and drags go through the real hit test: the driver owns an InputState (it
// becomes Input's current state while the driver lives) whose source it fills, samples it in the
// world's Input phase, and steps the world. A click on a control that something else covers, that
// is hidden or off screen, fails with lastError() naming what the pointer hit instead.
// Screen points are pixels, y down, as everywhere in the engine.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"

namespace engine::ui {

class TestDriver {
 public:
  explicit TestDriver(World& world);
  ~TestDriver();

  GameObject* Find(const std::string& path) const;

  // State readers (a missing object reads as not visible, empty, 0 and sets lastError()).
  bool Exists(const std::string& path) const { return Find(path) != nullptr; }
  // Active in the hierarchy, inside an enabled canvas, with a drawn graphic on it or below it.
  bool IsVisible(const std::string& path) const;
  // The Selectable on it is interactable (groups included).
  bool IsInteractable(const std::string& path) const;
  std::string Text(const std::string& path) const;   // the Text on it, or the first one below
  float Fill(const std::string& path) const;         // Image fill amount
  glm::vec4 Colour(const std::string& path) const;   // the graphic's drawn colour
  std::string SpriteName(const std::string& path) const;
  bool IsOn(const std::string& path) const;          // Toggle
  float SliderValue(const std::string& path) const;
  // The control's centre on screen (y down), if it has a rect.
  std::optional<glm::vec2> ScreenCentre(const std::string& path) const;

  // Pointer actions; each steps the world. Click: down and up at the control's centre in
  // separate frames. Returns false (see lastError) when the hit test does not reach the control.
  bool Click(const std::string& path);
  bool Tap(glm::vec2 screenPoint);  // a raw tap anywhere (for "tap to play")
  // Presses at centre + fromOffset, moves in `steps` frames by `delta` (screen pixels), releases.
  bool Drag(const std::string& path, glm::vec2 fromOffset, glm::vec2 delta, int steps = 5);
  void PointerDown(glm::vec2 p);
  void PointerMove(glm::vec2 p);
  void PointerUp(glm::vec2 p);
  void Step(int frames = 1);

  const std::string& lastError() const { return error_; }
  InputState& input() { return input_; }

 private:
  class Source : public InputSource {
   public:
    std::vector<InputEvent> queued;
    void Poll(const InputFrame&, std::vector<InputEvent>& io) override {
      io.insert(io.end(), queued.begin(), queued.end());
      queued.clear();
    }
  };
  bool Reaches(GameObject& target, glm::vec2 p);
  World& world_;
  InputState input_;
  Source source_;
  Subscription hook_;
  mutable std::string error_;
};

}  // namespace engine::ui
