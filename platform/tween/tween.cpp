/*
 * Advances tweens over time and manages their lifetime. TweenManager owns every added tween in a
 * slot, and Update sends the frame step through Advance, which uses up the delay, into
 * GotoElapsed, which splits the elapsed time into loops, calls the virtual Render and runs the
 * callbacks. A sequence is itself a tween whose Render drives its items through the same
 * GotoElapsed, so sequences can nest. Handles hold no pointer: each call looks up manager serial,
 * slot index and generation again. Killing only flags a tween and queues it; Sweep frees it at the
 * start or end of an outermost Update, which keeps raw Tween pointers usable while callbacks run.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "platform/core/guard.h"
#include "platform/core/log.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Sequence implementation
// ---------------------------------------------------------------------------------------------
class TweenSequenceImpl final : public Tween {
 public:
  // One entry of the timeline, holding either a tween or a callback. The tween pointer does not
  // own: the object stays in its manager's slot, and Bury queues it together with the sequence.
  struct Item {
    float start = 0.0f;
    Tween* tween = nullptr;          // a nested tween, or
    std::function<void()> callback;  // a callback on the timeline
  };

  TweenSequenceImpl() : Tween(0.0f) {}

  // Kept sorted by start; entries with equal starts stay in the order they were inserted.
  std::vector<Item> items;
  // Where Join places its item. Callbacks and appended intervals leave it alone.
  float lastItemStart = 0.0f;
  float cursor_ = -1.0f;  // timeline time last rendered in the current loop (-1: loop not begun)
  // The loop that cursor_ belongs to; -1 matches no real loop, so the next Render begins afresh.
  int cursorLoop_ = -1;

  void SetLength(float d) { SetDurationInternal(d); }
  void SetDurationInternal(float d);

  // Point on the timeline where the item is over, with its delay and loops counted and an endless
  // item taken as one loop. Start 1, delay 0.5 and three loops of 2 s end at 7.5; a callback ends
  // where it starts.
  float ItemEnd(const Item& item) const {
    if (!item.tween) return item.start;
    const Tween& t = *item.tween;
    const int loops = t.loops() < 0 ? 1 : std::max(1, t.loops());
    return item.start + t.delay() + std::max(0.0f, t.duration()) * static_cast<float>(loops);
  }

 protected:
  void Render(int loop, float position, bool forward) override;
  // Forgetting the cursor lets the timeline's callbacks fire again in the next pass.
  void OnRewind() override {
    cursor_ = -1.0f;
    cursorLoop_ = -1;
  }
};

namespace {

// Upper bound on the finished loops one GotoElapsed call plays out, so a very short looping tween
// cannot stall a long frame.
constexpr int kMaxLoopsPerStep = 64;

// In a yoyo, loops 0, 2, 4 run forwards and 1, 3, 5 backwards.
bool PlaysForward(LoopType type, int loop) { return type != LoopType::Yoyo || (loop % 2) == 0; }

float ChildElapsed(const Tween& t, float local) {
  // Endless items are played once inside a sequence.
  const float full = t.loops() < 0 ? std::max(0.0f, t.duration()) : t.FullDuration();
  // Converts time since the item's start into the child's own elapsed time. With a delay of 0.5, a
  // local time of 0.3 gives 0 and 2.0 gives 1.5; past the end it stays at the full length, which
  // the child reads as completion.
  return std::clamp(local - t.delay(), 0.0f, full);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Tween
// ---------------------------------------------------------------------------------------------
Tween::Tween(float duration) : duration_(std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f) {}

float Tween::FullDuration() const {
  // Infinity times zero would be NaN, so an endless tween of zero length reports 0.
  if (loops_ < 0) return duration_ > 0.0f ? std::numeric_limits<float>::infinity() : 0.0f;
  return duration_ * static_cast<float>(std::max(1, loops_));
}

float Tween::Evaluate(float p) const {
  // Custom without a curve falls through to EaseValue.
  if (ease_ == Ease::Custom && curve_) return curve_->EvaluateNormalised(p);
  return EaseValue(ease_ == Ease::Unset ? kDefaultEase : ease_, p, overshoot_, period_);
}

void Tween::Invoke(std::function<void()>& fn, const char* where) {
  if (!fn) return;
  // Moved out while it runs, so that a callback that replaces itself does not destroy the
  // function being executed; put back unless it was replaced. (Moves never allocate.)
  std::function<void()> running = std::move(fn);
  // A moved-from std::function has an unspecified state; clearing it makes the later emptiness
  // test mean that the callback set no replacement.
  fn = nullptr;
  Guarded(where, running);
  if (!fn) fn = std::move(running);
}

// Works from an absolute time, not a step, so it serves normal play, jumps to the end and
// rewinding alike. Every callback may kill the tween, hence the killed_ test after each one. The
// final on-complete has no such test here: true can come back for a killed tween, and callers must
// check killed_ before going on.
bool Tween::GotoElapsed(float elapsed, bool fire) {
  if (!started_) {
    // Set before Startup and on-start, so code called from them already sees a started tween and
    // the start values are read once.
    started_ = true;
    Startup();
    if (fire) Invoke(onStart_, "tween on-start");
    if (killed_) return false;
  }
  // Written as a negated comparison so that NaN also becomes 0.
  if (!(elapsed >= 0.0f)) elapsed = 0.0f;
  // Endless zero-length tweens would loop forever within one update: play them once.
  const int maxLoops = loops_ < 0 ? (duration_ > 0.0f ? -1 : 1) : std::max(1, loops_);
  // A zero duration makes this true at once, so the division by duration_ below is never reached
  // with zero. With duration 2 and three loops, 6 s completes as loop 2 at position 2, while 5 s
  // is loop 2 at position 1.
  const bool completes = maxLoops >= 0 && elapsed >= duration_ * static_cast<float>(maxLoops);
  int loop;
  float position;
  if (completes) {
    loop = maxLoops - 1;
    position = duration_;
  } else {
    const double l = std::floor(static_cast<double>(elapsed) / static_cast<double>(duration_));
    // The cap keeps the conversion to int within range after a very long run.
    loop = l > 2.0e9 ? 2000000000 : static_cast<int>(l);
    position = elapsed - static_cast<float>(static_cast<double>(loop) * duration_);
    // Float rounding can put the remainder slightly outside the loop; the clamp pulls it back, and
    // the next line does the same for the loop index.
    position = std::clamp(position, 0.0f, duration_);
    if (maxLoops >= 0) loop = std::min(loop, maxLoops - 1);
  }

  if (complete_) {
    if (completes) {  // already at the end: only re-render
      elapsed_ = elapsed;
      Render(loop, position, PlaysForward(loopType_, loop));
      // False, because this call did not cause the completion: callers must not release the tween
      // a second time and no callback repeats.
      return false;
    }
    complete_ = false;  // sought back from the end
    // Matching the counter to the new loop keeps the catch-up below from replaying loops.
    completedLoops_ = loop;
  }
  if (loop < completedLoops_) {  // sought backwards
    completedLoops_ = loop;
    OnRewind();
  }
  // Going from loop 0 to loop 100 in one call sets the counter to 36, so loops 36 to 99 are played
  // out. The skipped ones run no callbacks.
  if (loop - completedLoops_ > kMaxLoopsPerStep) {
    completedLoops_ = loop - kMaxLoopsPerStep;
    OnRewind();
  }
  while (completedLoops_ < loop) {
    const int l = completedLoops_;
    // Each finished loop is shown at its exact end before its callbacks run, even when one frame
    // spans several loops.
    Render(l, duration_, PlaysForward(loopType_, l));
    rendered_ = true;
    // Counted before the callbacks, so CompletedLoops read from on-step-complete includes the loop
    // that just ended.
    ++completedLoops_;
    if (fire) {
      Invoke(onUpdate_, "tween on-update");
      if (killed_) return false;
      Invoke(onStepComplete_, "tween on-step-complete");
      if (killed_) return false;
    }
    OnRewind();
  }
  elapsed_ = elapsed;
  Render(loop, position, PlaysForward(loopType_, loop));
  rendered_ = true;
  if (fire) {
    Invoke(onUpdate_, "tween on-update");
    if (killed_) return false;
  }
  if (completes) {
    // Set before the callbacks, so that IsComplete is already true inside on-step-complete and
    // on-complete.
    complete_ = true;
    completedLoops_ = maxLoops;
    if (fire) {
      Invoke(onStepComplete_, "tween on-step-complete");
      if (killed_) return false;
      Invoke(onComplete_, "tween on-complete");
    }
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Sequence
// ---------------------------------------------------------------------------------------------
void TweenSequenceImpl::SetDurationInternal(float d) { duration_ = d; }

// Turns the sequence's position into a playhead time t, then brings each item to the matching
// local time. Children that have started are driven on every render, also when t lies before their
// start or after their end, where ChildElapsed clamps.
void TweenSequenceImpl::Render(int loop, float position, bool forward) {
  // The sequence's own ease warps its timeline (items keep their own eases).
  const float d = duration();
  const float p = d > 0.0f ? position / d : 1.0f;
  // Back and elastic eases leave the 0 to 1 range; the clamp keeps the playhead on the timeline.
  const float t = std::clamp(Evaluate(forward ? p : 1.0f - p) * d, 0.0f, d);
  if (loop != cursorLoop_) {
    cursorLoop_ = loop;
    // -1 lies before every start, so a callback at time 0 counts as newly passed.
    cursor_ = -1.0f;
  }
  const float from = cursor_;
  const bool ahead = t >= from;
  auto drive = [&](Item& item) {
    // A callback of an earlier item may have killed the whole sequence.
    if (killed_) return;
    if (item.tween) {
      Tween& child = *item.tween;
      if (child.killed_) return;
      const float local = t - item.start;
      // An unstarted child is left alone until its delay has passed, so it reads its start value
      // only then. With start 1 and delay 0.5 that is at 1.5.
      if (!child.started_ && local < child.delay()) return;  // not reached yet
      if (child.LinkDead()) {
        // Only flagged, not buried: items still points at the object, which must outlive the
        // sequence's use of it.
        child.killed_ = true;  // its target is gone: drop it silently
        return;
      }
      child.GotoElapsed(ChildElapsed(child, local), true);
    } else if (forward && ahead && item.start > from && item.start <= t) {
      // Fires for starts after the old cursor and up to t inclusive. Moving from 1.0 to 1.5 runs a
      // callback at 1.5, and the next render, starting from 1.5, does not repeat it. Backward yoyo
      // loops run none.
      Invoke(item.callback, "tween sequence callback");
    }
  };
  if (ahead) {
    for (std::size_t i = 0; i < items.size() && !killed_; ++i) drive(items[i]);
  } else {
    for (std::size_t i = items.size(); i-- > 0 && !killed_;) drive(items[i]);
  }
  cursor_ = t;
}

// ---------------------------------------------------------------------------------------------
// Handles
// ---------------------------------------------------------------------------------------------
Tween* TweenHandle::get() const {
  // Live slots never carry generation 0, so a default-constructed handle is always dead.
  if (generation_ == 0) return nullptr;
  // Looking the manager up by serial lets a handle outlive it: once the manager is destroyed the
  // search finds nothing.
  TweenManager* m = TweenManager::FromSerial(manager_);
  return m ? m->Resolve(index_, generation_) : nullptr;
}

bool TweenHandle::IsPlaying() const {
  Tween* t = get();
  // A tween still waiting out its delay counts as playing.
  return t && t->playing_ && !t->complete_;
}
bool TweenHandle::IsComplete() const {
  Tween* t = get();
  return t && t->complete_;
}
int TweenHandle::CompletedLoops() const {
  Tween* t = get();
  return t ? t->completedLoops_ : 0;
}
float TweenHandle::Elapsed() const {
  Tween* t = get();
  return t ? t->elapsed_ : 0.0f;
}

void TweenHandle::Kill(bool complete) {
  if (Tween* t = get()) {
    if (t->parent_) {
      Log::Warning("tween: a tween inside a sequence is killed with its sequence");
      return;
    }
    // The lookup cannot fail here, since get() has just resolved through the same manager.
    TweenManager::FromSerial(manager_)->KillTween(*t, complete);
  }
}

void TweenHandle::Complete() {
  Tween* t = get();
  if (!t || t->parent_ || t->complete_) return;
  TweenManager* m = TweenManager::FromSerial(manager_);
  if (t->LinkDead()) {
    m->KillTween(*t, false);
    return;
  }
  // An endless tween has no last loop to jump to; KillTween finishes the current one instead.
  if (t->loops_ < 0) {
    m->KillTween(*t, true);
    return;
  }
  // Marks the delay as served.
  t->delayElapsed_ = t->delay_;
  if (t->GotoElapsed(t->FullDuration(), true) && !t->killed_ && t->autoKill_) m->KillTween(*t, false);
}

void TweenHandle::Pause() {
  if (Tween* t = get()) t->playing_ = false;
}
void TweenHandle::Play() {
  if (Tween* t = get()) t->playing_ = true;
}
void TweenHandle::TogglePause() {
  if (Tween* t = get()) t->playing_ = !t->playing_;
}
// Started_ stays set, so start values from the first play are reused and on-start does not run
// again, though the delay is waited out anew. A tween that never started only has its delay reset.
void TweenHandle::Restart() {
  Tween* t = get();
  if (!t || t->parent_ || t->LinkDead()) return;
  t->delayElapsed_ = 0.0f;
  t->playing_ = true;
  if (t->started_) t->GotoElapsed(0.0f, false);
  // Reset after the render, because for a zero-length tween GotoElapsed(0) completes again and
  // would leave it marked as finished.
  t->elapsed_ = 0.0f;
  t->completedLoops_ = 0;
  t->complete_ = false;
}

TweenHandle& TweenHandle::SetEase(Ease ease, float overshoot, float period) {
  if (Tween* t = get()) {
    t->ease_ = ease;
    t->overshoot_ = overshoot;
    t->period_ = period;
  }
  return *this;
}
TweenHandle& TweenHandle::SetEase(AnimationCurve curve) {
  if (Tween* t = get()) {
    t->ease_ = Ease::Custom;
    t->curve_ = std::make_shared<const AnimationCurve>(std::move(curve));
  }
  return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (Tween* t = get()) {
    // Any negative count is stored as -1, endless; 0 becomes 1.
    t->loops_ = loops < 0 ? -1 : std::max(1, loops);
    t->loopType_ = type;
  }
  return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
  // Negative, infinite and NaN delays all become 0.
  if (Tween* t = get()) t->delay_ = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
  return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool ignoreTimeScale) {
  if (Tween* t = get()) t->ignoreTimeScale_ = ignoreTimeScale;
  return *this;
}
TweenHandle& TweenHandle::SetRelative(bool relative) {
  if (Tween* t = get()) {
    // The flag is read only while start and end are being worked out; once they are fixed, a
    // change would do nothing.
    if (t->started_ || t->fromApplied_) {
      Log::Warning("tween: SetRelative after the tween started has no effect");
    } else {
      t->relative_ = relative;
    }
  }
  return *this;
}
TweenHandle& TweenHandle::SetAutoKill(bool autoKill) {
  if (Tween* t = get()) t->autoKill_ = autoKill;
  return *this;
}
TweenHandle& TweenHandle::SetTarget(const void* target) {
  if (Tween* t = get()) t->target_ = target;
  return *this;
}
TweenHandle& TweenHandle::SetLink(std::function<bool()> alive) {
  if (Tween* t = get()) t->alive_ = std::move(alive);
  return *this;
}
TweenHandle& TweenHandle::From(bool relative) {
  if (Tween* t = get()) {
    if (t->started_) {
      Log::Warning("tween: From() after the tween started has no effect");
    } else if (!t->MakeFrom(relative)) {
      Log::Warning("tween: this kind of tween has no From()");
    }
  }
  return *this;
}
TweenHandle& TweenHandle::OnStart(std::function<void()> fn) {
  if (Tween* t = get()) t->onStart_ = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
  if (Tween* t = get()) t->onUpdate_ = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::OnStepComplete(std::function<void()> fn) {
  if (Tween* t = get()) t->onStepComplete_ = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (Tween* t = get()) t->onComplete_ = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::OnKill(std::function<void()> fn) {
  if (Tween* t = get()) t->onKill_ = std::move(fn);
  return *this;
}

// ---------------------------------------------------------------------------------------------
// Sequence handle
// ---------------------------------------------------------------------------------------------
TweenSequenceImpl* TweenSequence::impl() const { return dynamic_cast<TweenSequenceImpl*>(get()); }

namespace {
// Checks shared by the calls that take an item; out is written only on success. Item and sequence
// must both be unstarted, since the layout is fixed once playing begins.
bool Adoptable(TweenSequenceImpl* seq, const TweenHandle& item, Tween*& out) {
  if (!seq) return false;
  Tween* t = item.get();
  if (!t) {
    Log::Warning("tween sequence: item is gone");
    return false;
  }
  if (seq->isStarted()) {
    Log::Error("tween sequence: items must be added before the sequence plays");
    return false;
  }
  if (t == seq || t->isStarted() || t->isComplete()) {
    Log::Error("tween sequence: refused an item that already plays or is the sequence itself");
    return false;
  }
  out = t;
  return true;
}

// The latest end over all items, which need not belong to the last one: items spanning 0 to 3 and
// 1 to 2 give 3.
float SequenceLength(const TweenSequenceImpl& seq) {
  float d = 0.0f;
  for (const auto& item : seq.items) d = std::max(d, seq.ItemEnd(item));
  return d;
}
}  // namespace

TweenSequence& TweenSequence::Insert(float atTime, TweenHandle item) {
  TweenSequenceImpl* seq = impl();
  Tween* t = nullptr;
  if (!Adoptable(seq, item, t)) return *this;
  if (t->parent_) {
    Log::Error("tween sequence: the item already belongs to a sequence");
    return *this;
  }
  if (dynamic_cast<TweenSequenceImpl*>(t)) {
    // A nested sequence must not contain this one.
    for (Tween* p = seq->parent_; p; p = p->parent_) {
      if (p == t) return *this;
    }
  }
  // From here on the manager's own Advance skips the tween, and the next Sweep drops it from
  // active_; the slot still owns it.
  t->parent_ = seq;
  t->autoKill_ = false;
  atTime = std::isfinite(atTime) ? std::max(0.0f, atTime) : 0.0f;
  TweenSequenceImpl::Item entry;
  entry.start = atTime;
  entry.tween = t;
  // Finds the first entry with a later start, so a new item at 1 among starts 0, 1, 1, 2 goes in
  // just before the 2.
  auto pos = std::upper_bound(seq->items.begin(), seq->items.end(), atTime,
                              [](float s, const TweenSequenceImpl::Item& it) { return s < it.start; });
  seq->items.insert(pos, std::move(entry));
  seq->lastItemStart = atTime;
  // The old length is kept when larger, because intervals exist only in the length: an item ending
  // at 1 plus a 0.5 interval stays 1.5 after a short insert at 0.
  seq->SetLength(std::max(seq->duration(), SequenceLength(*seq)));
  return *this;
}

TweenSequence& TweenSequence::Append(TweenHandle item) {
  TweenSequenceImpl* seq = impl();
  return seq ? Insert(seq->duration(), item) : *this;
}

TweenSequence& TweenSequence::Join(TweenHandle item) {
  TweenSequenceImpl* seq = impl();
  return seq ? Insert(seq->lastItemStart, item) : *this;
}

TweenSequence& TweenSequence::Prepend(TweenHandle item) {
  TweenSequenceImpl* seq = impl();
  Tween* t = nullptr;
  if (!Adoptable(seq, item, t)) return *this;
  // Same length rule as ItemEnd. A delay of 0.5 and two loops of 1 s push everything already
  // placed back by 2.5.
  const int loops = t->loops() < 0 ? 1 : std::max(1, t->loops());
  const float length = t->delay() + t->duration() * static_cast<float>(loops);
  PrependInterval(length);
  return Insert(0.0f, item);
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
  if (TweenSequenceImpl* seq = impl(); seq && !seq->isStarted() && std::isfinite(seconds) && seconds > 0.0f) {
    // A trailing gap is just extra length, with no entry in items; the next Append starts after
    // it.
    seq->SetLength(seq->duration() + seconds);
  }
  return *this;
}

TweenSequence& TweenSequence::PrependInterval(float seconds) {
  TweenSequenceImpl* seq = impl();
  if (!seq || seq->isStarted() || !std::isfinite(seconds) || seconds <= 0.0f) return *this;
  // Shifting all starts by the same amount keeps them sorted, and moving lastItemStart along keeps
  // Join aligned with the same item.
  for (auto& item : seq->items) item.start += seconds;
  seq->lastItemStart += seconds;
  seq->SetLength(seq->duration() + seconds);
  return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atTime, std::function<void()> fn) {
  TweenSequenceImpl* seq = impl();
  if (!seq || seq->isStarted()) return *this;
  atTime = std::isfinite(atTime) ? std::max(0.0f, atTime) : 0.0f;
  TweenSequenceImpl::Item entry;
  entry.start = atTime;
  entry.callback = std::move(fn);
  auto pos = std::upper_bound(seq->items.begin(), seq->items.end(), atTime,
                              [](float s, const TweenSequenceImpl::Item& it) { return s < it.start; });
  seq->items.insert(pos, std::move(entry));
  // A callback placed past the end extends the timeline so that the playhead can reach it.
  seq->SetLength(std::max(seq->duration(), atTime));
  return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> fn) {
  TweenSequenceImpl* seq = impl();
  return seq ? InsertCallback(seq->duration(), std::move(fn)) : *this;
}

// Shifts nothing: the callback goes at time 0, behind entries already placed there.
TweenSequence& TweenSequence::PrependCallback(std::function<void()> fn) { return InsertCallback(0.0f, std::move(fn)); }

float TweenSequence::Duration() const {
  TweenSequenceImpl* seq = impl();
  return seq ? seq->duration() : 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Manager
// ---------------------------------------------------------------------------------------------
namespace {
TweenManager* gCurrent = nullptr;
// Live managers in creation order. A function-local static is built on first use, so it exists
// even for a manager constructed during static initialisation.
std::vector<TweenManager*>& Registry() {
  static std::vector<TweenManager*> managers;
  return managers;
}
// Starts at 1 because a default handle carries manager 0.
std::uint32_t gNextSerial = 1;
}  // namespace

TweenManager::TweenManager() : serial_(gNextSerial++), previous_(gCurrent) {
  gCurrent = this;
  Registry().push_back(this);
  slots_.reserve(64);
  active_.reserve(64);
}

TweenManager::~TweenManager() {
  auto& reg = Registry();
  reg.erase(std::remove(reg.begin(), reg.end(), this), reg.end());
  if (gCurrent == this) gCurrent = previous_;
  for (TweenManager* m : reg) {
    // Unlinks this manager from the chain. With A, B, C made in that order, destroying B points C
    // at A, so A becomes current when C goes.
    if (m->previous_ == this) m->previous_ = previous_;
  }
  // Tweens die with their manager without callbacks (the world and its objects are going).
  slots_.clear();
}

TweenManager* TweenManager::Current() { return gCurrent; }

TweenManager* TweenManager::FromSerial(std::uint32_t serial) {
  for (TweenManager* m : Registry()) {
    if (m->serial_ == serial) return m;
  }
  return nullptr;
}

Tween* TweenManager::Resolve(std::uint32_t index, std::uint32_t generation) const {
  if (index >= slots_.size()) return nullptr;
  const Slot& s = slots_[index];
  // A generation mismatch means the slot was freed since the handle was made. A killed tween is
  // refused even while its object still awaits the sweep.
  if (s.generation != generation || !s.tween || s.tween->killed_) return nullptr;
  return s.tween.get();
}

TweenHandle TweenManager::Add(std::unique_ptr<Tween> tween) {
  if (!tween) return {};
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  // Taken only after the vector may have grown. Growth moves slots, not the heap-allocated tweens,
  // so pointers in active_ and in sequences stay valid.
  Slot& s = slots_[index];
  tween->slot_ = index;
  active_.push_back(tween.get());
  s.tween = std::move(tween);
  return TweenHandle(serial_, index, s.generation);
}

TweenSequence TweenManager::NewSequence() { return TweenSequence(Add(std::make_unique<TweenSequenceImpl>())); }

void TweenManager::Bury(Tween& t) {
  // The handle reads "gone" at once (killed_); the object is freed at the next sweep, so that a
  // tween killed from inside its own callback stays valid until that callback returns.
  t.killed_ = true;
  t.playing_ = false;
  // Killed_ cannot serve as this guard, since KillTween and a sequence dropping a child set it
  // earlier. A second entry in the graveyard would free the slot twice and hand it to two tweens.
  if (t.buried_) return;
  t.buried_ = true;
  graveyard_.push_back(&t);
  if (auto* seq = dynamic_cast<TweenSequenceImpl*>(&t)) {
    for (auto& item : seq->items) {
      if (item.tween) Bury(*item.tween);
    }
  }
}

// Compacts active_ first, keeping creation order, because that pass still reads the tweens the
// second loop frees.
void TweenManager::Sweep() {
  std::size_t w = 0;
  for (std::size_t i = 0; i < active_.size(); ++i) {
    Tween* t = active_[i];
    if (!t->killed_ && !t->parent_) active_[w++] = t;
  }
  active_.resize(w);
  for (Tween* t : graveyard_) {
    Slot& s = slots_[t->slot_];
    // Old handles to this slot stop resolving before it is reused. On wrap-around 0 is skipped, as
    // it marks an empty handle.
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    freeSlots_.push_back(t->slot_);
    s.tween.reset();
  }
  graveyard_.clear();
}

void TweenManager::KillTween(Tween& t, bool complete) {
  if (t.killed_) return;
  if (t.LinkDead()) {  // its target is gone: nothing may be touched, no callback runs
    Bury(t);
    return;
  }
  if (complete && !t.complete_) {
    t.delayElapsed_ = t.delay_;
    // GotoElapsed cannot complete an endless tween, so the loop in progress is rendered at its end
    // here: a 1 s loop killed at 3.4 shows the end of loop 3, which in a yoyo is the start value.
    if (t.loops_ < 0) {
      if (!t.started_) {
        t.started_ = true;
        t.Startup();
      }
      const int l = t.completedLoops_;
      t.Render(l, t.duration_, PlaysForward(t.loopType_, l));
      t.complete_ = true;
      t.Invoke(t.onUpdate_, "tween on-update");
      if (t.killed_) return;
      t.Invoke(t.onComplete_, "tween on-complete");
    } else {
      t.GotoElapsed(t.FullDuration(), true);
    }
    if (t.killed_) return;  // a callback killed it already
  }
  // Set before on-kill, so the handle already reads as gone inside the callback and a nested kill
  // returns at the top.
  t.killed_ = true;
  t.playing_ = false;
  t.Invoke(t.onKill_, "tween on-kill");
  if (auto* seq = dynamic_cast<TweenSequenceImpl*>(&t)) {
    for (auto& item : seq->items) {
      if (item.tween && !item.tween->killed_) {
        item.tween->killed_ = true;
        item.tween->Invoke(item.tween->onKill_, "tween on-kill");
      }
    }
  }
  // Queued last, after the on-kill callbacks of the sequence and its items have run.
  Bury(t);
}

void TweenManager::Advance(Tween& t, float dt) {
  if (t.killed_ || !t.playing_ || t.complete_ || t.parent_) return;
  if (t.LinkDead()) {
    Bury(t);  // target gone: end silently, no value set and no callback
    return;
  }
  // A negative, NaN or infinite frame step counts as 0.
  if (!(dt >= 0.0f) || !std::isfinite(dt)) dt = 0.0f;
  if (t.delayElapsed_ < t.delay_) {
    t.delayElapsed_ += dt;
    if (t.delayElapsed_ < t.delay_) return;
    // Time beyond the delay is played, not lost: with delay 0.5, 0.4 already waited and a step of
    // 0.25, the tween starts 0.15 in.
    dt = t.delayElapsed_ - t.delay_;
    t.delayElapsed_ = t.delay_;
  }
  const bool done = t.GotoElapsed(t.elapsed_ + dt, true);
  if (done && !t.killed_ && t.autoKill_) KillTween(t, false);
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
  // Only the outermost Update sweeps. One called from a callback must not free tweens the outer
  // loop still uses.
  if (updating_ == 0) Sweep();
  ++updating_;
  // Fixed up front, so tweens added by callbacks wait for the next Update. Indexing survives a
  // reallocation of active_, and the list shrinks only in Sweep.
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Tween* t = active_[i];
    Advance(*t, t->ignoreTimeScale_ ? unscaledDt : scaledDt);
  }
  --updating_;
  if (updating_ == 0) Sweep();
}

int TweenManager::Kill(const void* target, bool complete) {
  // Untagged tweens have a null target, so null would match them all.
  if (!target) return 0;
  int n = 0;
  // Snapshot by index: callbacks may add tweens.
  for (std::size_t i = 0; i < active_.size(); ++i) {
    Tween* t = active_[i];
    // Items inside a sequence are skipped, even when tagged; they end with their sequence.
    if (!t->killed_ && !t->parent_ && t->target_ == target) {
      KillTween(*t, complete);
      ++n;
    }
  }
  return n;
}

int TweenManager::KillAll(bool complete) {
  int n = 0;
  for (std::size_t i = 0; i < active_.size(); ++i) {
    Tween* t = active_[i];
    // The count covers top-level tweens; a sequence counts as one.
    if (!t->killed_ && !t->parent_) {
      KillTween(*t, complete);
      ++n;
    }
  }
  return n;
}

bool TweenManager::IsTweening(const void* target) const {
  if (!target) return false;
  for (const Tween* t : active_) {
    // Paused and delayed tweens count; a finished one kept by SetAutoKill(false) does not.
    if (!t->killed_ && !t->parent_ && t->target_ == target && !t->complete_) return true;
  }
  return false;
}

int TweenManager::ActiveCount() const {
  int n = 0;
  // Unlike IsTweening, this includes finished tweens that are being kept.
  for (const Tween* t : active_) n += (!t->killed_ && !t->parent_) ? 1 : 0;
  return n;
}

}  // namespace engine
