#include "platform/ui/ui_content.h"

#include "platform/data/registry.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui.h"

namespace engine {

void RegisterUiComponents(Registry& r) {
  using namespace ui;
  r.AddComponent<RectTransform>("RectTransform");
  r.AddComponent<Canvas>("Canvas");
  r.AddComponent<CanvasGroup>("CanvasGroup");
  r.AddComponent<RectMask2D>("RectMask2D");
  r.AddComponent<Image>("Image");
  r.AddComponent<Text>("Text");
  r.AddComponent<Button>("Button");
  r.AddComponent<Toggle>("Toggle");
  r.AddComponent<Slider>("Slider");
  r.AddComponent<ScrollRect>("ScrollRect");
  r.AddComponent<EventSystem>("EventSystem");
  RegisterUiMethods();
}

}  // namespace engine
