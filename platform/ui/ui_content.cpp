#include "platform/ui/ui_content.h"

#include <map>

#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/render/renderers.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui.h"

namespace engine {

namespace {

// An icon by name for content. Until the app sets the library's root, icons come from the
// "ui/icons" folder of the content being loaded.
std::shared_ptr<ui::Sprite> ContentIcon(const std::string& name) {
  if (ui::SpriteLibrary::root().empty())
    if (Content* content = Content::Current()) ui::SpriteLibrary::SetRoot((content->root() / "ui" / "icons").string());
  return ui::SpriteLibrary::Get(name);
}

// A UI icon as a scene sprite (centred pivot), made once per icon.
std::shared_ptr<Sprite> SceneSpriteFromIcon(const std::string& name) {
  static std::map<std::string, std::pair<std::weak_ptr<ui::Sprite>, std::shared_ptr<Sprite>>> cache;
  std::shared_ptr<ui::Sprite> icon = ContentIcon(name);
  if (!icon || !icon->texture) return nullptr;
  auto& entry = cache[name];
  if (entry.second && entry.first.lock() == icon) return entry.second;
  const glm::vec4 b = icon->border;  // left, bottom, right, top -> left, top, right, bottom
  auto sprite = Sprite::Create(icon->texture, icon->rect, {0.5f, 0.5f}, icon->pixelsPerUnit, {b.x, b.w, b.z, b.y});
  if (sprite) sprite->name = name;
  entry = {icon, sprite};
  return sprite;
}

}  // namespace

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
  Image::SetIconSource(&ContentIcon);
  SpriteRenderer::SetSpriteSource(&SceneSpriteFromIcon);
}

}  // namespace engine
