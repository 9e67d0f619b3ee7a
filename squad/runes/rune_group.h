#pragma once
// RuneGroup: alternative runes on a visible link (RuneLink on the same object); taking one breaks
// the others.
//
// When created the group subscribes to Rune::OnRuneCollected and collects the runes among its
// active descendants and its link. On a pickup of one of its runes (once; a group without runes
// ignores every pickup): every other rune of the group is hidden, a break effect
// (runeBreakFxTemplate, under the gameplay root) shows 0.3 above each rune, the picked one
// included, and the link breaks (RuneLink::Break: it sinks by 2 over fallDuration, its line
// hidden).
// RuneLink: when created its line gets one point per pivot, and a holder (runeHolderTemplate) is
// placed under the link at each pivot.
// Content ("RuneGroup": runeBreakFxTemplate; "RuneLink": pivots, runeHolderTemplate,
// lineRenderer, fallDuration).
// Main thread only.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/data/fields.h"

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine

class RuneLink : public engine::Component {
 public:
  static constexpr float kFallDepth = 2.0f;
  std::vector<engine::ObjectHandle> pivots;
  engine::ResourceRef runeHolderTemplate;
  engine::ComponentHandle<engine::LineRenderer> lineRenderer;
  float fallDuration = 2.0f;

  template <class V>
  void Describe(V& v) {
    v("pivots", pivots);
    v("runeHolderTemplate", runeHolderTemplate);
    v("lineRenderer", lineRenderer);
    v("fallDuration", fallDuration);
  }

  void Break();
  bool Broken() const { return broken_; }

 protected:
  void OnCreate() override;

 private:
  bool broken_ = false;
};

namespace Tavik {

class Rune;

class RuneGroup : public engine::Component {
 public:
  static constexpr float kBreakFxHeight = 0.3f;
  engine::ResourceRef runeBreakFxTemplate;
  std::vector<engine::ComponentHandle<Rune>> runes;
  engine::ComponentHandle<::RuneLink> runeLink;
  bool collected = false;

  template <class V>
  void Describe(V& v) {
    v("runeBreakFxTemplate", runeBreakFxTemplate);
  }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnRuneCollected(Rune& rune);
  engine::Subscription sub_;
};

}  // namespace Tavik
