#pragma once
// TextFxController: floating texts in the level (a rune pickup shows its text above the rune).
//
//   if (auto* fx = Tavik::TextFxController::Instance()) fx->ShowText("SPEED UP", runePos + up * 0.7f);
//
// ShowText makes a copy of `textTemplate` under the controller at the world position; the first
// TextMesh in the copy's tree gets the text. 4 s of scaled time later the copy is destroyed (the
// delay belongs to the controller: a controller that goes takes its copies with it).
// A missing or broken template logs and shows nothing.
// Content ("TextFxController" fields): textTemplate (a template id).
//
// TextFade (same file, global namespace): a UI text that fades in each time it is enabled: its
// running tweens are killed and its alpha goes to 1 over `duration` (0.2 s).
// Content ("TextFade" fields): none; it takes the Text on its own object.
// Threads: main thread only.
#include <cstddef>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"
#include "platform/data/fields.h"

class TextFade : public engine::Component {
 public:
  static constexpr float duration = 0.2f;
  engine::ComponentHandle<engine::ui::Text> text;

  template <class V>
  void Describe(V&) {}

 protected:
  void OnCreate() override;
  void OnEnable() override;
};

namespace Tavik {

class TextFxController : public engine::Component {
 public:
  static constexpr float kLifetime = 4.0f;
  engine::ResourceRef textTemplate;

  template <class V>
  void Describe(V& v) {
    v("textTemplate", textTemplate);
  }

  static TextFxController* Instance() { return instance_; }
  // The copy made, or null when the template could not be made.
  engine::GameObject* ShowText(const std::string& text, glm::vec3 position);
  // Copies still alive (for tests and tools).
  std::size_t LiveCount() const;

  ~TextFxController() override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  static inline TextFxController* instance_ = nullptr;
  std::vector<engine::ObjectHandle> copies_;
};

}  // namespace Tavik
