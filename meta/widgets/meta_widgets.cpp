/*
 * Creates the meta screens' widgets as child objects and returns them for the caller to adjust or
 * keep by handle. Larger pieces are put together from smaller ones: a labelled button is a Node
 * with a panel, a stretched label and perhaps an icon. Pictures go through Icon, which gives the
 * sprite library a root folder if it has none yet, and panels share one sliced sprite.
 */
#include "meta/widgets/meta_widgets.h"

#include "framework/profile/skin_data.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/ui/sprite.h"
#include "squad/skins/skin_controller.h"

namespace Tavik::MetaUi {

using engine::GameObject;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

GameObject* MakeCanvas(GameObject& root) {
  GameObject* canvas = root.world().CreateObject("Canvas", &root);
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<engine::ui::Canvas>();
  return canvas;
}

// The header's anchors are points, with min equal to max, so size is the widget's own size and
// position its offset from that point: kTop with y -180 lies 180 below the top.
GameObject* Node(GameObject& parent, const char* name, Anchor a, glm::vec2 size, glm::vec2 position) {
  GameObject* o = parent.world().CreateObject(name, &parent);
  auto& rt = o->AddComponent<RectTransform>();
  rt.SetAnchors(a.min, a.max);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
  return o;
}

GameObject* Stretch(GameObject& parent, const char* name) {
  GameObject* o = parent.world().CreateObject(name, &parent);
  o->AddComponent<RectTransform>().Stretch();
  return o;
}

std::shared_ptr<engine::ui::Sprite> Icon(const std::string& name) {
  // Filled in only while empty, so a root set by the app is kept. With no content loaded it stays
  // empty and the next call tries again.
  if (engine::ui::SpriteLibrary::root().empty())
    if (engine::Content* content = engine::Content::Current())
      engine::ui::SpriteLibrary::SetRoot((content->root() / "ui" / "icons").string());
  return engine::ui::SpriteLibrary::Get(name);
}

std::shared_ptr<engine::ui::Sprite> PanelSprite() {
  // A weak reference, so the cache does not keep the sprite alive; once its owners let go, the
  // next call builds it again. A missing base icon is not cached and is looked up anew each time.
  static std::weak_ptr<engine::ui::Sprite> cached;
  if (auto s = cached.lock()) return s;
  std::shared_ptr<engine::ui::Sprite> base = Icon("panel");
  if (!base) return nullptr;
  // Sliced as a copy, so the plain "panel" icon keeps its own border.
  auto sliced = std::make_shared<engine::ui::Sprite>(*base);
  // The same border on all four sides: a sprite 100 wide gets 30 each side, leaving 40 in the
  // middle to stretch.
  const float b = sliced->rect.width * 0.3f;
  sliced->border = glm::vec4(b);
  engine::ui::SpriteLibrary::Put("panel_sliced", sliced);
  cached = sliced;
  return sliced;
}

Image& AddImage(GameObject& o, const std::string& icon, glm::vec4 colour, bool raycast) {
  Image& im = o.AddComponent<Image>();
  im.SetSprite(Icon(icon));
  im.color = colour;
  im.preserveAspect = true;
  im.raycastTarget = raycast;
  return im;
}

Image& AddPanel(GameObject& o, glm::vec4 colour, bool raycast) {
  Image& im = o.AddComponent<Image>();
  im.SetSprite(PanelSprite());
  // Aspect is not preserved here as it is for icons: a panel has to fill its rectangle, and
  // slicing keeps the corners in shape.
  im.type = engine::ui::ImageType::Sliced;
  im.color = colour;
  im.raycastTarget = raycast;
  return im;
}

Text& AddText(GameObject& o, const std::string& value, float size, glm::vec4 colour,
              engine::ui::TextAnchor alignment) {
  Text& t = o.AddComponent<Text>();
  t.text = value;
  t.fontSize = size;
  t.color = colour;
  t.alignment = alignment;
  t.horizontalWrap = false;
  return t;
}

engine::ui::Button& AddButton(GameObject& parent, const char* name, Anchor a, glm::vec2 size, glm::vec2 position,
                              glm::vec4 colour, const std::string& label, const char* icon) {
  GameObject* o = Node(parent, name, a, size, position);
  // The panel takes the taps for the whole button; the icon added below is not a raycast target.
  AddPanel(*o, colour, /*raycast*/ true);
  auto& button = o->AddComponent<engine::ui::Button>();
  // All inner sizes follow the height. At 140 high the icon is 84, the label moves 42 right to
  // make room, the font is 58.8 and the icon sits 84 * 0.5 + 24 = 66 from the left edge.
  const float iconSize = size.y * 0.6f;
  GameObject* l = Stretch(*o, "Label");
  if (icon != nullptr) l->GetComponent<RectTransform>()->SetAnchoredPosition({iconSize * 0.5f, 0.0f});
  AddText(*l, label, size.y * 0.42f, kWhite);
  if (icon != nullptr) {
    GameObject* i = Node(*o, "Icon", kLeft, {iconSize, iconSize}, {iconSize * 0.5f + 24.0f, 0.0f});
    AddImage(*i, icon, kWhite);
  }
  return button;
}

engine::ui::Button& AddTextButton(GameObject& parent, const char* name, Anchor a, glm::vec2 size,
                                  glm::vec2 position, const std::string& label) {
  GameObject* o = Node(parent, name, a, size, position);
  Image& back = o->AddComponent<Image>();
  back.color = glm::vec4(0.0f, 0.0f, 0.0f, 0.01f);  // a hit area; the text is what shows
  auto& button = o->AddComponent<engine::ui::Button>();
  GameObject* l = Stretch(*o, "Label");
  AddText(*l, label, size.y * 0.46f, kSoftWhite);
  return button;
}

void ShowSkinPicture(SkinController& model, const SkinData& skin) {
  model.SetSkin(&skin);
  // Alpha is fixed at 1, so a skin colour's own alpha cannot fade the character. Without an image
  // on the object the tint is skipped.
  if (Image* im = model.GetComponent<Image>()) im->color = glm::vec4(skin.Color.r, skin.Color.g, skin.Color.b, 1.0f);
}

Image& AddBackdrop(GameObject& canvas, glm::vec4 colour) {
  GameObject* back = Stretch(canvas, "Background");
  Image& bg = back->AddComponent<Image>();
  bg.color = colour;
  return bg;
}

}  // namespace Tavik::MetaUi
