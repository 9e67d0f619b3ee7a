/*
 * Lays out, draws and hit-tests a tree of UI objects, and runs the controls built on it. A root
 * canvas registers a drawer with Renderer2D; when that runs, BuildDrawList lays out the tree,
 * walks it parent before child while graphics append items in screen pixels, and Replay sends the
 * items to the renderer. Pointer picking lays out and walks the tree in the same order, then
 * reverses the result so that what is drawn last is hit first. Rects are measured from their pivot
 * in canvas units with y up, whereas draw items and pointer positions are pixels with y down;
 * CanvasWorldToScreen and ScreenToCanvasWorld convert between the two. Controls mostly change
 * anchors, positions and tints, which the next layout and draw pass turns into pixels.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/screen.h"

namespace engine::ui {

namespace {
bool Finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
glm::vec2 Xy(const glm::vec3& v) { return {v.x, v.y}; }
float ScreenH() { return float(Screen::height()); }
}  // namespace

// ---------------------------------------------------------------------------------------------------
// Layout maths
// ---------------------------------------------------------------------------------------------------

RectLayout ComputeRectLayout(const Rect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                             glm::vec2 sizeDelta, glm::vec2 anchoredPosition) {
  // The parent rect is measured from the parent's pivot, so the resulting position can be used
  // directly as a local position. Example: parent (-50, -50, 100, 100), anchors 0 to 1, pivot 0.5,
  // sizeDelta -20 on both axes. The anchors span 100, the size becomes 80, the rect is (-40, -40,
  // 80, 80) and the position is -50 + 100 * 0.5 = 0.
  const glm::vec2 pmin = parent.min(), psize = parent.size();
  const glm::vec2 a0 = pmin + psize * anchorMin;
  const glm::vec2 a1 = pmin + psize * anchorMax;
  const glm::vec2 size = (a1 - a0) + sizeDelta;
  RectLayout out;
  // Measured from the rect's own pivot: with pivot (0, 1) it runs from y = -height up to 0.
  out.rect = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
  out.localPosition = a0 + (a1 - a0) * pivot + anchoredPosition;
  return out;
}

// Blends the width and height ratios as powers of two, so doubling one axis and halving the other
// cancel out at match 0.5. Example: screen 1600x600 on reference 800x600 has logs 1 and 0, giving
// 2 at match 0, about 1.41 at 0.5 and 1 at match 1.
float ComputeScaleFactor(glm::vec2 screen, glm::vec2 ref, float match) {
  // Written as a negated test so that a NaN size also ends up here, as do zero and negative ones,
  // and none reaches the division or the logarithm.
  if (!(screen.x > 0 && screen.y > 0 && ref.x > 0 && ref.y > 0)) return 1.0f;
  match = std::clamp(std::isfinite(match) ? match : 0.5f, 0.0f, 1.0f);
  const float lw = std::log2(screen.x / ref.x), lh = std::log2(screen.y / ref.y);
  return std::pow(2.0f, lw + (lh - lw) * match);
}

// Outside world-space mode the root canvas is placed so that world units are pixels, and only y
// has to be flipped: at height 1080, world y 1000 becomes 80. A world-space root depends on its
// worldToScreen callback; without one, or when it yields no point, the result is NaN, which
// EmitRect and ScreenRect test for.
glm::vec2 CanvasWorldToScreen(const Canvas* canvas, glm::vec3 world) {
  const Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
  if (root && root->renderMode == RenderMode::WorldSpace) {
    if (root->worldToScreen)
      if (auto p = root->worldToScreen(world)) return *p;
    return {NAN, NAN};
  }
  return {world.x, ScreenH() - world.y};
}
glm::vec2 WorldToScreenPoint(const Canvas* canvas, glm::vec3 world) { return CanvasWorldToScreen(canvas, world); }
// Takes no account of the canvas, so it is the inverse only for roots that are not in world space.
// ScreenPointToLocalPoint turns world-space roots away before calling it.
glm::vec2 ScreenToCanvasWorld(const Canvas*, glm::vec2 screen) { return {screen.x, ScreenH() - screen.y}; }

// ---------------------------------------------------------------------------------------------------
// RectTransform
// ---------------------------------------------------------------------------------------------------

RectTransform* RectTransform::parentRect() const {
  // Looks at the direct parent alone. A plain object without a RectTransform in between cuts the
  // layout chain, and the rect below it is treated as loose.
  GameObject* p = gameObject().parent();
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(true); }

Rect RectTransform::rect() const {
  // A root canvas ignores its anchors, pivot and sizeDelta and takes the screen size in canvas
  // units, centred on its origin. At 1600x900 and scale 2 that is (-400, -225, 800, 450).
  if (const Canvas* c = GetComponent<Canvas>(); c && c->isRootCanvas() && c->renderMode != RenderMode::WorldSpace) {
    const float s = c->scaleFactor();
    const float w = float(Screen::width()) / s, h = float(Screen::height()) / s;
    return Rect(-w * 0.5f, -h * 0.5f, w, h);
  }
  RectTransform* parent = parentRect();
  if (!parent) return Rect(-pivot_.x * sizeDelta_.x, -pivot_.y * sizeDelta_.y, sizeDelta_.x, sizeDelta_.y);
  // Worked out afresh through all the parent rects on each call, so it follows a parent's change
  // at once but costs more the deeper the object sits. The possibly outdated anchoredPosition_
  // does no harm here, because it affects the position and not the rect.
  return ComputeRectLayout(parent->rect(), anchorMin_, anchorMax_, pivot_, sizeDelta_, anchoredPosition_).rect;
}

// Lets other code move the object through its Transform without the next layout undoing it. The
// difference from the position last written by Apply is added to anchoredPosition_: if Apply wrote
// x = 10 and x is now 25, the anchored x grows by 15. Before the first Apply there is nothing to
// compare with, so nothing is added.
void RectTransform::SyncFromTransform() const {
  const glm::vec3& lp = transform().localPosition();
  if (hasWritten_ && (lp.x != written_.x || lp.y != written_.y)) {
    glm::vec2 d(lp.x - written_.x, lp.y - written_.y);
    if (Finite(d)) anchoredPosition_ += d;
    written_ = lp;
  }
}

glm::vec2 RectTransform::anchoredPosition() const {
  SyncFromTransform();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
  // A pending Transform move has to be absorbed before the new value is stored. Otherwise the sync
  // inside Apply would add that move on top of it.
  SyncFromTransform();
  if (Finite(v)) anchoredPosition_ = v;
  Apply();
}

// With the anchors on the parent's corners and no extra size, the rect equals the parent's and
// keeps following it when the parent is resized.
void RectTransform::Stretch() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {0, 0};
  anchoredPosition_ = {0, 0};
  Apply();
}

// Solves the size formula of ComputeRectLayout for sizeDelta. Example: parent width 200 with
// anchors 0.25 and 0.75 spans 100, so a wanted width of 150 stores 50. Without a parent rect the
// span counts as 0 and sizeDelta is the size itself.
void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
  RectTransform* parent = parentRect();
  const glm::vec2 psize = parent ? parent->rect().size() : glm::vec2(0);
  const int i = horizontal ? 0 : 1;
  sizeDelta_[i] = size - psize[i] * (anchorMax_[i] - anchorMin_[i]);
  Apply();
}

void RectTransform::Apply() {
  if (const Canvas* c = GetComponent<Canvas>(); c && c->isRootCanvas()) return;  // the canvas places itself
  RectTransform* parent = parentRect();
  if (!parent) return;  // a loose rect keeps its own position
  // Must come before the layout is computed, or a position set directly on the Transform would be
  // overwritten below.
  SyncFromTransform();
  RectLayout l = ComputeRectLayout(parent->rect(), anchorMin_, anchorMax_, pivot_, sizeDelta_, anchoredPosition_);
  glm::vec3 lp = transform().localPosition();
  if (!Finite(l.localPosition)) return;
  // The Transform is written just when x or y differs, so repeated layout passes leave a settled
  // object untouched. lp started as a copy, which keeps its z.
  if (lp.x != l.localPosition.x || lp.y != l.localPosition.y) {
    lp.x = l.localPosition.x;
    lp.y = l.localPosition.y;
    transform().SetLocalPosition(lp);
  }
  // Read back from the Transform because SyncFromTransform compares for exact equality; a mismatch
  // here would later count as a move made from outside.
  written_ = transform().localPosition();
  hasWritten_ = true;
}

// The order is bottom left, top left, top right, bottom right in local space. This differs from
// the corner order of a DrawItem, which EmitRect fills as bottom left, bottom right, top right,
// top left.
std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
  const Rect r = rect();
  const Transform& t = transform();
  return {t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
          t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
}

// The axis-aligned box around the four corners, so it is larger than the control itself when that
// is rotated.
Rect RectTransform::WorldRect() const {
  auto c = GetWorldCorners();
  glm::vec2 mn = Xy(c[0]), mx = Xy(c[0]);
  for (auto& p : c) {
    mn = glm::min(mn, Xy(p));
    mx = glm::max(mx, Xy(p));
  }
  return Rect::MinMax(mn.x, mn.y, mx.x, mx.y);
}

Rect RectTransform::ScreenRect() const {
  const Canvas* cv = canvas();
  auto c = GetWorldCorners();
  glm::vec2 mn(INFINITY), mx(-INFINITY);
  for (auto& p : c) {
    glm::vec2 s = CanvasWorldToScreen(cv, p);
    // One corner that cannot be projected gives up the whole rect and returns a default one, since
    // a box from the remaining corners would be wrong.
    if (!Finite(s)) return Rect();
    mn = glm::min(mn, s);
    mx = glm::max(mx, s);
  }
  return Rect::MinMax(mn.x, mn.y, mx.x, mx.y);
}

// The result is in the same space as rect(): canvas units from the pivot, y up. On a world-space
// root it returns false and leaves out unwritten, so callers must check the result or supply a
// value of their own.
bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& out) const {
  const Canvas* cv = canvas();
  const Canvas* root = cv ? cv->rootCanvas() : nullptr;
  if (root && root->renderMode == RenderMode::WorldSpace) return false;
  glm::vec2 w = ScreenToCanvasWorld(cv, screen);
  glm::vec3 l = transform().InverseTransformPoint({w.x, w.y, transform().position().z});
  out = Xy(l);
  return Finite(out);
}

// The test runs in local space, so a rotated or scaled control is matched by its true shape and
// not by its bounding box. All four edges count as inside; where two controls touch, both contain
// the shared edge and RaycastAll's order decides.
bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
  glm::vec2 l;
  if (!ScreenPointToLocalPoint(screen, l)) return false;
  const Rect r = rect();
  return l.x >= r.xMin() && l.x <= r.xMax() && l.y >= r.yMin() && l.y <= r.yMax();
}

// ---------------------------------------------------------------------------------------------------
// Canvas
// ---------------------------------------------------------------------------------------------------

namespace {
int& CanvasCounter() {
  static int n = 0;
  return n;
}

// Groups above `obj` (nearest first) until one ignores its parents.
template <class F>
void ForGroups(const GameObject& obj, F&& f) {
  // The walk starts at the object itself, so a group on the same object applies too. A group with
  // ignoreParentGroups is still passed to f, along with the others on its object, and the walk
  // ends after that object.
  for (const GameObject* o = &obj; o; o = o->parent()) {
    bool stop = false;
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      // A disabled group has no effect at all, and that includes its ignoreParentGroups flag.
      if (!g->enabled()) continue;
      f(*g);
      if (g->ignoreParentGroups) stop = true;
    }
    if (stop) break;
  }
}
}  // namespace

float Canvas::scaleFactor() const {
  // Nested canvases take the scale of their root, so their own scaling settings are not used.
  const Canvas* root = rootCanvas();
  if (root != this) return root->scaleFactor();
  if (renderMode == RenderMode::WorldSpace) return 1.0f;
  if (!scaleWithScreenSize) return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
  return ComputeScaleFactor(glm::vec2(Screen::size()), referenceResolution, matchWidthOrHeight);
}

bool Canvas::isRootCanvas() const {
  GameObject* p = gameObject().parent();
  return !p || !p->GetComponentInParent<Canvas>(true);
}

// Climbs to the very top instead of stopping at the first canvas found, so the outermost canvas
// wins. It never returns null, because a canvas with none above it returns itself.
Canvas* Canvas::rootCanvas() const {
  const Canvas* c = this;
  for (GameObject* p = gameObject().parent(); p; p = p->parent())
    if (Canvas* up = p->GetComponent<Canvas>()) c = up;
  return const_cast<Canvas*>(c);
}

void Canvas::OnCreate() {
  creationIndex_ = ++CanvasCounter();
  // Child rects are computed from the RectTransform on their direct parent, so without one here
  // the objects right under the canvas would be loose.
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
  SetupRoot();
}

void Canvas::OnEnable() {
  // A nested canvas registers no drawer, because the walk of its root already reaches its
  // graphics.
  if (!isRootCanvas()) return;
  // Both lambdas hold this, so the registration must not outlive the canvas; OnDisable resets it.
  drawer_ = Renderer2D::AddDrawer([this] { return sortOrder; }, [this](Renderer2D& r) {
    BuildDrawList(lastDrawList_);
    lastDrawList_.Replay(r);
  });
}

void Canvas::OnDisable() { drawer_.Reset(); }

// Puts the origin at the screen centre and scales by s, so that canvas units land on pixels. At
// 1600x900 and scale 2 the position is (800, 450), and the rect from x = -400 to 400 covers world
// x 0 to 1600. Values are compared first so that an unchanged canvas does not touch its Transform.
void Canvas::SetupRoot() {
  if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
  const float s = scaleFactor();
  Transform& t = transform();
  const glm::vec3 want(float(Screen::width()) * 0.5f, float(Screen::height()) * 0.5f, 0.0f);
  if (t.position() != want) t.SetPosition(want);
  if (t.localScale() != glm::vec3(s, s, 1)) t.SetLocalScale({s, s, 1});
  if (t.localRotation() != glm::quat(1, 0, 0, 0)) t.SetLocalRotation(glm::quat(1, 0, 0, 0));
}

// Starts at the root even when called on a nested canvas, since the layout below depends on the
// sizes above. Inactive objects are laid out as well, unlike in BuildDrawList, so their positions
// can be read.
void Canvas::UpdateLayout() {
  Canvas* root = rootCanvas();
  root->SetupRoot();
  std::vector<GameObject*> stack{&root->gameObject()};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (RectTransform* rt = o->GetComponent<RectTransform>()) rt->Apply();
    for (size_t i = o->childCount(); i-- > 0;) stack.push_back(o->GetChild(i));
  }
}

void Canvas::BuildDrawList(DrawList& out) {
  out.Clear();
  if (!isActiveAndEnabled()) return;
  // Without the callback all points would project to NaN, so there is nothing to draw.
  if (renderMode == RenderMode::WorldSpace && !worldToScreen) return;
  UpdateLayout();
  const Rect screen(0, 0, float(Screen::width()), float(Screen::height()));
  // An entry with exit set marks the end of a masked subtree and produces the PopClip that matches
  // its PushClip.
  struct Frame {
    GameObject* obj;
    bool exit;
    Rect clip;
  };
  std::vector<Frame> stack{{&gameObject(), false, screen}};
  while (!stack.empty()) {
    Frame f = stack.back();
    stack.pop_back();
    if (f.exit) {
      DrawItem pop;
      pop.kind = DrawItem::Kind::PopClip;
      out.items.push_back(std::move(pop));
      continue;
    }
    // Skips the children along with the object, because they are not pushed.
    if (!f.obj->activeInHierarchy() || f.obj->destroyed()) continue;
    // Drawn before the object's own mask is pushed, so a RectMask2D clips its descendants but not
    // the graphics beside it. Graphic::Raycast follows the same rule.
    for (Graphic* g : f.obj->GetComponents<Graphic>())
      if (g->IsDrawn()) g->Draw(out, f.clip);
    Rect clip = f.clip;
    if (RectMask2D* m = f.obj->GetComponent<RectMask2D>(); m && m->enabled()) {
      if (RectTransform* rt = f.obj->GetComponent<RectTransform>()) {
        // Nested masks can only narrow the area. ScreenRect is a bounding box, so a rotated mask
        // clips to the box around it.
        clip = Rect::Intersect(f.clip, rt->ScreenRect());
        DrawItem push;
        push.kind = DrawItem::Kind::PushClip;
        push.rect = clip;
        out.items.push_back(push);
        // Pushed before the children, so the stack returns it after the whole subtree is done.
        stack.push_back({f.obj, true, clip});
      }
    }
    // Pushed last to first so that they pop in child order; later siblings are drawn on top of
    // earlier ones.
    for (size_t i = f.obj->childCount(); i-- > 0;) stack.push_back({f.obj->GetChild(i), false, clip});
  }
}

std::vector<Graphic*> Canvas::RaycastAll(glm::vec2 screenPoint) {
  std::vector<Graphic*> out;
  if (!isActiveAndEnabled()) return out;
  // Hits are tested against the current layout, even if something moved after the last draw.
  UpdateLayout();
  std::vector<GameObject*> stack{&gameObject()};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy() || o->destroyed()) continue;
    for (Graphic* g : o->GetComponents<Graphic>())
      if (g->Raycast(screenPoint)) out.push_back(g);
    for (size_t i = o->childCount(); i-- > 0;) stack.push_back(o->GetChild(i));
  }
  std::reverse(out.begin(), out.end());  // last drawn first
  return out;
}

std::vector<Canvas*> Canvas::RootCanvases(World& world) {
  std::vector<Canvas*> all = world.FindObjectsOfType<Canvas>(false);
  std::erase_if(all, [](Canvas* c) { return !c->isRootCanvas() || !c->isActiveAndEnabled(); });
  // Ascending by sortOrder, with the canvas created first coming first on a tie, so the order does
  // not depend on how the world lists its objects.
  std::stable_sort(all.begin(), all.end(), [](Canvas* a, Canvas* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return a->creationIndex_ < b->creationIndex_;
  });
  return all;
}

void DrawList::Replay(Renderer2D& r) const {
  for (const DrawItem& it : items) {
    switch (it.kind) {
      case DrawItem::Kind::Quad: r.DrawQuad(it.rect, it.uv, it.texture, it.colour); break;
      case DrawItem::Kind::Corners: r.DrawQuadCorners(it.corners, it.cornerUvs, it.texture, it.colour); break;
      case DrawItem::Kind::Triangles: r.DrawTriangles(it.triangles, it.texture); break;
      case DrawItem::Kind::PushClip: r.PushClip(it.rect); break;
      case DrawItem::Kind::PopClip: r.PopClip(); break;
    }
  }
}

// The pointers lead into items and become invalid once the list is cleared or grows, which
// BuildDrawList does on each run.
std::vector<const DrawItem*> DrawList::ItemsOf(const Graphic* g) const {
  std::vector<const DrawItem*> out;
  for (const auto& it : items)
    if (it.source == g) out.push_back(&it);
  return out;
}

// ---------------------------------------------------------------------------------------------------
// Graphic
// ---------------------------------------------------------------------------------------------------

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }
Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(true); }

// The group alphas multiply: two nested groups at 0.5 leave a quarter of the graphic's own alpha.
// They are clamped one by one, so a group cannot make a graphic more opaque.
glm::vec4 Graphic::DrawnColour() const {
  glm::vec4 c = color * tint;
  ForGroups(gameObject(), [&](CanvasGroup& g) { c.a *= std::clamp(g.alpha, 0.0f, 1.0f); });
  return c;
}

bool Graphic::IsDrawn() const {
  if (!isActiveAndEnabled() || !rectTransform()) return false;
  Canvas* c = canvas();
  if (!c || !c->rootCanvas()->isActiveAndEnabled()) return false;
  return DrawnColour().a > 0.0f;
}

// Alpha is not looked at, so a fully transparent graphic that IsDrawn rejects can still take the
// pointer. Graphics on a world-space root are never hit, because ContainsScreenPoint returns false
// there.
bool Graphic::Raycast(glm::vec2 p) const {
  if (!raycastTarget || !isActiveAndEnabled()) return false;
  RectTransform* rt = rectTransform();
  Canvas* c = canvas();
  if (!rt || !c || !c->rootCanvas()->isActiveAndEnabled()) return false;
  bool blocked = false;
  // A single group in the chain with blocksRaycasts off is enough to let the pointer through.
  ForGroups(gameObject(), [&](CanvasGroup& g) { blocked |= !g.blocksRaycasts; });
  if (blocked) return false;
  // The point must also lie inside the masks above, or parts that are clipped away on screen would
  // still react. The graphic's own mask is left out, as in drawing.
  for (const GameObject* o = &gameObject(); o; o = o->parent()) {
    if (RectMask2D* m = o->GetComponent<RectMask2D>(); m && m->enabled() && o != &gameObject()) {
      if (RectTransform* mrt = o->GetComponent<RectTransform>(); mrt && !mrt->ContainsScreenPoint(p)) return false;
    }
  }
  return rt->ContainsScreenPoint(p);
}

namespace {

// Emits a UI-space rect (local to `t`) with a uv rect as a screen quad (axis-aligned when it can).
void EmitRect(DrawList& out, const Graphic& g, const Canvas* cv, const Transform& t, const Rect& local, const Rect& uv,
              const TextureBase* tex, glm::vec4 colour) {
  // Drops empty pieces, which callers rely on: a nine-slice side with border 0 yields cells
  // without area.
  if (local.width <= 0 || local.height <= 0) return;
  glm::vec2 bl = CanvasWorldToScreen(cv, t.TransformPoint({local.xMin(), local.yMin(), 0}));
  glm::vec2 br = CanvasWorldToScreen(cv, t.TransformPoint({local.xMax(), local.yMin(), 0}));
  glm::vec2 tr = CanvasWorldToScreen(cv, t.TransformPoint({local.xMax(), local.yMax(), 0}));
  glm::vec2 tl = CanvasWorldToScreen(cv, t.TransformPoint({local.xMin(), local.yMax(), 0}));
  if (!Finite(bl) || !Finite(br) || !Finite(tr) || !Finite(tl)) return;
  DrawItem it;
  it.texture = tex;
  it.colour = colour;
  it.source = &g;
  const float eps = 1e-3f;
  // Takes the cheaper Quad form when the bottom edge is level and the left edge upright to within
  // a thousandth of a pixel. The last test sends a rect that is upside down on screen to the
  // corner form, because Quad takes its top from tl.y.
  if (std::fabs(bl.y - br.y) < eps && std::fabs(tl.x - bl.x) < eps && tl.y < bl.y) {
    it.kind = DrawItem::Kind::Quad;
    it.rect = Rect::MinMax(bl.x, tl.y, br.x, bl.y);
    it.uv = uv;
  } else {
    it.kind = DrawItem::Kind::Corners;
    it.corners = {bl, br, tr, tl};
    // Picture uvs are y down: the bottom of the rect shows the bottom of the uv rect.
    it.cornerUvs = {glm::vec2(uv.xMin(), uv.yMax()), glm::vec2(uv.xMax(), uv.yMax()), glm::vec2(uv.xMax(), uv.yMin()),
                    glm::vec2(uv.xMin(), uv.yMin())};
  }
  out.items.push_back(std::move(it));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Image
// ---------------------------------------------------------------------------------------------------

void Image::SetFillAmount(float v) { fillAmount_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// sizeDelta is added to the span between the anchors, so the anchors are first brought together at
// anchorMin. With a span of 0, sizeDelta is the size.
void Image::SetNativeSize() {
  if (!sprite_) return;
  if (RectTransform* rt = rectTransform()) {
    rt->SetAnchors(rt->anchorMin(), rt->anchorMin());
    rt->SetSizeDelta(sprite_->size());
  }
}

void Image::Draw(DrawList& out, const Rect&) const {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const Canvas* cv = canvas();
  const Transform& t = transform();
  const TextureBase* tex = sprite_ ? sprite_->texture.get() : nullptr;
  const Rect uv = sprite_ ? sprite_->uv() : Rect(0, 0, 1, 1);
  const glm::vec4 colour = DrawnColour();
  Rect r = rt->rect();
  // Shrinks the longer side to the sprite's proportions and centres the result. Example: a 2:1
  // sprite in a 100x100 rect becomes 100x50 with 25 units free above and below. This changes what
  // is drawn and not the rect itself, so hit testing still uses the full area.
  if (preserveAspect && sprite_ && sprite_->rect.width > 0 && sprite_->rect.height > 0 && r.width > 0 && r.height > 0) {
    const float aspect = sprite_->rect.width / sprite_->rect.height;
    float w = r.width, h = r.height;
    if (w / h > aspect) w = h * aspect;
    else h = w / aspect;
    r = Rect(r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h);
  }
  // A sliced image without a sprite or border is drawn as a plain quad. The branch also guarantees
  // that sprite_ is set in the sliced code below.
  if (type == ImageType::Simple || (type == ImageType::Sliced && (!sprite_ || sprite_->border == glm::vec4(0)))) {
    EmitRect(out, *this, cv, t, r, uv, tex, colour);
    return;
  }
  if (type == ImageType::Sliced) {
    // Border: left, bottom, right, top in sprite pixels = UI units; uv insets from the sprite size.
    const glm::vec4 b = sprite_->border;
    const glm::vec2 sz = sprite_->size();
    // The borders keep their size while the middle stretches. Example: width 100, left border 10
    // and right border 20 put the cuts at 0, 10, 80 and 100; with a sprite 40 wide and u from 0 to
    // 1 the matching cuts are 0, 0.25, 0.5 and 1.
    const float xs[4] = {r.xMin(), r.xMin() + b.x, r.xMax() - b.z, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + b.y, r.yMax() - b.w, r.yMax()};
    const float us[4] = {uv.xMin(), uv.xMin() + uv.width * b.x / sz.x, uv.xMax() - uv.width * b.z / sz.x, uv.xMax()};
    // Picture v runs down: the rect's bottom row shows the uv rect's bottom (yMax).
    const float vs[4] = {uv.yMax(), uv.yMax() - uv.height * b.y / sz.y, uv.yMin() + uv.height * b.w / sz.y, uv.yMin()};
    // Rows go from bottom to top while v falls, which is why vs[yi + 1] is passed as the lower v
    // and vs[yi] as the upper one.
    for (int yi = 0; yi < 3; ++yi)
      for (int xi = 0; xi < 3; ++xi)
        EmitRect(out, *this, cv, t, Rect::MinMax(xs[xi], ys[yi], xs[xi + 1], ys[yi + 1]),
                 Rect::MinMax(us[xi], vs[yi + 1], us[xi + 1], vs[yi]), tex, colour);
    return;
  }
  // Filled.
  const float f = fillAmount_;
  // The radial code below divides by the sweep, which would be zero here.
  if (f <= 0) return;
  // The rect and the uv are cut by the same fraction, so the picture is uncovered and not
  // squeezed. At 0.25 a 200 wide rect draws 50 units showing a quarter of the texture.
  if (fillMethod == FillMethod::Horizontal) {
    const float w = r.width * f;
    const float uw = uv.width * f;
    if (fillOrigin == 1) EmitRect(out, *this, cv, t, Rect(r.xMax() - w, r.y, w, r.height), Rect(uv.xMax() - uw, uv.y, uw, uv.height), tex, colour);
    else EmitRect(out, *this, cv, t, Rect(r.x, r.y, w, r.height), Rect(uv.x, uv.y, uw, uv.height), tex, colour);
    return;
  }
  if (fillMethod == FillMethod::Vertical) {
    const float h = r.height * f;
    const float vh = uv.height * f;
    if (fillOrigin == 1)  // from the top: the uv rect's top part
      EmitRect(out, *this, cv, t, Rect(r.x, r.yMax() - h, r.width, h), Rect(uv.x, uv.y, uv.width, vh), tex, colour);
    else
      EmitRect(out, *this, cv, t, Rect(r.x, r.y, r.width, h), Rect(uv.x, uv.yMax() - vh, uv.width, vh), tex, colour);
    return;
  }
  // Radial 360: a fan from the centre; the sector edge is sampled finely and cut at the rect.
  const glm::vec2 c = r.center();
  // Angles are in local space with y up, so origins 0 to 3 start at the bottom, right, top and
  // left; other values are clamped into that range.
  const float startDeg[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  const float start = glm::radians(startDeg[std::clamp(fillOrigin, 0, 3)]);
  // With y up a growing angle turns counter-clockwise, hence the negative sign for a clockwise
  // fill.
  const float sweep = glm::radians(360.0f * f) * (fillClockwise ? -1.0f : 1.0f);
  // A full circle gets 96 steps and a quarter 24, both 3.75 degrees apart; very small fills still
  // get 4.
  const int segments = std::max(4, int(std::ceil(96 * f)));
  // Finds where a ray from the centre leaves the rect, by taking the nearer of the vertical and
  // horizontal sides. Example: in a 200x100 rect at 45 degrees the distances are about 141 and 71,
  // so the point is (50, 50) from the centre. A ray almost parallel to a side never meets it,
  // which INFINITY expresses without a division by zero.
  auto edge = [&](float a) {
    glm::vec2 d(std::cos(a), std::sin(a));
    float tx = std::fabs(d.x) > 1e-6f ? (r.width * 0.5f) / std::fabs(d.x) : INFINITY;
    float ty = std::fabs(d.y) > 1e-6f ? (r.height * 0.5f) / std::fabs(d.y) : INFINITY;
    return c + d * std::min(tx, ty);
  };
  auto vert = [&](glm::vec2 p) {
    Vertex2D v;
    v.position = CanvasWorldToScreen(cv, t.TransformPoint({p.x, p.y, 0}));
    // The uv follows from the position within the whole rect, so the picture stays still while the
    // sector grows. v is flipped because it runs down.
    const float u = (p.x - r.x) / r.width, vv = (p.y - r.y) / r.height;
    v.uv = {uv.x + uv.width * u, uv.yMax() - uv.height * vv};
    v.colour = colour;
    return v;
  };
  DrawItem it;
  it.kind = DrawItem::Kind::Triangles;
  it.texture = tex;
  it.colour = colour;
  it.source = this;
  // Include the rect corners crossed by the sweep so the fan covers them exactly.
  std::vector<float> angles;
  for (int i = 0; i <= segments; ++i) angles.push_back(start + sweep * float(i) / float(segments));
  const float cornersA[4] = {std::atan2(r.yMax() - c.y, r.xMax() - c.x), std::atan2(r.yMax() - c.y, r.xMin() - c.x),
                             std::atan2(r.yMin() - c.y, r.xMin() - c.x), std::atan2(r.yMin() - c.y, r.xMax() - c.x)};
  for (float ca : cornersA) {
    // atan2 returns values between -180 and 180 degrees, but the sweep can run past that, so the
    // same corner is tried in neighbouring turns. Example: start 90 with a full clockwise sweep
    // meets the corner at 135 as -225, where s is -315 / -360 = 0.875. The ends are excluded, as
    // they are already in the list.
    for (int k = -2; k <= 2; ++k) {
      float a = ca + 6.28318530718f * float(k);
      float s = (a - start) / sweep;
      if (s > 0 && s < 1) angles.push_back(a);
    }
  }
  // Sorted by progress along the sweep and not by angle, which gives the right order for clockwise
  // fills too, where the angles fall.
  std::sort(angles.begin(), angles.end(), [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
  const Vertex2D centre = vert(c);
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    it.triangles.push_back(centre);
    it.triangles.push_back(vert(edge(angles[i])));
    it.triangles.push_back(vert(edge(angles[i + 1])));
  }
  out.items.push_back(std::move(it));
}

// ---------------------------------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------------------------------

TextLayout Text::Layout() const {
  // The object's own font comes first, then the default; with neither, the layout is empty and
  // nothing is drawn.
  std::shared_ptr<Font> f = font ? font : Font::Default();
  RectTransform* rt = rectTransform();
  if (!f || !rt) return {};
  TextSettings s;
  s.fontSize = fontSize;
  s.alignment = alignment;
  s.horizontalWrap = horizontalWrap;
  s.verticalOverflow = verticalOverflow;
  s.bestFit = bestFit;
  s.bestFitMin = bestFitMin;
  s.bestFitMax = bestFitMax;
  s.richText = supportRichText;
  s.lineSpacing = lineSpacing;
  // White leaves the glyph colours neutral, because Draw multiplies them by the graphic's own
  // colour, tint and group alpha.
  s.colour = glm::vec4(1.0f);
  Canvas* c = canvas();
  s.pixelScale = c ? c->scaleFactor() : 1.0f;
  return LayOutText(*f, text, rt->rect().size(), s);
}

// Measures with wrapping off in a huge box, so the current rect has no influence and no
// RectTransform is needed.
float Text::preferredWidth() const {
  std::shared_ptr<Font> f = font ? font : Font::Default();
  if (!f) return 0;
  TextSettings s;
  s.fontSize = fontSize;
  s.horizontalWrap = false;
  s.richText = supportRichText;
  return LayOutText(*f, text, {1e6f, 1e6f}, s).width;
}

// Unlike preferredWidth this uses the current rect, so with wrapping on, the width should be set
// before the height is read.
float Text::preferredHeight() const { return Layout().height; }

void Text::Draw(DrawList& out, const Rect&) const {
  RectTransform* rt = rectTransform();
  if (!rt || text.empty()) return;
  TextLayout l = Layout();
  const Rect r = rt->rect();
  const glm::vec4 base = DrawnColour();
  const Canvas* cv = canvas();
  for (const PlacedGlyph& g : l.glyphs) {
    // Glyph rects are offsets from the rect's lower corner, so they are shifted into pivot space
    // before being emitted.
    Rect local(r.x + g.rect.x, r.y + g.rect.y, g.rect.width, g.rect.height);
    EmitRect(out, *this, cv, transform(), local, g.uv, g.texture, base * g.colour);
  }
}

// ---------------------------------------------------------------------------------------------------
// Selectable and controls
// ---------------------------------------------------------------------------------------------------

Graphic* Selectable::Target() const { return targetGraphic ? targetGraphic : GetComponent<Graphic>(); }

void Selectable::SetInteractable(bool v) {
  interactable_ = v;
  // Without this, a control switched off during a press would come back looking pressed.
  if (!v) pressed_ = false;
  UpdateTint();
}

bool Selectable::IsInteractable() const {
  if (!interactable_ || !isActiveAndEnabled()) return false;
  bool ok = true;
  // The control and all the groups that apply must agree; one group that is not interactable
  // blocks the whole subtree.
  ForGroups(gameObject(), [&](CanvasGroup& g) { ok &= g.interactable; });
  return ok;
}

// The state goes into tint, which DrawnColour multiplies with color, so the graphic's own colour
// is kept. Disabled takes precedence over pressed.
void Selectable::UpdateTint() {
  if (Graphic* g = Target()) {
    g->tint = !IsInteractable() ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor;
  }
}

void Selectable::OnCreate() {
  // Must come before UpdateTint, because Target reads targetGraphic and otherwise falls back to
  // the graphic on this object.
  TakeContentRef(targetGraphic, targetGraphicRef_);
  UpdateTint();
}
void Selectable::OnDisable() {
  pressed_ = false;
  if (Graphic* g = Target()) g->tint = colors.disabledColor;
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  UpdateTint();
}
// Releases without asking IsInteractable, so a control that was disabled while held down does not
// stay pressed.
void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  UpdateTint();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }
// Shared by pointer clicks and calls by name, so both are ignored when the button is not
// interactable.
void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Toggle::Show() {
  if (graphic) graphic->SetEnabled(isOn_);
}
void Toggle::SetIsOnWithoutNotify(bool v) {
  isOn_ = v;
  Show();
}
// Setting the same value sends no event but still refreshes the graphic, in case it got out of
// step. Interactability is checked in OnPointerClick and not here, so code can change a disabled
// toggle.
void Toggle::SetIsOn(bool v) {
  if (v == isOn_) {
    Show();
    return;
  }
  SetIsOnWithoutNotify(v);
  onValueChanged.Invoke(v);
}
void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Slider::SetMinValue(float v) {
  if (!std::isfinite(v)) return;
  min_ = v;
  // Setting the current value again brings it into the new range and redraws the fill. With value
  // 8, lowering the maximum to 5 moves the value to 5 and notifies listeners.
  Set(value_, true);
}
void Slider::SetMaxValue(float v) {
  if (!std::isfinite(v)) return;
  max_ = v;
  Set(value_, true);
}
void Slider::SetWholeNumbers(bool v) {
  whole_ = v;
  Set(value_, true);
}
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  if (!std::isfinite(v)) v = min_;
  // The limits may be given in reverse order; std::clamp needs the lower one first.
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  if (whole_) v = std::round(v);
  const bool changed = v != value_;
  value_ = v;
  // Runs even when the value is unchanged, since a new limit alone moves the fill and the handle.
  // Value and visuals are both up to date before listeners are called.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(v);
}

float Slider::normalizedValue() const {
  if (max_ == min_) return 0;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}
void Slider::SetNormalizedValue(float t) {
  if (!std::isfinite(t)) return;
  SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

// Works through the anchors, so the parts keep their place when the slider is resized. At 0.25 the
// fill spans the left quarter of its parent, and the handle sits on that line with its width taken
// from its own sizeDelta.
void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  if (fillRect) fillRect->SetAnchors({0, 0}, {t, 1});
  if (handleRect) handleRect->SetAnchors({t, 0}, {t, 1});
}

void Slider::SetFromPointer(glm::vec2 screen) {
  RectTransform* rt = GetComponent<RectTransform>();
  glm::vec2 l;
  if (!rt || !rt->ScreenPointToLocalPoint(screen, l)) return;
  const Rect r = rt->rect();
  if (r.width <= 0) return;
  // Distance from the left edge over the width: with a centred pivot and width 200, local x -50
  // gives (-50 + 100) / 200 = 0.25. Pointers beyond the ends are clamped by SetNormalizedValue.
  SetNormalizedValue((l.x - r.x) / r.width);
}
void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  // The value jumps to the pointer on the press itself, before any drag starts.
  if (IsInteractable()) SetFromPointer(e.position);
}
void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

void Dropdown::SetValueWithoutNotify(int v) {
  value_ = options.empty() ? 0 : std::clamp(v, 0, int(options.size()) - 1);
  RefreshShownValue();
}
void Dropdown::SetValue(int v) {
  int before = value_;
  SetValueWithoutNotify(v);
  // Compared after clamping, so asking for index 99 while the last option is already chosen sends
  // no event.
  if (value_ != before) onValueChanged.Invoke(value_);
}
void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options.push_back({t, nullptr});
  RefreshShownValue();
}
void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}
void Dropdown::RefreshShownValue() {
  // value_ is used as an index without a check, so it must stay below the number of options.
  // SetValueWithoutNotify clamps it, ClearOptions resets it and AddOptions only makes the list
  // longer.
  if (captionText) captionText->text = options.empty() ? std::string() : options[size_t(value_)].text;
}
void Dropdown::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  if (expanded()) Hide();
  else Show();
}
void Dropdown::OnDisable() {
  Selectable::OnDisable();
  Hide();
}
void Dropdown::Hide() {
  if (list_) Destroy(*list_);
  list_ = nullptr;
}
void Dropdown::Show() {
  // Removes a list that is still open, so that there is at most one per dropdown.
  Hide();
  Canvas* cv = gameObject().GetComponentInParent<Canvas>(true);
  RectTransform* own = GetComponent<RectTransform>();
  if (!cv || !own) return;
  Canvas* root = cv->rootCanvas();
  World& w = world();
  // The item positions come from the control's world rect, which has to be current.
  root->UpdateLayout();
  // A full-screen blocker closes the list on a click outside; the items sit below the control.
  GameObject* list = w.CreateObject("Dropdown List", &root->gameObject());
  list_ = list;
  list->AddComponent<RectTransform>().Stretch();
  // The blocker's button needs a Graphic on its object to receive clicks; the low alpha keeps it
  // almost invisible.
  list->AddComponent<Image>().color = {0, 0, 0, 0.01f};
  // The list hangs under the root canvas and not under this object, so the listeners keep a handle
  // and check it instead of relying on a raw pointer.
  ComponentHandle<Dropdown> self = MakeHandle(this);
  list->AddComponent<Button>().onClick.AddListener([self] {
    if (auto* d = self.get()) d->Hide();
  });
  const Rect ownWorld = own->WorldRect();
  const float s = root->scaleFactor();
  for (size_t i = 0; i < options.size(); ++i) {
    GameObject* item = w.CreateObject("Item " + std::to_string(i), list);
    auto& rt = item->AddComponent<RectTransform>();
    // Anchored to the list's lower left corner with the pivot at the item's top left, so the
    // position is simply where that corner goes. World values are divided by s to get canvas
    // units. Example: a control with its lower left at (200, 600), s = 2 and itemHeight 30 puts
    // item 0 at (100, 300) and item 1 at (100, 270).
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 1});
    rt.SetSizeDelta({ownWorld.width / s, itemHeight});
    rt.SetAnchoredPosition({ownWorld.x / s, ownWorld.y / s - itemHeight * float(i)});
    auto& img = item->AddComponent<Image>();
    img.color = int(i) == value_ ? glm::vec4(0.85f, 0.9f, 1, 1) : glm::vec4(1);
    const int index = int(i);
    item->AddComponent<Button>().onClick.AddListener([self, index] {
      if (auto* d = self.get()) {
        d->SetValue(index);
        d->Hide();
      }
    });
    GameObject* label = w.CreateObject("Text", item);
    label->AddComponent<RectTransform>().Stretch();
    auto& text = label->AddComponent<Text>();
    text.text = options[i].text;
    text.fontSize = itemHeight * 0.5f;
    text.alignment = TextAnchor::MiddleCenter;
    text.color = {0.1f, 0.1f, 0.1f, 1};
  }
}

RectTransform* ScrollRect::View() const { return viewport ? viewport : GetComponent<RectTransform>(); }

// How far the content exceeds the view on each axis: content 500 high in a view of 300 can move
// 200. Content that fits gives 0, which callers treat as not scrollable.
glm::vec2 ScrollRect::Range() const {
  RectTransform* v = View();
  if (!content || !v) return {0, 0};
  return glm::max(content->rect().size() - v->rect().size(), glm::vec2(0));
}

// x runs from 0 at the left to 1 at the right, y from 1 at the top to 0 at the bottom. The content
// moves up to show what is below, so with a range of 200 and y = 50 the result is 0.75. An axis
// that cannot scroll reads as its start, 0 for x and 1 for y.
glm::vec2 ScrollRect::normalizedPosition() const {
  if (!content) return {0, 1};
  const glm::vec2 r = Range(), p = content->anchoredPosition();
  return {r.x > 0 ? std::clamp(-p.x / r.x, 0.0f, 1.0f) : 0.0f, r.y > 0 ? std::clamp(1.0f - p.y / r.y, 0.0f, 1.0f) : 1.0f};
}

void ScrollRect::SetNormalizedPosition(glm::vec2 n) {
  if (!content || !Finite(n)) return;
  const glm::vec2 r = Range();
  glm::vec2 target = content->anchoredPosition();
  if (horizontal) target.x = -std::clamp(n.x, 0.0f, 1.0f) * r.x;
  if (vertical) target.y = (1.0f - std::clamp(n.y, 0.0f, 1.0f)) * r.y;
  // Passed on as a difference so that limits, locked axes and the event are handled in one place.
  ScrollBy(target - content->anchoredPosition());
}

void ScrollRect::ScrollBy(glm::vec2 d) {
  if (!content || !Finite(d)) return;
  const glm::vec2 before = content->anchoredPosition();
  glm::vec2 p = before;
  if (horizontal) p.x += d.x;
  if (vertical) p.y += d.y;
  if (clamped) {
    const glm::vec2 r = Range();
    p.x = std::clamp(p.x, -r.x, 0.0f);
    p.y = std::clamp(p.y, 0.0f, r.y);
    // The clamp above also touches the axis that is not scrolled, so its earlier value is put
    // back.
    if (!horizontal) p.x = before.x;
    if (!vertical) p.y = before.y;
  }
  // At the limit nothing moves, so no event is sent.
  if (p == before) return;
  content->SetAnchoredPosition(p);
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* v = View();
  if (!content || !v) return;
  dragStartContent_ = content->anchoredPosition();
  // From the press, so the content stays under the finger (no lag by the drag threshold).
  if (!v->ScreenPointToLocalPoint(e.pressPosition, dragStartPointer_)) dragStartPointer_ = glm::vec2(0);
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* v = View();
  glm::vec2 now;
  if (!content || !v || !v->ScreenPointToLocalPoint(e.position, now)) return;
  // Measured from the start of the drag and not from the last frame. After pulling 50 units past
  // the end, the pointer has to come back those 50 before the content moves, and they stay
  // aligned. Both points are in the view's local space, which takes the canvas scale into account:
  // at scale 2, 100 pixels move 50 units.
  const glm::vec2 target = dragStartContent_ + (now - dragStartPointer_);
  ScrollBy(target - content->anchoredPosition());
}

void ScrollRect::OnEndDrag(PointerEventData&) {}

// The names are written out apart from the member pointers, so renaming a C++ method leaves its
// registered name unchanged.
void RegisterUiMethods() {
  Methods::For<Button>("Button").Add("Press", &Button::Press);
  Methods::For<Toggle>("Toggle").Add("SetIsOn", &Toggle::SetIsOn);
  Methods::For<Slider>("Slider").Add("SetValue", &Slider::SetValue);
  Methods::For<Dropdown>("Dropdown").Add("SetValue", &Dropdown::SetValue).Add("Show", &Dropdown::Show).Add("Hide", &Dropdown::Hide);
  Methods::For<Text>("Text").Add("SetText", &Text::SetText);
  Methods::For<Image>("Image").Add("SetFillAmount", &Image::SetFillAmount);
}

}  // namespace engine::ui
