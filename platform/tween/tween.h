#pragma once
// Tweens: values that move from a start to an end over time along an ease.
//
// Usage:
//   using namespace engine;
//   TweenHandle t = tween::To([&] { return fov; }, [&](float v) { fov = v; }, 40.0f, 0.1f)
//                       .SetEase(Ease::InOutSine)
//                       .SetLoops(4, LoopType::Yoyo)
//                       .SetLink(cameraObject)           // dies silently with the object
//                       .OnComplete([&] { shake = {}; });
//   t.Kill();               // stop where it stands (on-kill runs)
//   t.Kill(true);           // jump to the end first (on-complete, then on-kill run)
//   tween::Kill(&transform);      // every tween whose target is the transform
//
// Timing (all tweens, sequences and delayed calls alike)
// - A tween is created playing. It is advanced by the tween manager once per frame (frame step
//   6), by the scaled frame time, or by the unscaled frame time after SetUpdate(true). A time
//   scale of 0 therefore holds scaled tweens and lets unscaled ones run.
// - A tween first waits out its delay, then starts: at that moment it reads its start value
//   (so a tween of a transform created during a frame starts from where the transform is when the
//   delay ends). From() fixes the values at once instead (see From).
// - Loops: SetLoops(n) plays n times (n <= 0 is once... except -1: endlessly). Restart jumps back
//   to the start each loop, Yoyo plays every other loop backwards (an even count ends where it
//   began), Incremental adds the whole change again each loop (0->1 twice ends at 2).
//   On-step-complete runs at the end of every loop, on-complete after the last one.
// - A duration of 0 completes at the next tween update (the end value is set then, not at once).
// - When the last loop ends the tween completes: its end value is set, on-update, on-step-complete
//   and on-complete run, then it is killed (on-kill runs) unless SetAutoKill(false) keeps it
//   (then Restart() plays it again; Kill() releases it).
// - Every callback runs behind the exception barrier (engine::Guarded): a throwing callback is
//   logged and the tween goes on.
//
// Targets and links
// - SetTarget(key) tags a tween with an identity (any pointer: a transform, a component, an
//   object) for tween::Kill(key) / tween::IsTweening(key). Shortcut builders set it to the
//   transform they move.
// - SetLink(alive) gives the tween a liveness check; when it reads false the tween ends
//   silently before touching its target: no value is set and no callback runs (a sequence waiting
//   for it sees it killed). Shortcut builders link their transform's object; generic To() tweens
//   whose getter/setter capture an object must link it (or be killed by their owner).
//
// Handles are generation-checked: a handle to a finished or killed tween reads as inactive and
// every call on it is a safe no-op.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/tween/animation_curve.h"
#include "platform/tween/ease.h"

namespace engine {

class Tween;
class TweenManager;
class TweenSequenceImpl;

enum class LoopType { Restart, Yoyo, Incremental };

// A reference to a tween that reads "gone" once the tween is killed (or completed and released).
class TweenHandle {
 public:
  TweenHandle() = default;

  // The tween, or nullptr when it is gone.
  Tween* get() const;
  bool IsActive() const { return get() != nullptr; }
  explicit operator bool() const { return IsActive(); }
  bool IsPlaying() const;
  // True once the last loop has ended (only observable while the tween is kept: SetAutoKill(false)).
  bool IsComplete() const;
  // Completed loops so far.
  int CompletedLoops() const;
  // Time played since the start, delay excluded, loops included.
  float Elapsed() const;

  // --- control -------------------------------------------------------------------------------
  // Kills the tween. complete=true first jumps to the end of the last loop (for an endless tween:
  // the end of the current loop) and runs on-complete; on-kill runs in both cases.
  void Kill(bool complete = false);
  // Jumps to the end and completes (released afterwards unless auto-kill is off).
  void Complete();
  void Pause();
  void Play();
  void TogglePause();
  // Back to the start of the first loop (start values re-applied), playing. For kept tweens.
  void Restart();

  // --- settings (chainable; meant for before the tween starts) -------------------------------
  TweenHandle& SetEase(Ease ease, float overshoot = kDefaultOvershoot, float period = 0.0f);
  TweenHandle& SetEase(AnimationCurve curve);
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  TweenHandle& SetDelay(float seconds);
  // true: advance by unscaled (real) frame time, unaffected by the time scale.
  TweenHandle& SetUpdate(bool ignoreTimeScale);
  // The end value is read as an offset from the start value.
  TweenHandle& SetRelative(bool relative = true);
  TweenHandle& SetAutoKill(bool autoKill);
  TweenHandle& SetTarget(const void* target);
  TweenHandle& SetLink(std::function<bool()> alive);
  // From-tween: the current value becomes the end, the given end value (relative: the current
  // value plus it) becomes the start and is applied at once.
  TweenHandle& From(bool relative = false);

  TweenHandle& OnStart(std::function<void()> fn);
  TweenHandle& OnUpdate(std::function<void()> fn);
  TweenHandle& OnStepComplete(std::function<void()> fn);
  TweenHandle& OnComplete(std::function<void()> fn);
  TweenHandle& OnKill(std::function<void()> fn);

  bool operator==(const TweenHandle&) const = default;

 private:
  friend class TweenManager;
  friend class TweenSequence;
  TweenHandle(std::uint32_t manager, std::uint32_t index, std::uint32_t generation)
      : manager_(manager), index_(index), generation_(generation) {}
  std::uint32_t manager_ = 0;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

// A tween that plays other tweens and callbacks on one timeline.
//   TweenSequence s = tween::NewSequence();
//   s.Append(tween::Move(t, a, 1))        // 0..1
//    .Join(tween::Scale(t, 2.0f, 0.5f))   // 0..0.5, with the previous item
//    .AppendInterval(0.5f)                // 1..1.5
//    .AppendCallback([] { ... })          // at 1.5
//    .Insert(0.25f, tween::Rotate(...));  // 0.25..
// Items must be added in the frame the sequence and the item are made, before either has
// played; an item that already runs, or belongs to another sequence, is refused (logged). The
// items are then driven only by the sequence: their own delay shifts them on the timeline, their
// loops are part of their length (an endless item counts as one loop), and their callbacks run
// as the sequence reaches them. Callbacks placed on the timeline run when the playhead passes
// them going forwards (each loop again). Killing the sequence kills its items.
class TweenSequence : public TweenHandle {
 public:
  TweenSequence() = default;

  TweenSequence& Append(TweenHandle item);
  TweenSequence& Prepend(TweenHandle item);
  // At the start time of the last item appended, prepended, inserted or joined.
  TweenSequence& Join(TweenHandle item);
  TweenSequence& Insert(float atTime, TweenHandle item);
  TweenSequence& AppendInterval(float seconds);
  TweenSequence& PrependInterval(float seconds);
  TweenSequence& AppendCallback(std::function<void()> fn);
  TweenSequence& PrependCallback(std::function<void()> fn);
  TweenSequence& InsertCallback(float atTime, std::function<void()> fn);
  // Length of one loop of the timeline.
  float Duration() const;

 private:
  friend class TweenManager;
  explicit TweenSequence(TweenHandle h) : TweenHandle(h) {}
  TweenSequenceImpl* impl() const;
};

// Value arithmetic used by generic tweens. Specialise for a type (a colour struct, say) to
// tween it with tween::To:
//   template <> struct TweenTraits<MyColor> {
//     static MyColor Lerp(const MyColor& a, const MyColor& b, float t);
//     static MyColor Add(const MyColor& a, const MyColor& b);
//     static MyColor Sub(const MyColor& a, const MyColor& b);
//     static MyColor Scale(const MyColor& a, float k);
//   };
template <class T>
struct TweenTraits {
  static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
  static T Add(const T& a, const T& b) { return a + b; }
  static T Sub(const T& a, const T& b) { return a - b; }
  static T Scale(const T& a, float k) { return a * k; }
};
template <>
struct TweenTraits<int> {
  // Ints follow the float value, rounded to nearest.
  static int Lerp(int a, int b, float t);
  static int Add(int a, int b) { return a + b; }
  static int Sub(int a, int b) { return a - b; }
  static int Scale(int a, float k);
};
template <>
struct TweenTraits<double> {
  static double Lerp(double a, double b, float t) { return a + (b - a) * static_cast<double>(t); }
  static double Add(double a, double b) { return a + b; }
  static double Sub(double a, double b) { return a - b; }
  static double Scale(double a, float k) { return a * static_cast<double>(k); }
};

// ---------------------------------------------------------------------------------------------
// Tween internals. Game code uses TweenHandle; new tween kinds derive from Tween.
// ---------------------------------------------------------------------------------------------
class Tween {
 public:
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  float duration() const { return duration_; }
  int loops() const { return loops_; }
  LoopType loopType() const { return loopType_; }
  float delay() const { return delay_; }
  bool isPlaying() const { return playing_; }
  bool isStarted() const { return started_; }
  bool isComplete() const { return complete_; }
  bool isKilled() const { return killed_; }
  bool ignoreTimeScale() const { return ignoreTimeScale_; }
  const void* target() const { return target_; }
  Ease ease() const { return ease_; }
  // Length including every loop (infinity for endless tweens); delay excluded.
  float FullDuration() const;
  // Eased 0..1 progress for a linear 0..1 progress p, using this tween's ease.
  float Evaluate(float p) const;

 protected:
  explicit Tween(float duration);

  // Reads start values (called once, when the delay has passed, unless From() fixed them).
  virtual void Startup() {}
  // Sets the target for a point of the timeline: `loop` is the loop being played (0-based),
  // `position` the time inside it (0..duration), `forward` false while a yoyo loop runs backwards.
  virtual void Render(int loop, float position, bool forward) = 0;
  // For From(): swap the start and end (see TweenHandle::From). Returns false when unsupported.
  virtual bool MakeFrom(bool relative) { return false; }
  // Called when a restart loop begins again and when the tween is rewound.
  virtual void OnRewind() {}

  bool relative_ = false;
  bool fromApplied_ = false;  // From() fixed start/end: Startup does not re-read them

 private:
  friend class TweenManager;
  friend class TweenHandle;
  friend class TweenSequence;
  friend class TweenSequenceImpl;

  // Moves the playhead to `elapsed` (delay excluded) and renders; runs loop and complete
  // callbacks on the way forwards. Returns true when this reached completion.
  bool GotoElapsed(float elapsed, bool fireCallbacks);
  void Invoke(std::function<void()>& fn, const char* where);
  bool LinkDead() const { return alive_ && !alive_(); }

  float duration_ = 0.0f;
  float delay_ = 0.0f;
  float delayElapsed_ = 0.0f;
  float elapsed_ = 0.0f;
  int loops_ = 1;
  int completedLoops_ = 0;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_ = Ease::Unset;
  float overshoot_ = kDefaultOvershoot;
  float period_ = 0.0f;
  std::shared_ptr<const AnimationCurve> curve_;
  bool ignoreTimeScale_ = false;
  bool autoKill_ = true;
  bool playing_ = true;
  bool started_ = false;
  bool complete_ = false;
  bool killed_ = false;
  bool rendered_ = false;
  bool buried_ = false;
  Tween* parent_ = nullptr;  // the sequence that drives this tween
  const void* target_ = nullptr;
  std::function<bool()> alive_;
  std::function<void()> onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
  std::uint32_t slot_ = 0;
};

// A tween of one value through a getter and a setter.
template <class T>
class ValueTween : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;
  ValueTween(Getter getter, Setter setter, T end, float duration)
      : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), endArg_(end) {}

 protected:
  void Startup() override {
    if (fromApplied_) return;
    start_ = getter_();
    end_ = relative_ ? TweenTraits<T>::Add(start_, endArg_) : endArg_;
  }
  bool MakeFrom(bool relative) override {
    const T current = getter_();
    start_ = relative ? TweenTraits<T>::Add(current, endArg_) : endArg_;
    end_ = current;
    fromApplied_ = true;
    setter_(start_);
    return true;
  }
  void Render(int loop, float position, bool forward) override {
    const float p = duration() > 0.0f ? position / duration() : 1.0f;
    const float k = Evaluate(forward ? p : 1.0f - p);
    T value = TweenTraits<T>::Lerp(start_, end_, k);
    if (loopType() == LoopType::Incremental && loop > 0) {
      value = TweenTraits<T>::Add(value, TweenTraits<T>::Scale(TweenTraits<T>::Sub(end_, start_), static_cast<float>(loop)));
    }
    setter_(value);
  }

  Getter getter_;
  Setter setter_;
  T endArg_;
  T start_{};
  T end_{};
};

// The per-world tween runner. The world owns one (registered as its tweens-and-delays step);
// tests may make their own. The most recently made live manager is Current().
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  static TweenManager* Current();

  // Takes ownership and returns a handle; the tween plays from the next Update on.
  TweenHandle Add(std::unique_ptr<Tween> tween);
  TweenSequence NewSequence();

  // Advances every playing top-level tween: scaled ones by scaledDt, unscaled ones by
  // unscaledDt. Tweens made during Update first advance at the next Update.
  // Cost: one virtual render per live tween plus its callbacks; no allocation.
  void Update(float scaledDt, float unscaledDt);

  // Kills every tween tagged with `target`; returns how many were killed.
  int Kill(const void* target, bool complete = false);
  int KillAll(bool complete = false);
  bool IsTweening(const void* target) const;
  int ActiveCount() const;

  Tween* Resolve(std::uint32_t index, std::uint32_t generation) const;
  std::uint32_t serial() const { return serial_; }
  static TweenManager* FromSerial(std::uint32_t serial);

  // Internal: kill one tween (and the items of a sequence).
  void KillTween(Tween& tween, bool complete);

 private:
  friend class TweenSequence;
  struct Slot {
    std::unique_ptr<Tween> tween;
    std::uint32_t generation = 1;
  };
  void Bury(Tween& tween);
  void Sweep();
  void Advance(Tween& tween, float dt);

  std::uint32_t serial_ = 0;
  TweenManager* previous_ = nullptr;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<Tween*> active_;     // top-level tweens in creation order
  std::vector<Tween*> graveyard_;  // killed, freed at the next sweep
  int updating_ = 0;
};

namespace tween {

// The current manager (the current world's). Asserts and returns a dead handle when none.
TweenManager* Manager();

// Generic value tween through a getter and a setter (float, int, double, glm vectors, or any
// type with TweenTraits). Colour/alpha, fill-amount and field-of-view shortcuts of the render
// and UI types are one-liners over this, e.g.
//   inline TweenHandle Fade(Image& im, float a, float d) {
//     return tween::ToAlpha([&im] { return im.color(); }, [&im](glm::vec4 c) { im.SetColor(c); }, a, d)
//         .SetTarget(&im).SetLink(LinkTo(im.gameObject()));
//   }
// T is taken from `end` (write 1.0f, not 1, for a float).
template <class T>
TweenHandle To(std::type_identity_t<std::function<T()>> getter,
               std::type_identity_t<std::function<void(const T&)>> setter, T end, float duration) {
  TweenManager* m = Manager();
  if (!m) return {};
  return m->Add(std::make_unique<ValueTween<T>>(std::move(getter), std::move(setter), end, duration));
}

// A free-standing number from `from` to `to`, reported to onStep every update.
TweenHandle To(float from, float to, float duration, std::function<void(float)> onStep);

// Tweens only the alpha (w) of an RGBA colour.
TweenHandle ToAlpha(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter, float alpha,
                    float duration);

// Typewriter: reveals `end` over the duration, character by character (UTF-8 aware). With
// richText, markup tags ("<color=red>", "</b>") appear whole and cost no time, and the tags left
// open by a partial reveal are closed. The current text, if any, is overwritten from the front.
TweenHandle Text(std::function<std::string()> getter, std::function<void(const std::string&)> setter,
                 std::string end, float duration, bool richText = true);

// A call after `delay` seconds (scaled, or real time with ignoreTimeScale). Kill() the handle to
// cancel it; SetLink / the owner overload in tween_shortcuts.h bind it to an object.
TweenHandle DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = false);

TweenSequence NewSequence();

int Kill(const void* target, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(const void* target);

}  // namespace tween
}  // namespace engine
