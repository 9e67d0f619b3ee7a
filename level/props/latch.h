#pragma once
// Latch: a pull pin across the squad's way. The player taps its head, or touches the head and
// swipes against the pin's start-to-end direction; unless something tagged "Block" lies in its
// path it slides out along its axis, mows the grass under the pin and has the whole navigation
// mesh rebuilt; a blocked latch wobbles and can be tried again.
//
//   resting   head pulsing activeColor <-> hightlightColor (hightlightTime each way)
//   touched   a touch began on this latch's head (a ray from the level camera, 100 units, layer
//             LatchHead only); ends with the finger's release
//   pull      release within CLICK_THRESHOLD x screen width of the touch point (a tap), or a move
//             at least SWIPE_THRESHOLD x screen width long whose screen direction is 165 degrees or
//             more from the pin's start->end on screen (tested at every move)
//   blocked   a ray from the start point (height 0.1) along -R (R: the head's right axis) for
//             `distance` hits a collider tagged "Block" that is not the pin's own sizeBox: the
//             head moves 0.05 along -R and back, 6 yoyo loops of 0.05 s; touches are ignored
//             meanwhile (visualBlocking), then the latch rests again
//   slide     activated for good, OnLatchTriggered raised, head fades to disableColor; over
//             moveDuration (default ease) the latch's object goes from P0 (the head's position)
//             to P0 - R x distance, cutting at every step the strip of half-width 0.1 from the
//             start point to the end point (grass spray while it cuts: rates 500 / 50, off 0.2 s
//             of real time after the last cut); at its end the whole navigation surface is
//             rebuilt.
// distance = sizeBox's local scale z x sizeBox's size z x the latch's local scale z.
// The head's touch radius is 2 / the latch's local scale x (so its world reach does not depend on
// how the latch is scaled across); a latch with scale x 0 is refused by the content check and,
// if one is built anyway, logs an error and never reacts.
//
// Only the field ticks latches (DoFrame, once per frame while the level is played; only the
// first touch counts). Content ("Latch" fields): activeColor, disableColor, hightlightColor,
// moveDuration, hightlightTime, head, headRenderer (its second material is coloured; its only
// one when it has one), sizeBox, startHitPosTrans, endHitPosTrans, grassFx.
// Main thread only.
#include <memory>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/data/fields.h"
#include "platform/tween/tween.h"
#include "platform/core/process_reset.h"

namespace engine {
class SphereCollider;
class BoxCollider;
class Renderer;
class ParticleSystem;
class Material;
class Transform;
}  // namespace engine

class Latch : public engine::Component {
 public:
  static inline engine::Event<> OnLatchTriggered;
  static inline const engine::ProcessReset resetLatched_{[] { OnLatchTriggered.Clear(); }};

  static constexpr float CLICK_THRESHOLD = 0.009259259f;  // 10 of 1080 pixels
  static constexpr float SWIPE_THRESHOLD = 0.2f;
  static constexpr float kSwipeAngle = 165.0f;            // degrees from start->end on screen
  static constexpr float kTouchRayLength = 100.0f;
  static constexpr float kCutHalfWidth = 0.1f;
  static constexpr float kWobbleDistance = 0.05f;
  static constexpr float kWobbleStep = 0.05f;
  static constexpr int kWobbleLoops = 6;
  static constexpr float kSprayOffDelay = 0.2f;
  static constexpr float kSprayRate = 500.0f;
  static constexpr float kChildSprayRate = 50.0f;

  // ---- Editor fields ------------------------------------------------------------------------
  glm::vec4 activeColor{0.0f, 1.0f, 0.0f, 1.0f};
  glm::vec4 disableColor{1.0f, 0.9215686f, 0.0156863f, 1.0f};
  glm::vec4 hightlightColor{1.0f};
  float moveDuration = 0.2f;
  float hightlightTime = 0.3f;
  engine::ComponentHandle<engine::SphereCollider> head;
  engine::ComponentHandle<engine::Renderer> headRenderer;
  engine::ComponentHandle<engine::BoxCollider> sizeBox;
  engine::ObjectHandle startHitPosTrans;
  engine::ObjectHandle endHitPosTrans;
  engine::ComponentHandle<engine::ParticleSystem> grassFx;

  template <class V>
  void Describe(V& v) {
    v("activeColor", activeColor);
    v("disableColor", disableColor);
    v("hightlightColor", hightlightColor);
    v("moveDuration", moveDuration);
    v("hightlightTime", hightlightTime);
    v("head", head);
    v("headRenderer", headRenderer);
    v("sizeBox", sizeBox);
    v("startHitPosTrans", startHitPosTrans);
    v("endHitPosTrans", endHitPosTrans);
    v("grassFx", grassFx);
  }

  // ---- Run-time state -----------------------------------------------------------------------
  bool activated = false;       // pulled; never resets
  bool visualBlocking = false;  // the blocked wobble plays
  bool touched = false;         // the current touch began on this head
  glm::vec3 touchPos{0.0f};     // where that touch began (screen pixels)
  engine::ComponentHandle<engine::ParticleSystem> childGrassFx;
  std::shared_ptr<engine::Material> headMaterial;
  engine::TweenHandle grassFxTween;

  float distance() const;
  // The touch handling of one frame (the field calls it).
  void DoFrame();
  // Tries to pull: slides out, or wobbles when something tagged "Block" is in the way. Returns
  // whether it slides. (Touch handling calls it; tools may too.)
  bool Activate();
  // Whether something tagged "Block" other than the pin lies in the pull's path now.
  bool IsBlocked() const;
  // The pull failed on a broken latch (scale x 0): it never reacts.
  bool Broken() const { return broken_; }
  // The slide has finished (and asked the whole rebuild).
  bool SlideDone() const { return slideDone_; }

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  void TouchDown(const glm::vec3& position);
  void TouchMove(const glm::vec3& position);
  void TouchUp(const glm::vec3& position);
  void Slide();
  void Wobble();
  void ShowGrassSpray();
  void SetSprayRates(float rate, float childRate);
  glm::vec3 HeadRight() const;

  bool broken_ = false;
  bool started_ = false;
  bool slideDone_ = false;
  engine::TweenHandle pulse_;
};
