/*
 * Drives coroutine bodies through a per-world runner that keeps one record for each started
 * sequence. Starting a body stores it in a record and runs it at once; when it reaches a wait, the
 * awaiter finds that record through the coroutine's promise and writes into it what to wait for.
 * Frame hooks then scan the records in start order and resume those whose wait has ended. Stopping
 * marks a record finished and releases its id at once, but the record itself is erased only when
 * no pass or first step is under way, so references and indices held further up the stack stay
 * usable.
 */
#include "platform/sequence/sequence.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/sequence/sequence_runner.h"

namespace engine {

namespace {
// Times within this of the deadline count as reached (frame times are sums of floats).
constexpr double kTimeEpsilon = 1e-6;

// Finds the runner through the owner's world. A body that destroyed its own owner can still reach
// a co_await before its step ends, so the current world serves as the fallback. A null record
// gives a null runner, which is why callers that got a runner may dereference the record.
SequenceRunner* RunnerOf(const detail::SequenceRecord* r) {
  if (!r) return nullptr;
  Component* c = r->owner.get();
  if (c) return &SequenceRunner::Of(c->world());
  World* w = World::Current();
  return w ? &SequenceRunner::Of(*w) : nullptr;
}
}  // namespace

// --- Coroutine plumbing --------------------------------------------------------------------
std::coroutine_handle<> Coroutine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  // Runs when a body reaches its end. A nested body hands control straight to its parent and makes
  // the parent the leaf again, so the next Resume enters the right frame.
  promise_type& p = h.promise();
  if (p.continuation) {
    if (p.record) p.record->leaf = p.continuation;
    return p.continuation;  // back into the awaiting body, in the same step
  }
  // A root body has no continuation: control returns to SequenceRunner::Resume, and the frame
  // stays suspended at its end so that done() and the stored exception can still be read.
  return std::noop_coroutine();
}

// Gives the child its parent's record, so waits inside nested code land in the same
// SequenceRecord. If A awaits B and B awaits C, the leaf is C; when C ends it becomes B, then A.
std::coroutine_handle<> Coroutine::NestedAwaiter::await_suspend(Handle parent) noexcept {
  promise_type& cp = child.promise();
  cp.record = parent.promise().record;
  cp.continuation = parent;
  if (cp.record) cp.record->leaf = child;
  return child;  // run the nested body now, up to its first wait
}

void SequenceHandle::Stop() const { StopSequence(*this); }

// The id is tested first because record_ may point to an erased record once the id is released;
// the short circuit keeps it from being read then.
bool SequenceHandle::IsRunning() const {
  // The record stays allocated while its id is live.
  return detail::HandleTable::IsLive(id_) && record_ && record_->owner.get() != nullptr;
}

void SequenceHandle::Awaiter::await_suspend(Coroutine::Handle h) const noexcept {
  detail::BeginSequenceWait(h, *self);
}

namespace detail {

void BeginWait(Coroutine::Handle h, WaitKind kind, double seconds) {
  SequenceRecord* r = h.promise().record;
  if (SequenceRunner* runner = RunnerOf(r)) runner->BeginWait(*r, kind, seconds);
}

// The context is the awaiter itself, which lives in the suspended coroutine frame, so it stays
// valid for as long as the wait lasts.
void BeginPredicateWait(Coroutine::Handle h, bool (*test)(void*), void* context, bool until) {
  SequenceRecord* r = h.promise().record;
  SequenceRunner* runner = RunnerOf(r);
  if (!runner) return;
  // Must come before the assignments below: the runner's BeginWait clears the test and the awaited
  // handles left by the previous wait.
  runner->BeginWait(*r, WaitKind::Predicate, 0.0);
  r->test = test;
  r->testContext = context;
  r->until = until;
}

void BeginSequenceWait(Coroutine::Handle h, const SequenceHandle& sequence) {
  SequenceRecord* r = h.promise().record;
  SequenceRunner* runner = RunnerOf(r);
  if (!runner) return;
  runner->BeginWait(*r, WaitKind::Sequence, 0.0);
  // Stores a copy, so the wait does not depend on the handle object that was awaited.
  r->awaitedSequence = sequence;
}

void BeginTweenWait(Coroutine::Handle h, TweenHandle tween) {
  SequenceRecord* r = h.promise().record;
  SequenceRunner* runner = RunnerOf(r);
  if (!runner) return;
  runner->BeginWait(*r, WaitKind::Tween, 0.0);
  r->awaitedTween = tween;
}

bool TweenDone(const TweenHandle& tween) { return !tween.IsActive() || tween.IsComplete(); }

}  // namespace detail

// --- Runner --------------------------------------------------------------------------------
SequenceRunner::SequenceRunner() { records_.reserve(256); }

SequenceRunner::~SequenceRunner() {
  // The world is going: destroy every frame without resuming it.
  for (auto& r : records_) {
    // All ids are released before the first frame is destroyed. Destructors of locals that ask
    // about another sequence then read it as not running, and a stop request returns early on the
    // finished flag.
    if (!r->finished) {
      r->finished = true;
      detail::HandleTable::Release(r->id);
    }
  }
  for (auto& r : records_) r->body.Reset();
}

SequenceRunner& SequenceRunner::Of(World& world) {
  if (SequenceRunner* r = world.GetSystem<SequenceRunner>()) return *r;
  return world.AddSystem(std::make_unique<SequenceRunner>());
}

void SequenceRunner::OnAdded() {
  // None is not a wait here: ResumePass takes it as the step 5 pass, which covers every kind
  // except EndOfFrame and FixedStep.
  stepHook_ = world().AddFrameHook(FramePhase::Sequences, [this] { ResumePass(detail::WaitKind::None); });
  fixedHook_ = world().AddFrameHook(FramePhase::FixedStepDone, [this] { ResumePass(detail::WaitKind::FixedStep); });
  endHook_ = world().AddFrameHook(FramePhase::EndOfFrame, [this] { ResumePass(detail::WaitKind::EndOfFrame); });
}

// Refusals return an empty handle, and the body's frame is destroyed unrun because a Coroutine
// starts suspended. Otherwise the first step happens inside this call, so the handle may already
// read as not running when the caller gets it.
SequenceHandle SequenceRunner::Start(Component& owner, Coroutine body, std::string_view name) {
  if (!body.valid()) return {};
  if (owner.destroyed() || !owner.gameObject().activeInHierarchy()) {
    Log::Warning("sequence '" + std::string(name) + "' not started: its owner's object '" +
                 owner.gameObject().name() + "' is inactive or destroyed");
    return {};
  }
  if (body.handle().promise().record) {
    Log::Error("sequence '" + std::string(name) + "' not started: the body already runs");
    return {};
  }
  auto record = std::make_unique<detail::SequenceRecord>();
  detail::SequenceRecord& r = *record;
  r.body = std::move(body);
  r.leaf = r.body.handle();
  r.owner = MakeHandle(&owner);
  r.ownerObject = &owner.gameObject();
  r.name = std::string(name);
  r.id = detail::HandleTable::Allocate();
  // Has to be set before the first Resume, since the awaiters reach the record only through the
  // promise.
  r.body.handle().promise().record = &r;
  records_.push_back(std::move(record));
  const SequenceHandle handle(&r, r.id);
  ++passDepth_;  // keep the record alive through its first step even if it stops itself
  Resume(r);
  --passDepth_;
  if (passDepth_ == 0) Compact();
  return handle;
}

// Clears the previous wait completely, then computes a deadline for the two timed kinds. A wait of
// 0.5 begun at scaled time 10.0 gets the deadline 10.5.
void SequenceRunner::BeginWait(detail::SequenceRecord& r, detail::WaitKind kind, double seconds) {
  r.wait = kind;
  r.waitFrame = world().time().frameCount();
  r.test = nullptr;
  r.testContext = nullptr;
  r.awaitedSequence = {};
  r.awaitedTween = {};
  // Positive infinity becomes a deadline that is never reached in practice; NaN and negative
  // infinity become 0, which ends the wait in the next frame. A finite negative value also ends
  // there, as its deadline has already passed.
  if (!std::isfinite(seconds)) seconds = seconds > 0 ? 1e300 : 0.0;
  if (kind == detail::WaitKind::Seconds) {
    r.deadline = world().time().timeAsDouble() + seconds;
  } else if (kind == detail::WaitKind::RealSeconds) {
    r.deadline = world().time().realtimeSinceStartupAsDouble() + seconds;
  }
}

// The frame test makes even Seconds{0} wait for a later frame. With a deadline of 10.5, a summed
// time of 10.4999995 counts as reached because the epsilon lifts it to 10.5000005.
bool SequenceRunner::Ready(detail::SequenceRecord& r) const {
  using detail::WaitKind;
  const Time& time = world().time();
  switch (r.wait) {
    // Resume sets None before each step, so a sequence that suspends without registering a wait is
    // not resumed by any pass.
    case WaitKind::None:
      return false;
    case WaitKind::NextFrame:
      return time.frameCount() > r.waitFrame;
    case WaitKind::Seconds:
      return time.frameCount() > r.waitFrame && time.timeAsDouble() + kTimeEpsilon >= r.deadline;
    case WaitKind::RealSeconds:
      return time.frameCount() > r.waitFrame && time.realtimeSinceStartupAsDouble() + kTimeEpsilon >= r.deadline;
    case WaitKind::EndOfFrame:
    case WaitKind::FixedStep:
      return true;  // only asked in their own phase
    case WaitKind::Predicate:
      return r.test && r.test(r.testContext) == r.until;
    case WaitKind::Sequence:
      // The result depends on start order: if the awaited sequence ends earlier in the same pass,
      // the waiter resumes in that pass; if it stands later in the list, the waiter resumes one
      // pass later.
      return !r.awaitedSequence.IsRunning();
    case WaitKind::Tween:
      return detail::TweenDone(r.awaitedTween);
  }
  return false;
}

// Visits each record at most once per pass, so a body that loops on EndOfFrame advances once per
// frame. Steps may start new sequences and make the vector reallocate; the record references
// survive because the records are held by pointer.
void SequenceRunner::ResumePass(detail::WaitKind phase) {
  using detail::WaitKind;
  ++passDepth_;
  // Records started during the pass are past `count`: they wait for the next pass.
  const std::size_t count = records_.size();
  for (std::size_t i = 0; i < count; ++i) {
    detail::SequenceRecord& r = *records_[i];
    if (r.finished || r.running) continue;
    Component* owner = r.owner.get();
    // Checked before the phase, so any pass stops a sequence whose owner is gone or inactive,
    // whatever it is waiting for.
    if (!owner || !owner->gameObject().activeInHierarchy()) {
      StopRecord(r);
      continue;
    }
    const bool phaseMatches = phase == WaitKind::None
                                  ? (r.wait != WaitKind::EndOfFrame && r.wait != WaitKind::FixedStep)
                                  : r.wait == phase;
    if (!phaseMatches) continue;
    bool ready = false;
    if (r.wait == WaitKind::Predicate) {
      // The condition is game code: behind the barrier; a throwing one ends the sequence.
      const bool ok = Guarded("sequence '" + r.name + "' condition", [&] { ready = Ready(r); });
      if (!ok) {
        StopRecord(r);
        continue;
      }
    } else {
      ready = Ready(r);
    }
    if (ready) Resume(r);
  }
  --passDepth_;
  if (passDepth_ == 0) Compact();
}

// Runs one step: from the leaf up to the next wait or the end of the root, passing through any
// nested bodies that finish on the way. Both callers raise passDepth_ first, so the record cannot
// be erased during the step.
void SequenceRunner::Resume(detail::SequenceRecord& r) {
  r.wait = detail::WaitKind::None;
  r.running = true;
  r.leaf.resume();
  r.running = false;
  // StopRecord leaves a running frame alone, because destroying a coroutine while it executes is
  // undefined. The frame is destroyed here, once it has suspended.
  if (r.finished) {  // stopped during its own step
    r.body.Reset();
    dirty_ = true;
    return;
  }
  auto root = r.body.handle();
  if (!root.done()) return;
  // Exceptions of nested bodies are rethrown into their parents, so only one that also escaped the
  // root arrives here.
  std::exception_ptr error = root.promise().exception;
  r.finished = true;
  detail::HandleTable::Release(r.id);
  dirty_ = true;
  if (error) {
    std::string where = "sequence '" + r.name + "'";
    if (Component* c = r.owner.get()) where += " on '" + c->gameObject().name() + "'";
    // Rethrown inside Guarded so that the error is handled under the sequence's name and does not
    // reach the pass, which goes on with the other records.
    Guarded(where, [&] { std::rethrow_exception(error); });
  }
  r.body.Reset();
}

// finished is set before the frame is destroyed, so a destructor that stops the same sequence
// again returns at the first line.
void SequenceRunner::StopRecord(detail::SequenceRecord& r) {
  if (r.finished) return;
  r.finished = true;
  detail::HandleTable::Release(r.id);
  dirty_ = true;
  if (!r.running) r.body.Reset();  // destroys the frames (nested ones too)
}

void SequenceRunner::Compact() {
  if (!dirty_) return;
  dirty_ = false;
  // Frames are destroyed already; drop the records keeping start order (no allocation).
  auto it = std::remove_if(records_.begin(), records_.end(),
                           [](const std::unique_ptr<detail::SequenceRecord>& r) { return r->finished && !r->running; });
  records_.erase(it, records_.end());
}

bool SequenceRunner::Stop(const SequenceHandle& handle) {
  if (!handle.IsRunning()) return false;
  for (auto& r : records_) {
    if (r->id == handle.id()) {
      StopRecord(*r);
      if (passDepth_ == 0) Compact();
      return true;
    }
  }
  return false;
}

// Compares names exactly: an empty name stops only sequences started without one, unlike
// RunningCount, where it matches all. The get() test leaves out records whose owner is no longer
// live.
int SequenceRunner::StopByName(const Component& owner, std::string_view name) {
  int n = 0;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    detail::SequenceRecord& r = *records_[i];
    if (!r.finished && r.owner.unsafePointer() == &owner && r.owner.get() && r.name == name) {
      StopRecord(r);
      ++n;
    }
  }
  if (passDepth_ == 0) Compact();
  return n;
}

int SequenceRunner::StopAll(const Component& owner) {
  int n = 0;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    detail::SequenceRecord& r = *records_[i];
    if (!r.finished && r.owner.unsafePointer() == &owner) {
      StopRecord(r);
      ++n;
    }
  }
  if (passDepth_ == 0) Compact();
  return n;
}

int SequenceRunner::RunningCount() const {
  int n = 0;
  for (const auto& r : records_) n += r->finished ? 0 : 1;
  return n;
}

int SequenceRunner::RunningCount(const Component& owner, std::string_view name) const {
  int n = 0;
  for (const auto& r : records_) {
    if (!r->finished && r->owner.unsafePointer() == &owner && (name.empty() || r->name == name)) ++n;
  }
  return n;
}

// Matches only the object passed in. Sequences on other objects that became inactive with it are
// caught at the latest by the activeInHierarchy test of the next pass.
void SequenceRunner::OnObjectDeactivated(GameObject& object) {
  bool any = false;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    detail::SequenceRecord& r = *records_[i];
    if (!r.finished && r.ownerObject == &object) {
      StopRecord(r);
      any = true;
    }
  }
  if (any && passDepth_ == 0) Compact();
}

void SequenceRunner::OnComponentDestroyed(Component& component) {
  for (std::size_t i = 0; i < records_.size(); ++i) {
    detail::SequenceRecord& r = *records_[i];
    // Compares the raw pointer, so the match does not depend on the owner handle still resolving
    // during destruction.
    if (r.owner.unsafePointer() == &component) StopRecord(r);
  }
  if (passDepth_ == 0) Compact();
}

// --- Free functions --------------------------------------------------------------------------
SequenceHandle StartSequence(Component& owner, Coroutine body, std::string_view name) {
  return SequenceRunner::Of(owner.world()).Start(owner, std::move(body), name);
}

// Looks the runner up without adding one: a world without a runner has no sequences, so the answer
// is 0.
int StopSequence(Component& owner, std::string_view name) {
  SequenceRunner* r = owner.world().GetSystem<SequenceRunner>();
  return r ? r->StopByName(owner, name) : 0;
}

// The handle carries no world, so only the current world's runner is searched.
bool StopSequence(const SequenceHandle& sequence) {
  if (!sequence.IsRunning()) return false;
  World* w = World::Current();
  SequenceRunner* r = w ? w->GetSystem<SequenceRunner>() : nullptr;
  return r && r->Stop(sequence);
}

int StopAllSequences(Component& owner) {
  SequenceRunner* r = owner.world().GetSystem<SequenceRunner>();
  return r ? r->StopAll(owner) : 0;
}

int RunningSequenceCount(const Component& owner, std::string_view name) {
  SequenceRunner* r = owner.world().GetSystem<SequenceRunner>();
  return r ? r->RunningCount(owner, name) : 0;
}

}  // namespace engine
