#pragma once
// UISlider: a labelled slider row with a numeric read-out and a change callback (the developer
// tuning panel builds one row per tunable value).
//
//   auto& row = rowObject.AddComponent<Tavik::UISlider>();
//   row.txtName = &nameText; row.slider = &slider; row.txtNumb = &numberText;   // before OnCreate
//   row.Init("camera_distance", 12.0f, 5.0f, 20.0f, [](float v) { Tune(v); });
//
// Semantics
// - When created, the row takes over the slider's change event: every other listener is removed
//   and UpdateValue listens, so a drag of the slider updates the read-out and calls back.
//   Set the three references before the component is created (or call Bind() afterwards).
// - Init(id, value, min, max, cb): the name shows `id`; range and value are set on the slider
//   silently; then the read-out shows the slider's (clamped) value and `cb` is called once with
//   it. So the row is always consistent after Init, whether or not the value changed, and the
//   callback never sees a value from before the new range.
// - UpdateValue(v): value = v, read-out = v in the "0.##" format (number_format.h), then the
//   callback when set.
// - SetValue(v): sets the slider's value (clamped); when that changes it, UpdateValue follows
//   through the slider's change event.
// - Missing references are tolerated: the row still keeps its value and calls back.
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/ui/ui.h"

namespace Tavik {

class UISlider : public engine::Component {
 public:
  engine::ui::Text* txtName = nullptr;
  engine::ui::Slider* slider = nullptr;
  engine::ui::Text* txtNumb = nullptr;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  std::function<void(float)> onValueChanged;

  void Init(const std::string& id, float value, float min, float max, std::function<void(float)> callback);
  void UpdateValue(float v);
  void SetValue(float v);
  float value() const { return curValue_; }
  // Takes over the slider's change event (done when created).
  void Bind();

 protected:
  void OnCreate() override { Bind(); }

 private:
  float curValue_ = 0.0f;
  bool silent_ = false;  // set while Init changes range and value
};

}  // namespace Tavik
