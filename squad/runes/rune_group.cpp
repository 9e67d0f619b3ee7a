/*
 * Ties alternative runes together so that one pickup ends the choice. The link draws its line
 * through the pivots and sets holders on them; the group listens to the shared pickup event, and
 * when the picked rune is one of its own it hides the rest, places break effects and has the link
 * sink. Group and link each act once, guarded by their own flags.
 */
#include "squad/runes/rune_group.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/content.h"
#include "platform/render/line_renderer.h"
#include "platform/tween/tween_shortcuts.h"
#include "squad/runes/rune.h"
#include "squad/units/squad_level_link.h"

void RuneLink::OnCreate() {
  std::vector<glm::vec3> points;
  for (const engine::ObjectHandle& h : pivots)
    if (engine::GameObject* p = h.get()) points.push_back(p->transform().position());
  if (engine::LineRenderer* line = lineRenderer.get()) {
    line->useWorldSpace = true;
    line->SetPositions(points);
  }
  engine::Content* content = engine::Content::Current();
  if (!content || runeHolderTemplate.id.empty()) return;
  // The holders are children of the link, so they sink with it in Break.
  for (const glm::vec3& p : points)
    if (engine::GameObject* holder = content->Instantiate(runeHolderTemplate.id, &gameObject()))
      holder->transform().SetPosition(p);
}

void RuneLink::Break() {
  if (broken_) return;
  broken_ = true;
  // Relative, so the depth counts from the present height: a link at y = 5 ends at 3.
  engine::tween::MoveY(transform(), -kFallDepth, fallDuration).SetRelative();
  if (engine::LineRenderer* line = lineRenderer.get()) line->gameObject().SetActive(false);
}

namespace Tavik {

void RuneGroup::OnCreate() {
  sub_ = Rune::OnRuneCollected.Subscribe([this](Rune& r) { OnRuneCollected(r); });
  runes.clear();
  for (Rune* r : gameObject().GetComponentsInChildren<Rune>(false)) runes.push_back(engine::MakeHandle(r));
  runeLink = engine::MakeHandle(GetComponent<::RuneLink>());
  if (!runeLink) engine::Log::Warning("RuneGroup " + gameObject().name() + ": no RuneLink on the group's object");
}

// The callback holds this, so the subscription must end with the group; the event is static and
// outlives it.
void RuneGroup::OnDestroy() { sub_.Reset(); }

void RuneGroup::OnRuneCollected(Rune& rune) {
  if (collected || runes.empty()) return;
  bool mine = false;
  for (const auto& h : runes) mine = mine || h.get() == &rune;
  if (!mine) return;
  collected = true;
  engine::Content* content = engine::Content::Current();
  engine::Transform* root = SquadLevelLink::GameplayTransform();
  for (const auto& h : runes) {
    Rune* r = h.get();
    if (!r) continue;
    // The picked rune is skipped because TryCollect hid it before raising the event.
    if (r != &rune) r->gameObject().SetActive(false);
    if (content && !runeBreakFxTemplate.id.empty())
      if (engine::GameObject* fx = content->Instantiate(runeBreakFxTemplate.id, root ? &root->gameObject() : nullptr))
        fx->transform().SetPosition(r->transform().position() + glm::vec3(0.0f, kBreakFxHeight, 0.0f));
  }
  if (::RuneLink* link = runeLink.get()) link->Break();
}

}  // namespace Tavik
