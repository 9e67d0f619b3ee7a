#pragma once
// Timed sequences: C++20 coroutines owned by a component and resumed by the frame loop.
//
// Usage:
//   engine::Coroutine Door::IE_Open(float wait) {        // a member returning Coroutine
//     co_await engine::Seconds{wait};                   // scaled seconds
//     engine::TweenHandle t = engine::tween::LocalMoveY(transform(), 2.0f, 0.5f);
//     co_await t;                                       // until the tween completes or is killed
//     co_await engine::WaitUntil{[this] { return opened; }};
//     co_await IE_Close();                              // nested: runs inside this sequence
//   }
//   engine::StartSequence(*this, IE_Open(1.0f), "IE_Open");
//   engine::StopSequence(*this, "IE_Open");
//
// Semantics
// - StartSequence runs the body at once, synchronously, up to its first wait; it is then
//   resumed by the frame loop (frame step 5) in start order. A sequence started while sequences
//   are being resumed runs to its first wait at once and is first resumed in the next frame.
// - Waits:
//     co_await NextFrame{}        the next frame's step 5
//     co_await Seconds{t}         t seconds of scaled time (held at time scale 0, stretched in
//                                 slow motion); first checked in the next frame
//     co_await RealSeconds{t}     t seconds of real time since start-up, ignoring the time scale
//     co_await EndOfFrame{}       step 9 of this frame (after rendering, before destroys)
//     co_await NextFixedStep{}    the end of the next fixed step (none run at time scale 0)
//     co_await WaitUntil{pred}    pred() checked now and then at each step 5 until true
//     co_await WaitWhile{pred}    the same until pred() is false
//     co_await handle             a SequenceHandle: until that sequence has ended (checked at
//                                 step 5); returns at once when it already has
//     co_await tweenHandle        a TweenHandle: until the tween completed or was killed
//     co_await Body()             another Coroutine, run as part of this sequence (no frame lost
//                                 between them; stopping this sequence stops it; its exceptions
//                                 propagate to this body)
// - Ownership: the component passed to StartSequence owns the sequence (it may belong to another
//   object than the code that starts it). The sequence stops when that component is destroyed or
//   its object stops being active in the hierarchy (deactivated, a parent deactivated, or
//   destroyed); disabling only the component does not stop it. Starting on an inactive object
//   is refused (logged; the returned handle is empty and the body never runs).
// - Stopping (by handle, by name, all of a component, or by the owner): the coroutine frame is
//   destroyed (its locals' destructors run) at once; a sequence that stops itself runs on to its
//   next co_await and is destroyed there.
// - An exception escaping the body is logged (with the sequence's name) and ends that sequence
//   only.
// - Resumption allocates nothing in steady state (coroutine frames are allocated when a body is
//   called; the predicate of WaitUntil is referenced in place, not copied).
// - Write bodies as member functions or free functions taking parameters by value: a coroutine
//   lambda's captures die with the lambda object.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/handle.h"
#include "platform/tween/tween.h"

namespace engine {

class Component;
class World;

namespace detail {
struct SequenceRecord;
}
class SequenceHandle;

// The return type of a sequence body.
class Coroutine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    detail::SequenceRecord* record = nullptr;
    std::coroutine_handle<> continuation;  // the body awaiting this one (nested)
    std::exception_ptr exception;

    Coroutine get_return_object() noexcept { return Coroutine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }
  };

  Coroutine() = default;
  Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Coroutine& operator=(Coroutine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Coroutine() { Reset(); }
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  bool valid() const { return static_cast<bool>(handle_); }
  Handle handle() const { return handle_; }

  // Nested body: co_await Body() runs it inside the awaiting sequence.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const {
      if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
    }
  };
  NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{handle_}; }

 private:
  explicit Coroutine(Handle h) : handle_(h) {}
  Handle handle_;
};

// A reference to a started sequence; reads "not running" once it ended or was stopped.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  // False once it ended, was stopped, or its owner was destroyed (even before the frame ends).
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  // Stops the sequence (no-op when it already ended).
  void Stop() const;
  HandleId id() const { return id_; }
  bool operator==(const SequenceHandle& o) const { return id_ == o.id_; }

  struct Awaiter {
    const SequenceHandle* self;
    bool await_ready() const noexcept { return !self->IsRunning(); }
    void await_suspend(Coroutine::Handle h) const noexcept;
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const noexcept { return Awaiter{this}; }

 private:
  friend class SequenceRunner;
  SequenceHandle(detail::SequenceRecord* r, HandleId id) : record_(r), id_(id) {}
  detail::SequenceRecord* record_ = nullptr;
  HandleId id_;
};

// --- Waits ----------------------------------------------------------------------------------
namespace detail {
enum class WaitKind : std::uint8_t {
  None, NextFrame, Seconds, RealSeconds, EndOfFrame, FixedStep, Predicate, Sequence, Tween
};
// Called from the awaiters' await_suspend.
void BeginWait(Coroutine::Handle h, WaitKind kind, double seconds = 0.0);
void BeginPredicateWait(Coroutine::Handle h, bool (*test)(void*), void* context, bool until);
void BeginSequenceWait(Coroutine::Handle h, const SequenceHandle& sequence);
void BeginTweenWait(Coroutine::Handle h, TweenHandle tween);
bool TweenDone(const TweenHandle& tween);
}  // namespace detail

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const noexcept { detail::BeginWait(h, detail::WaitKind::NextFrame); }
  void await_resume() const noexcept {}
};
struct Seconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const noexcept { detail::BeginWait(h, detail::WaitKind::Seconds, seconds); }
  void await_resume() const noexcept {}
};
struct RealSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const noexcept {
    detail::BeginWait(h, detail::WaitKind::RealSeconds, seconds);
  }
  void await_resume() const noexcept {}
};
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const noexcept { detail::BeginWait(h, detail::WaitKind::EndOfFrame); }
  void await_resume() const noexcept {}
};
struct NextFixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const noexcept { detail::BeginWait(h, detail::WaitKind::FixedStep); }
  void await_resume() const noexcept {}
};
template <class F>
struct WaitUntil {
  F predicate;
  bool await_ready() { return static_cast<bool>(predicate()); }
  void await_suspend(Coroutine::Handle h) noexcept { detail::BeginPredicateWait(h, &Test, this, true); }
  void await_resume() const noexcept {}
  static bool Test(void* self) { return static_cast<bool>(static_cast<WaitUntil*>(self)->predicate()); }
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;
template <class F>
struct WaitWhile {
  F predicate;
  bool await_ready() { return !static_cast<bool>(predicate()); }
  void await_suspend(Coroutine::Handle h) noexcept { detail::BeginPredicateWait(h, &Test, this, false); }
  void await_resume() const noexcept {}
  static bool Test(void* self) { return static_cast<bool>(static_cast<WaitWhile*>(self)->predicate()); }
};
template <class F>
WaitWhile(F) -> WaitWhile<F>;

struct TweenAwaiter {
  TweenHandle tween;
  bool await_ready() const { return detail::TweenDone(tween); }
  void await_suspend(Coroutine::Handle h) const noexcept { detail::BeginTweenWait(h, tween); }
  void await_resume() const noexcept {}
};
// co_await tweenHandle: until the tween completed or was killed.
inline TweenAwaiter operator co_await(TweenHandle tween) noexcept { return TweenAwaiter{tween}; }
inline TweenAwaiter operator co_await(TweenSequence tween) noexcept { return TweenAwaiter{tween}; }

// --- Starting and stopping ------------------------------------------------------------------
SequenceHandle StartSequence(Component& owner, Coroutine body, std::string_view name = {});
// Stops every running sequence of `owner` started with `name`; returns how many.
int StopSequence(Component& owner, std::string_view name);
bool StopSequence(const SequenceHandle& sequence);
int StopAllSequences(Component& owner);
// Running sequences of `owner` (all names when name is empty).
int RunningSequenceCount(const Component& owner, std::string_view name = {});

}  // namespace engine
