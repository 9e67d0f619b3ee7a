#include "platform/sdk/toast_overlay.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/ui/sprite.h"

namespace engine {

namespace {

constexpr float kPadX = 28.0f;
constexpr float kPadY = 18.0f;
constexpr float kFontSize = 30.0f;
constexpr float kBottom = 170.0f;  // UI units from the bottom edge
const glm::vec4 kPanelColour{0.10f, 0.10f, 0.11f, 0.88f};

// A white rounded square, sliced so its corners keep their radius at any panel size.
std::shared_ptr<ui::Sprite> RoundedPanel() {
  static const std::shared_ptr<ui::Sprite> sprite = [] {
    const char* icon =
        R"({"size": [64, 64], "layers": [{"fill": "#ffffff",)"
        R"( "path": "M 20 0 L 44 0 Q 64 0 64 20 L 64 44 Q 64 64 44 64 L 20 64 Q 0 64 0 44 L 0 20 Q 0 0 20 0 Z"}]})";
    std::string error;
    std::shared_ptr<ui::Sprite> s = ui::RasteriseIcon(icon, 64, &error);
    if (!s) {
      Log::Error("[phone] toast panel: " + error);
      return s;
    }
    s->name = "toast_panel";
    s->border = glm::vec4(22.0f);
    return s;
  }();
  return sprite;
}

bool SameRecord(const PhoneBridge::Record& a, const PhoneBridge::Record& b) {
  return a.kind == b.kind && a.durationMs == b.durationMs && a.amplitude == b.amplitude && a.text == b.text;
}

}  // namespace

ToastOverlay& ToastOverlay::Install(World& world, PhoneBridge& phone, Scene* home) {
  Scene& scene = home ? *home : world.dontDestroyOnLoadScene();
  // Built inactive and switched on at the end: a canvas takes its place in the drawing order
  // when it is enabled, so the sort order must be set first.
  ToastOverlay* overlay = nullptr;
  world.Instantiate(scene, "ToastOverlay", true, [&](GameObject& object) {
    object.AddComponent<ui::Canvas>().sortOrder = kSortOrder;
    object.AddComponent<ui::RectTransform>().Stretch();
    overlay = &object.AddComponent<ToastOverlay>();
    overlay->phone_ = &phone;
  });
  overlay->Remember();  // what is in the history already was someone else's moment
  return *overlay;
}

void ToastOverlay::Remember() {
  const auto& h = phone_->history();
  seenSize_ = h.size();
  seenBack_ = h.empty() ? nullptr : &h.back();
  seenCopy_ = h.empty() ? PhoneBridge::Record{} : h.back();
}

bool ToastOverlay::TakeNewToast(std::string& outText) {
  if (phone_ == nullptr) return false;
  const auto& h = phone_->history();
  if (h.empty()) {
    Remember();
    return false;
  }
  if (seenBack_ == &h.back() && seenSize_ == h.size() && SameRecord(h.back(), seenCopy_)) return false;
  // Records stay where they are while kept: the ones after the remembered newest are new. When
  // it is gone (the history was cleared, or it dropped out), everything kept is new.
  std::size_t firstNew = 0;
  if (seenBack_ != nullptr) {
    for (std::size_t i = h.size(); i-- > 0;) {
      if (&h[i] == seenBack_ && SameRecord(h[i], seenCopy_)) {
        firstNew = i + 1;
        break;
      }
    }
  }
  bool found = false;
  for (std::size_t i = h.size(); i-- > firstNew;) {
    if (h[i].kind == PhoneBridge::Record::Kind::Toast) {
      outText = h[i].text;
      found = true;
      break;
    }
  }
  Remember();
  return found;
}

void ToastOverlay::Show(std::string_view text) {
  text_ = std::string(text);
  shownFor_ = 0.0;
  shownFrame_ = world().time().frameCount();

  GameObject* panel = panel_.get();
  if (panel == nullptr) {
    panel = world().CreateObject("Toast", &gameObject());
    panel_ = MakeHandle(panel);
    auto& rt = panel->AddComponent<ui::RectTransform>();
    rt.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    rt.SetPivot({0.5f, 0.0f});
    rt.SetAnchoredPosition({0.0f, kBottom});
    auto& group = panel->AddComponent<ui::CanvasGroup>();
    group.blocksRaycasts = false;  // a toast never takes a press from the game
    group.interactable = false;
    fade_ = MakeHandle(&group);
    auto& image = panel->AddComponent<ui::Image>();
    image.color = kPanelColour;
    image.raycastTarget = false;
    if (auto sprite = RoundedPanel()) {
      image.SetSprite(sprite);
      image.type = ui::ImageType::Sliced;
    }
    GameObject* label = world().CreateObject("Text", panel);
    label->AddComponent<ui::RectTransform>();
    auto& t = label->AddComponent<ui::Text>();
    t.fontSize = kFontSize;
    t.color = glm::vec4(1.0f);
    t.alignment = ui::TextAnchor::MiddleCenter;
    t.supportRichText = false;  // shown exactly as given
    t.raycastTarget = false;
  }
  if (ui::CanvasGroup* g = fade_.get()) g->alpha = 1.0f;

  // Fit the panel to the text: one line up to kMaxTextWidth, wrapped beyond.
  GameObject* label = panel->FindChild("Text");
  ui::Text* t = label ? label->GetComponent<ui::Text>() : nullptr;
  if (t == nullptr) return;
  t->text = text_;
  const float width = std::min(kMaxTextWidth, std::ceil(t->preferredWidth()) + 2.0f);
  auto* labelRect = label->GetComponent<ui::RectTransform>();
  labelRect->SetSizeDelta({width, 10000.0f});
  const float height = std::max(kFontSize, std::ceil(t->preferredHeight()) + 2.0f);
  labelRect->SetSizeDelta({width, height});
  panel->GetComponent<ui::RectTransform>()->SetSizeDelta({width + 2.0f * kPadX, height + 2.0f * kPadY});
}

void ToastOverlay::Hide() {
  if (GameObject* p = panel_.get()) Destroy(p);
  panel_.Reset();
  fade_.Reset();
  text_.clear();
}

void ToastOverlay::OnLateUpdate() {
  std::string text;
  if (TakeNewToast(text)) Show(text);
  if (!panel_) return;
  const Time& time = world().time();
  // The frame a toast went up in does not count: it was on screen for none of it.
  if (time.frameCount() != shownFrame_) shownFor_ += time.unscaledDeltaTime();
  if (shownFor_ >= kShowSeconds + kFadeSeconds) {
    Hide();
    return;
  }
  const double fade = shownFor_ <= kShowSeconds ? 1.0 : 1.0 - (shownFor_ - kShowSeconds) / kFadeSeconds;
  if (ui::CanvasGroup* g = fade_.get()) g->alpha = static_cast<float>(std::clamp(fade, 0.0, 1.0));
}

}  // namespace engine
