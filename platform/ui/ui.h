#pragma once
// The retained UI canvas: rect transforms, canvases, graphics, controls. Headless-safe (no GL).
//
// Usage:
//   auto* canvasObj = world.CreateObject("HUD");
//   auto& canvas = canvasObj->AddComponent<engine::ui::Canvas>();          // overlay, 720 x 1280 reference
//   auto* b = world.CreateObject("Play", canvasObj);
//   auto& rt = b->AddComponent<engine::ui::RectTransform>();
//   rt.SetAnchors({0.5f, 0}, {0.5f, 0}); rt.SetSizeDelta({300, 120}); rt.SetAnchoredPosition({0, 200});
//   b->AddComponent<engine::ui::Image>().SetSprite(engine::ui::SpriteLibrary::Get("play"));
//   b->AddComponent<engine::ui::Button>().onClick.AddListener([] { StartLevel(); });
//
// Spaces. UI space is y UP (like the anchors: (0,0) is the bottom-left of the parent). An overlay
// canvas's world space is screen pixels with the origin at the BOTTOM-left; the engine's screen
// space (pointer, Renderer2D) is y DOWN from the top-left: convert with ScreenToCanvasWorld /
// CanvasWorldToScreen (or the RectTransformUtility-style helpers below).
//
// RectTransform and the core Transform. The rect transform holds anchors, pivot, sizeDelta and
// anchoredPosition; it WRITES the core Transform's localPosition (x, y; z is kept) from them on
// each layout pass. Rotation and scale stay the core Transform's (tweens of scale and rotation
// just work). When other code moves the object's localPosition (a tween, SetLocalPosition), the
// next layout pass takes the change into anchoredPosition, so both ways of moving agree.
//
// Canvas. Root canvases lay out their tree each frame before drawing (and on demand for hit tests
// and the test driver). ScreenSpaceOverlay and ScreenSpaceCamera canvases cover the screen
// (engine::Screen); the camera mode is laid out and hit like an overlay, drawn in sortOrder.
// A WorldSpace canvas keeps its own rect; it is drawn and hit only when a projection hook is set
// (Canvas::worldToScreen), since the 2D batch has no 3D camera. The scaler (reference resolution,
// match width-or-height, default 720 x 1280 and 0.5) sets scaleFactor: pow(2, lerp(log2(w/refW),
// log2(h/refH), match)). A nested Canvas draws as part of its root canvas.
//
// Draw order: canvases by sortOrder (equal: creation order), inside one canvas depth-first in
// sibling order (later siblings on top). The topmost hit is the last drawn under the pointer.
//
// CanvasGroup: alpha multiplies down the tree; interactable=false makes every Selectable under it
// non-interactable; blocksRaycasts=false makes the graphics under it transparent to the pointer.
// Inactive objects and disabled graphics are neither drawn nor hit. RectMask2D clips drawing and
// hits of its descendants to its rect.
//
// Content (ui_content.h registers the types; enums by name, colours "#RRGGBB(AA)", references
// by object path in the same file, actions as action lists):
//   RectTransform  anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition
//   Canvas         renderMode, sortOrder, scaleWithScreenSize, referenceResolution,
//                  matchWidthOrHeight, constantScaleFactor
//   CanvasGroup    alpha, interactable, blocksRaycasts, ignoreParentGroups;   RectMask2D: none
//   Image          sprite (an icon name for SpriteLibrary), color, raycastTarget, imageType,
//                  preserveAspect, fillMethod, fillOrigin, fillClockwise, fillAmount
//   Text           text, fontSize, color, raycastTarget, alignment, wrap, verticalOverflow,
//                  bestFit, bestFitMin, bestFitMax, supportRichText, lineSpacing
//   Selectables    interactable, colors {normalColor, pressedColor, disabledColor}, targetGraphic;
//                  Button onClick; Toggle isOn, graphic, onValueChanged; Slider minValue,
//                  maxValue, wholeNumbers, value, fillRect, handleRect, onValueChanged
//   ScrollRect     content, viewport, horizontal, vertical, clamped, onValueChanged
// Setters run only for changed values (so saving touches nothing) and never notify: content
// actions are bound after the values are set. References read from content replace the code
// pointers when the component is created.
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/message.h"
#include "platform/render/rect.h"
#include "platform/render/renderer_2d.h"
#include "platform/ui/font.h"
#include "platform/ui/sprite.h"

namespace engine::ui {

class Canvas;
class Graphic;

// A listener list with Unity-like AddListener / RemoveAllListeners, plus data-bound actions
// (object + method by name) that run after the code listeners. Invoking iterates a snapshot; each
// listener runs behind the exception barrier.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  int AddListener(Listener l) {
    listeners_.push_back({++nextId_, std::make_shared<Listener>(std::move(l))});
    return nextId_;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  ActionList persistent;  // bound in content: called with no argument
  void Invoke(Args... args) const {
    auto snapshot = listeners_;
    for (const auto& e : snapshot) Guarded("ui event listener", [&] { (*e.fn)(args...); });
    if (!persistent.empty()) Guarded("ui event action", [&] { persistent.Invoke(); });
  }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Listener> fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 0;
};

// ---------------------------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------------------------

// The rect of a child inside a parent rect (both in the parent's local space, y up), and the
// child's pivot position in that space.
struct RectLayout {
  Rect rect;           // the child's rect in its own local space (relative to its pivot)
  glm::vec2 localPosition{0.0f};  // the pivot, relative to the parent's pivot
};
RectLayout ComputeRectLayout(const Rect& parentRect, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                             glm::vec2 sizeDelta, glm::vec2 anchoredPosition);
float ComputeScaleFactor(glm::vec2 screenSize, glm::vec2 referenceResolution, float matchWidthOrHeight);

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  glm::vec2 pivot() const { return pivot_; }
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  glm::vec2 anchoredPosition() const;
  void SetAnchorMin(glm::vec2 v) { anchorMin_ = v; Apply(); }
  void SetAnchorMax(glm::vec2 v) { anchorMax_ = v; Apply(); }
  void SetAnchors(glm::vec2 min, glm::vec2 max) { anchorMin_ = min; anchorMax_ = max; Apply(); }
  void SetPivot(glm::vec2 v) { pivot_ = v; Apply(); }
  void SetSizeDelta(glm::vec2 v) { sizeDelta_ = v; Apply(); }
  void SetAnchoredPosition(glm::vec2 v);
  // Stretches over the whole parent (anchors 0..1, size delta 0, position 0).
  void Stretch();
  void SetSizeWithCurrentAnchors(bool horizontal, float size);

  // The rect in local space (relative to the pivot), in UI units.
  Rect rect() const;
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec3, 4> GetWorldCorners() const;
  // The world-space axis-aligned bounds, and the same in screen pixels (y down).
  Rect WorldRect() const;
  Rect ScreenRect() const;
  bool ContainsScreenPoint(glm::vec2 screenPoint) const;
  // Screen point (y down) -> local point (y up, relative to the pivot). False when the canvas
  // cannot map it (world space without a projection).
  bool ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& outLocal) const;

  // Writes localPosition from the layout values (also done by each layout pass).
  void Apply();
  // Takes an outside change of localPosition into anchoredPosition.
  void SyncFromTransform() const;
  Canvas* canvas() const;
  RectTransform* parentRect() const;

 protected:
  void OnCreate() override { Apply(); }

 private:
  friend class Canvas;

 public:
  template <class V>
  void Describe(V& v) {
    glm::vec2 amin = anchorMin_, amax = anchorMax_, p = pivot_, size = sizeDelta_, pos = anchoredPosition();
    const glm::vec2 posBefore = pos;
    v("anchorMin", amin);
    v("anchorMax", amax);
    v("pivot", p);
    v("sizeDelta", size);
    v("anchoredPosition", pos);
    if (amin != anchorMin_) SetAnchorMin(amin);
    if (amax != anchorMax_) SetAnchorMax(amax);
    if (p != pivot_) SetPivot(p);
    if (size != sizeDelta_) SetSizeDelta(size);
    if (pos != posBefore) SetAnchoredPosition(pos);
  }

 private:
  glm::vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f}, sizeDelta_{100.0f};
  mutable glm::vec2 anchoredPosition_{0.0f};
  mutable glm::vec3 written_{0.0f};
  mutable bool hasWritten_ = false;
};

// RectTransformUtility-style helpers. Screen points are y down.
glm::vec2 CanvasWorldToScreen(const Canvas* canvas, glm::vec3 world);
glm::vec2 ScreenToCanvasWorld(const Canvas* canvas, glm::vec2 screen);
glm::vec2 WorldToScreenPoint(const Canvas* canvas, glm::vec3 world);  // same as CanvasWorldToScreen

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
constexpr std::array<const char*, 3> EnumNames(RenderMode) { return {"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"}; }

// What a canvas draws, in screen pixels (y down), in order. The canvas's drawer replays it into
// Renderer2D; tests read it directly.
struct DrawItem {
  enum class Kind { Quad, Corners, Triangles, PushClip, PopClip } kind = Kind::Quad;
  Rect rect;                              // Quad: screen rect; PushClip: the clip
  Rect uv{0, 0, 1, 1};
  std::array<glm::vec2, 4> corners{};     // Corners (bottom-left, bottom-right, top-right, top-left)
  std::array<glm::vec2, 4> cornerUvs{};
  std::vector<Vertex2D> triangles;        // Triangles
  const TextureBase* texture = nullptr;
  glm::vec4 colour{1.0f};
  const Graphic* source = nullptr;
};
struct DrawList {
  std::vector<DrawItem> items;
  void Clear() { items.clear(); }
  void Replay(Renderer2D& r) const;
  // Items drawn by one graphic.
  std::vector<const DrawItem*> ItemsOf(const Graphic* g) const;
};

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortOrder = 0;
  Camera* worldCamera = nullptr;  // ScreenSpaceCamera / WorldSpace
  // Scaler
  bool scaleWithScreenSize = true;
  glm::vec2 referenceResolution{720.0f, 1280.0f};
  float matchWidthOrHeight = 0.5f;
  float constantScaleFactor = 1.0f;  // when not scaling with screen size
  // World space: maps a world point to a screen point (y down); unset = not drawn or hit.
  std::function<std::optional<glm::vec2>(glm::vec3)> worldToScreen;

  float scaleFactor() const;
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // Lays out the whole tree (rect transforms write their local positions).
  void UpdateLayout();
  // Lays out and fills `out` with this canvas's drawing.
  void BuildDrawList(DrawList& out);
  const DrawList& lastDrawList() const { return lastDrawList_; }
  // The graphics under a screen point, topmost first (raycast targets only, honouring groups,
  // masks and activity).
  std::vector<Graphic*> RaycastAll(glm::vec2 screenPoint);

  static std::vector<Canvas*> RootCanvases(World& world);  // in draw order

  template <class V>
  void Describe(V& v) {
    v("renderMode", renderMode);
    v("sortOrder", sortOrder);
    v("scaleWithScreenSize", scaleWithScreenSize);
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("constantScaleFactor", constantScaleFactor);
  }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetupRoot();
  Renderer2D::DrawerHandle drawer_;
  DrawList lastDrawList_;
  int creationIndex_ = 0;
};

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
  template <class V>
  void Describe(V& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
  }
};

class RectMask2D : public Component {};

// ---------------------------------------------------------------------------------------------------
// Graphics
// ---------------------------------------------------------------------------------------------------

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;
  // Multiplied into the drawn colour by a Selectable's transition (kept apart from color).
  glm::vec4 tint{1.0f};

  RectTransform* rectTransform() const;
  Canvas* canvas() const;
  // color x tint x the alpha of the canvas groups above.
  glm::vec4 DrawnColour() const;
  // Drawn at all (active, enabled, inside an enabled canvas, drawn alpha > 0).
  bool IsDrawn() const;
  virtual void Draw(DrawList& out, const Rect& clipScreen) const {}
  // A raycast target that the pointer at this point hits (activity, groups and masks included).
  bool Raycast(glm::vec2 screenPoint) const;

 protected:
  template <class V>
  void DescribeGraphic(V& v) {
    v("color", color);
    v("raycastTarget", raycastTarget);
  }
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
constexpr std::array<const char*, 3> EnumNames(ImageType) { return {"Simple", "Sliced", "Filled"}; }
constexpr std::array<const char*, 3> EnumNames(FillMethod) { return {"Horizontal", "Vertical", "Radial360"}; }
// Horizontal: Left 0 / Right 1. Vertical: Bottom 0 / Top 1. Radial360: Bottom 0, Right 1, Top 2, Left 3.
class Image : public Graphic {
 public:
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v);  // clamped to [0, 1]; NaN reads as 0
  void Draw(DrawList& out, const Rect& clipScreen) const override;
  void SetNativeSize();

  // The sprite is saved and read as its icon name; an unknown icon logs an error (SpriteLibrary)
  // and leaves the image without a sprite (drawn as a plain colour quad). Content looks names up
  // through the icon source (SpriteLibrary::Get unless one is installed: the UI registration
  // installs one that first points an unset library root at the loaded content's icons).
  using IconSource = std::function<std::shared_ptr<Sprite>(const std::string& name)>;
  static void SetIconSource(IconSource source) { iconSource_ = std::move(source); }
  template <class V>
  void Describe(V& v) {
    std::string name = sprite_ ? sprite_->name : std::string();
    const std::string nameBefore = name;
    float fill = fillAmount_;
    v("sprite", name);
    DescribeGraphic(v);
    v("imageType", type);  // "type" names the component in content
    v("preserveAspect", preserveAspect);
    v("fillMethod", fillMethod);
    v("fillOrigin", fillOrigin);
    v("fillClockwise", fillClockwise);
    v("fillAmount", fill);
    if (name != nameBefore) SetSprite(name.empty() ? nullptr : (iconSource_ ? iconSource_(name) : SpriteLibrary::Get(name)));
    if (fill != fillAmount_) SetFillAmount(fill);
  }

 private:
  inline static IconSource iconSource_;
  std::shared_ptr<Sprite> sprite_;
  float fillAmount_ = 1;
};

class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool horizontalWrap = true;
  bool verticalOverflow = true;
  bool bestFit = false;
  int bestFitMin = 10, bestFitMax = 40;
  bool supportRichText = true;
  float lineSpacing = 1;
  std::shared_ptr<Font> font;  // default DejaVu Sans

  Text() { raycastTarget = false; }
  const std::string& GetText() const { return text; }
  void SetText(std::string t) { text = std::move(t); }
  // The layout for the current rect at the canvas scale.
  TextLayout Layout() const;
  float preferredWidth() const;
  float preferredHeight() const;
  void Draw(DrawList& out, const Rect& clipScreen) const override;

  template <class V>
  void Describe(V& v) {
    v("text", text);
    v("fontSize", fontSize);
    DescribeGraphic(v);
    v("alignment", alignment);
    v("wrap", horizontalWrap);
    v("verticalOverflow", verticalOverflow);
    v("bestFit", bestFit);
    v("bestFitMin", bestFitMin);
    v("bestFitMax", bestFitMax);
    v("supportRichText", supportRichText);
    v("lineSpacing", lineSpacing);
  }
};

// ---------------------------------------------------------------------------------------------------
// Pointer events
// ---------------------------------------------------------------------------------------------------

struct PointerEventData {
  glm::vec2 position{0.0f};       // screen pixels, y down
  glm::vec2 pressPosition{0.0f};
  glm::vec2 delta{0.0f};
  bool dragging = false;
  GameObject* pointerPress = nullptr;
  GameObject* pointerCurrentRaycast = nullptr;
};

class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
class IBeginDragHandler { public: virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
class IDragHandler { public: virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
class IEndDragHandler { public: virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };

// ---------------------------------------------------------------------------------------------------
// Controls
// ---------------------------------------------------------------------------------------------------

struct ColorBlock {
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  template <class V>
  void Describe(V& v) {
    v("normalColor", normalColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
  }
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  ColorBlock colors;
  Graphic* targetGraphic = nullptr;  // default: the Graphic on this object

  bool interactable() const { return interactable_; }
  void SetInteractable(bool v);
  // interactable and no CanvasGroup above forbids it, and active and enabled.
  bool IsInteractable() const;
  bool pressed() const { return pressed_; }
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  // Applies the tint for the current state to the target graphic.
  void UpdateTint();

  template <class V>
  void Describe(V& v) {
    DescribeSelectable(v);
  }

 protected:
  template <class V>
  void DescribeSelectable(V& v) {
    bool on = interactable_;
    v("interactable", on);
    v("colors", colors);
    ContentRef(v, "targetGraphic", targetGraphic, targetGraphicRef_);
    if (on != interactable_) SetInteractable(on);
  }
  // A reference field kept in a handle (content resolves it once the whole file exists) and
  // copied into the code pointer when the component is created.
  template <class V, class T>
  static void ContentRef(V& v, const char* name, T* current, ComponentHandle<T>& ioRef) {
    if (current && ioRef.get() != current) ioRef = MakeHandle(current);
    v(name, ioRef);
  }
  template <class T>
  static void TakeContentRef(T*& ioPointer, const ComponentHandle<T>& ref) {
    if (T* p = ref.get()) ioPointer = p;
  }
  void OnCreate() override;
  void OnUpdate() override { UpdateTint(); }
  void OnDisable() override;
  Graphic* Target() const;

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  ComponentHandle<Graphic> targetGraphicRef_;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;
  void OnPointerClick(PointerEventData& e) override;
  // What a click does, without a pointer (keyboard, tests).
  void Press();
  template <class V>
  void Describe(V& v) {
    DescribeSelectable(v);
    v("onClick", onClick.persistent);
  }
};

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Graphic* graphic = nullptr;  // the checkmark, shown while on
  UiEvent<bool> onValueChanged;
  bool isOn() const { return isOn_; }
  void SetIsOn(bool v);
  void SetIsOnWithoutNotify(bool v);
  void OnPointerClick(PointerEventData& e) override;
  template <class V>
  void Describe(V& v) {
    DescribeSelectable(v);
    bool on = isOn_;
    v("isOn", on);
    ContentRef(v, "graphic", graphic, graphicRef_);
    if (on != isOn_) SetIsOnWithoutNotify(on);
    v("onValueChanged", onValueChanged.persistent);
  }

 protected:
  void OnCreate() override {
    TakeContentRef(graphic, graphicRef_);
    Selectable::OnCreate();
    Show();
  }

 private:
  void Show();
  bool isOn_ = true;
  ComponentHandle<Graphic> graphicRef_;
};

class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
 public:
  RectTransform* fillRect = nullptr;    // stretched from the left to the value
  RectTransform* handleRect = nullptr;  // placed at the value
  UiEvent<float> onValueChanged;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool wholeNumbers() const { return whole_; }
  void SetWholeNumbers(bool v);
  float value() const { return value_; }
  // Clamped to the range (rounded with wholeNumbers); notifies when the value changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t);
  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override {}
  void OnDrag(PointerEventData& e) override;
  template <class V>
  void Describe(V& v) {
    DescribeSelectable(v);
    float lo = min_, hi = max_, value = value_;
    bool whole = whole_;
    v("minValue", lo);
    v("maxValue", hi);
    v("wholeNumbers", whole);
    v("value", value);
    ContentRef(v, "fillRect", fillRect, fillRectRef_);
    ContentRef(v, "handleRect", handleRect, handleRectRef_);
    if (lo != min_ || hi != max_ || whole != whole_ || value != value_) {
      // Range first, without notifying, then the value clamped to it.
      if (std::isfinite(lo)) min_ = lo;
      if (std::isfinite(hi)) max_ = hi;
      whole_ = whole;
      SetValueWithoutNotify(value);
    }
    v("onValueChanged", onValueChanged.persistent);
  }

 protected:
  void OnCreate() override {
    TakeContentRef(fillRect, fillRectRef_);
    TakeContentRef(handleRect, handleRectRef_);
    Selectable::OnCreate();
    UpdateVisuals();
  }

 private:
  ComponentHandle<RectTransform> fillRectRef_, handleRectRef_;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void SetFromPointer(glm::vec2 screen);
  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
};

// A caption and a list of options. Clicking opens a list of option buttons over everything
// (a child "Dropdown List" built under the root canvas); picking one sets the value.
class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
  };
  std::vector<OptionData> options;
  Text* captionText = nullptr;
  UiEvent<int> onValueChanged;
  float itemHeight = 60;

  int value() const { return value_; }
  void SetValue(int v);                // clamped to the options; notifies on change
  void SetValueWithoutNotify(int v);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  void RefreshShownValue();
  void Show();
  void Hide();
  bool expanded() const { return list_ != nullptr; }
  void OnPointerClick(PointerEventData& e) override;

 protected:
  void OnDisable() override;

 private:
  int value_ = 0;
  GameObject* list_ = nullptr;
};

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;  // default: this object's rect
  bool horizontal = false;
  bool vertical = true;
  bool clamped = true;                // content stays inside its scroll range
  UiEvent<glm::vec2> onValueChanged;  // normalizedPosition

  // 0..1 per axis: x 0 = left end, y 1 = top end (as content moves up, y goes to 0).
  glm::vec2 normalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 p);
  // Moves the content by a delta in UI units (clamped); notifies when it moved.
  void ScrollBy(glm::vec2 delta);
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  template <class V>
  void Describe(V& v) {
    ContentRef(v, "content", content, contentRef_);
    ContentRef(v, "viewport", viewport, viewportRef_);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("clamped", clamped);
    v("onValueChanged", onValueChanged.persistent);
  }

 protected:
  void OnCreate() override {
    if (RectTransform* p = contentRef_.get()) content = p;
    if (RectTransform* p = viewportRef_.get()) viewport = p;
  }

 private:
  template <class V, class T>
  static void ContentRef(V& v, const char* name, T* current, ComponentHandle<T>& ioRef) {
    if (current && ioRef.get() != current) ioRef = MakeHandle(current);
    v(name, ioRef);
  }
  ComponentHandle<RectTransform> contentRef_, viewportRef_;
  RectTransform* View() const;
  glm::vec2 Range() const;  // how far the content can move per axis (>= 0)
  glm::vec2 dragStartContent_{0.0f};
  glm::vec2 dragStartPointer_{0.0f};
};

// Registers the UI components' by-name methods (SetActive-like calls from content bindings).
void RegisterUiMethods();

}  // namespace engine::ui
