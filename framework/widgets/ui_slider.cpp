/*
 * Ties a slider, its labels and a callback together, with slider events, Init and SetValue all
 * ending in UpdateValue, which stores the value before it notifies.
 */
#include "framework/widgets/ui_slider.h"

#include "framework/widgets/number_format.h"

#include <algorithm>
#include <cmath>

namespace Tavik {

void UISlider::Bind() {
  if (slider == nullptr) return;
  slider->onValueChanged.RemoveAllListeners();
  auto self = engine::MakeHandle(this);
  slider->onValueChanged.AddListener([self](float v) {
    if (UISlider* row = self.get()) {
      if (!row->silent_) row->UpdateValue(v);
    }
  });
}

void UISlider::Init(const std::string& id, float value, float min, float max, std::function<void(float)> callback) {
  if (txtName) txtName->SetText(id);
  onValueChanged = std::move(callback);
  minValue = min;
  maxValue = max;
  float shown = value;
  if (slider) {
    // Range changes can move the slider's value and raise its event; the flag stops Bind's
    // listener from passing that on to the new callback.
    silent_ = true;
    slider->SetMinValue(min);
    slider->SetMaxValue(max);
    slider->SetValueWithoutNotify(value);
    silent_ = false;
    shown = slider->value();
  } else if (std::isfinite(value)) {
    // std::clamp needs ordered bounds, so swapped ones are sorted: 30 with min 20 and max 5 gives
    // 20.
    shown = std::clamp(value, std::min(min, max), std::max(min, max));
  }
  UpdateValue(shown);
}

void UISlider::UpdateValue(float v) {
  curValue_ = v;
  if (txtNumb) txtNumb->SetText(FormatUpToTwoDecimals(v));
  if (onValueChanged) onValueChanged(v);
}

void UISlider::SetValue(float v) {
  if (slider) {
    slider->SetValue(v);
  } else {
    UpdateValue(v);
  }
}

}  // namespace Tavik
