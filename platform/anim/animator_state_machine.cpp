/*
 * Runs one animator's states over time and computes the procedural pose they show. Play and
 * CrossFade only queue requests and the setters only store values; Update acts on them in a fixed
 * order: enter the default state, serve requests, advance, send events, finish a due fade, then
 * take at most one transition. current_ is the playing state and next_ the destination of a fade,
 * with a negative index meaning none. Host and behaviours are called back from inside Update, so
 * inUpdate_ stops nested updates and defers controller swaps to the end.
 */
#include "platform/anim/animator_state_machine.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

// ---------------------------------------------------------------------------------------------------
// Poses
// ---------------------------------------------------------------------------------------------------

namespace {
constexpr float kTau = 6.28318530718f;
constexpr float kPi = 3.14159265359f;
float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
}  // namespace

// clipTime is reduced to n, the position in the clip from 0 to 1, and each pose is a function of n
// alone. With length 2 and clipTime 5, a looping clip gives n = 0.5 and a non-looping one holds at
// 1. Negative time, which backwards play can produce, holds at 0.
AnimatorPose EvaluatePose(PoseKind kind, float clipTime, float length, bool loop) {
  AnimatorPose p;
  const float len = length > 0 ? length : 1.0f;
  const float n = loop ? std::fmod(std::max(clipTime, 0.0f), len) / len : std::clamp(clipTime / len, 0.0f, 1.0f);
  switch (kind) {
    case PoseKind::None:
      break;
    case PoseKind::Idle:  // slow breathing
      p.scale.y = 1.0f + 0.02f * std::sin(kTau * n);
      p.scale.x = p.scale.z = 1.0f - 0.008f * std::sin(kTau * n);
      break;
    case PoseKind::Run:  // two steps per cycle: bob, sway, forward lean
      p.position.y = 0.07f * std::fabs(std::sin(kTau * n));
      p.euler.x = 8.0f;
      p.euler.z = 5.0f * std::sin(kTau * n);
      break;
    case PoseKind::Attack: {  // wind up, then swing through
      // The wind-up is deepest at n = 0.15, where euler.y is -25, and the swing peaks at n = 0.65,
      // where it is 35. Both terms are zero at n = 0.3, so one passes into the other without a
      // jump.
      const float wind = std::sin(kPi * std::min(n / 0.3f, 1.0f));
      const float swing = n > 0.3f ? std::sin(kPi * (n - 0.3f) / 0.7f) : 0.0f;
      p.euler.y = -25.0f * wind * (n < 0.3f ? 1.0f : 0.0f) + 35.0f * swing;
      p.euler.x = 15.0f * swing;
      break;
    }
    case PoseKind::Hit:
      p.euler.x = -15.0f * std::sin(kPi * n);
      p.position.z = -0.05f * std::sin(kPi * n);
      break;
    case PoseKind::Die:
      // Smooth clamps, so the fall ends at n = 0.6 and then holds; at n = 0.3 euler.x is halfway,
      // at -42.5.
      p.euler.x = -85.0f * Smooth(n / 0.6f);
      p.position.y = -0.1f * Smooth(n / 0.6f);
      break;
    case PoseKind::Jump:
      p.position.y = 0.35f * std::sin(kPi * n);
      p.scale.y = 1.0f + 0.06f * std::sin(kTau * n);
      break;
    case PoseKind::Victory:
      p.position.y = 0.15f * std::fabs(std::sin(2 * kTau * n));
      p.euler.y = 360.0f * n;
      break;
  }
  return p;
}

AnimatorPose BlendPose(const AnimatorPose& a, const AnimatorPose& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  AnimatorPose p;
  p.position = glm::mix(a.position, b.position, t);
  p.euler = glm::mix(a.euler, b.euler, t);
  p.scale = glm::mix(a.scale, b.scale, t);
  return p;
}

// ---------------------------------------------------------------------------------------------------
// Behaviours
// ---------------------------------------------------------------------------------------------------

namespace {

class SendMessageBehaviour final : public StateMachineBehaviour {
 public:
  std::string onEnter, onExit;
  void OnStateEnter(AnimatorStateMachine& m, const AnimatorStateInfo&) override {
    if (!onEnter.empty() && m.host()) m.host()->OnAnimatorMessage(onEnter, nullptr);
  }
  void OnStateExit(AnimatorStateMachine& m, const AnimatorStateInfo&) override {
    if (!onExit.empty() && m.host()) m.host()->OnAnimatorMessage(onExit, nullptr);
  }
};

class SetParameterBehaviour final : public StateMachineBehaviour {
 public:
  std::string parameter;
  json value;
  bool onExit = false;
  // Looks the parameter up at each call; an unknown name does nothing, without a warning. The JSON
  // value is converted to the parameter's type: for an int 2.5 rounds to 3, for a bool a non-zero
  // number is true, and a trigger is set unless the value is exactly false.
  void Apply(AnimatorStateMachine& m) {
    const auto& c = m.controller();
    int i = c ? c->FindParameter(parameter) : -1;
    if (i < 0) return;
    switch (c->parameters()[i].type) {
      case AnimatorParameterType::Trigger:
        if (value.is_boolean() && !value.get<bool>()) m.ResetTrigger(parameter);
        else m.SetTrigger(parameter);
        break;
      case AnimatorParameterType::Bool:
        m.SetBool(parameter, value.is_boolean() ? value.get<bool>() : value.is_number() && value.get<float>() != 0);
        break;
      case AnimatorParameterType::Int:
        m.SetInteger(parameter, value.is_number() ? int(std::lround(value.get<double>())) : 0);
        break;
      case AnimatorParameterType::Float:
        m.SetFloat(parameter, value.is_number() ? value.get<float>() : 0.0f);
        break;
    }
  }
  void OnStateEnter(AnimatorStateMachine& m, const AnimatorStateInfo&) override {
    if (!onExit) Apply(m);
  }
  void OnStateExit(AnimatorStateMachine& m, const AnimatorStateInfo&) override {
    if (onExit) Apply(m);
  }
};

struct Registry {
  std::mutex mutex;
  std::map<std::string, StateBehaviourRegistry::Factory> factories;
  Registry() {
    factories["SendMessage"] = [](const json& s, std::string* err) -> std::unique_ptr<StateMachineBehaviour> {
      auto b = std::make_unique<SendMessageBehaviour>();
      if (s.contains("onEnter") && s["onEnter"].is_string()) b->onEnter = s["onEnter"].get<std::string>();
      if (s.contains("onExit") && s["onExit"].is_string()) b->onExit = s["onExit"].get<std::string>();
      // Read last, so a 'message' key takes the place of 'onEnter'.
      if (s.contains("message") && s["message"].is_string()) b->onEnter = s["message"].get<std::string>();
      if (b->onEnter.empty() && b->onExit.empty()) {
        if (err) *err = "SendMessage needs 'onEnter' or 'onExit'";
        return nullptr;
      }
      return b;
    };
    factories["SetParameter"] = [](const json& s, std::string* err) -> std::unique_ptr<StateMachineBehaviour> {
      auto b = std::make_unique<SetParameterBehaviour>();
      if (!s.contains("parameter") || !s["parameter"].is_string()) {
        if (err) *err = "SetParameter needs 'parameter'";
        return nullptr;
      }
      b->parameter = s["parameter"].get<std::string>();
      b->value = s.contains("value") ? s["value"] : json(true);
      std::string on = s.contains("on") && s["on"].is_string() ? s["on"].get<std::string>() : "enter";
      if (on != "enter" && on != "exit") {
        if (err) *err = "SetParameter 'on' must be \"enter\" or \"exit\"";
        return nullptr;
      }
      b->onExit = on == "exit";
      return b;
    };
  }
};

// A function-local static is built on first use, so types can be registered during the static
// initialisation of another source file.
Registry& TheRegistry() {
  static Registry r;
  return r;
}

}  // namespace

void StateBehaviourRegistry::Register(const std::string& type, Factory factory) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.factories[type] = std::move(factory);
}

bool StateBehaviourRegistry::Has(const std::string& type) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  return r.factories.count(type) != 0;
}

std::unique_ptr<StateMachineBehaviour> StateBehaviourRegistry::Create(const std::string& type, const json& settings,
                                                                     std::string* outError) {
  Factory f;
  {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.factories.find(type);
    if (it == r.factories.end()) {
      if (outError) *outError = "unknown state behaviour '" + type + "'";
      return nullptr;
    }
    // The factory is copied out and run after the lock is released. std::mutex is not recursive,
    // so a factory that called Has or Register under the lock would deadlock.
    f = it->second;
  }
  return f(settings, outError);
}

// ---------------------------------------------------------------------------------------------------
// The machine
// ---------------------------------------------------------------------------------------------------

AnimatorStateMachine::AnimatorStateMachine(AnimatorHost* host) : host_(host) {}
AnimatorStateMachine::~AnimatorStateMachine() = default;

void AnimatorStateMachine::Warn(const std::string& msg) const {
  if (host_) host_->OnAnimatorWarning(msg);
}

// Drops everything tied to the old controller, including queued requests, whose state indices
// would not fit the new one. No exit notices are sent, and the next Update enters the default
// state. Null leaves the machine idle. The result is false if a behaviour could not be built, but
// the controller is still used without it. A deferred swap returns true before any behaviour is
// built.
bool AnimatorStateMachine::SetController(std::shared_ptr<const AnimatorController> controller) {
  if (inUpdate_) {  // called from a callback: swap when the update is over
    pendingController_ = std::move(controller);
    pendingOverrides_.reset();
    hasPending_ = true;
    return true;
  }
  overrides_.reset();
  controller_ = std::move(controller);
  behaviours_.clear();
  requests_.clear();
  current_ = Playing{};
  next_ = Playing{};
  started_ = false;
  bool ok = true;
  if (controller_) {
    // behaviours_ runs parallel to states(), so a state without behaviours still gets a slot;
    // Enter and Exit index it directly.
    behaviours_.resize(controller_->states().size());
    for (size_t s = 0; s < controller_->states().size(); ++s) {
      for (const auto& bd : controller_->states()[s].behaviours) {
        std::string err;
        auto b = StateBehaviourRegistry::Create(bd.type, bd.settings ? *bd.settings : json::object(), &err);
        if (!b) {
          Warn("controller " + controller_->name() + ": state '" + controller_->states()[s].name + "': " + err);
          ok = false;
          continue;
        }
        behaviours_[s].push_back(std::move(b));
      }
    }
  }
  ResetParameters();
  return ok;
}

bool AnimatorStateMachine::SetOverrideController(std::shared_ptr<const AnimatorOverrideController> overrides) {
  if (inUpdate_) {
    pendingController_ = overrides ? overrides->base() : nullptr;
    pendingOverrides_ = std::move(overrides);
    hasPending_ = true;
    return true;
  }
  bool ok = SetController(overrides ? overrides->base() : nullptr);
  // SetController clears overrides_, so the override has to be stored after it returns.
  overrides_ = std::move(overrides);
  return ok;
}

// params_ runs parallel to the controller's parameter list, so an index from FindParameter fits
// both. The declared type decides which of the three fields counts; a trigger uses the bool.
void AnimatorStateMachine::ResetParameters() {
  params_.clear();
  if (!controller_) return;
  for (const auto& p : controller_->parameters()) {
    ParamValue v;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    v.b = p.defaultBool;
    params_.push_back(v);
  }
}

// Keeps the controller, its override and the behaviour objects, so a behaviour's own fields
// survive. No exit notices are sent, and the next Update enters the default state again.
void AnimatorStateMachine::Rebind() {
  current_ = Playing{};
  next_ = Playing{};
  requests_.clear();
  started_ = false;
  ResetParameters();
}

// The by-name setters and getters all pass through here. An unknown name or wrong type warns and
// gives -1; having no controller gives -1 silently. Only GetBool passes allowTriggerAsBool, so a
// trigger can be read as a bool but SetBool on it is refused.
int AnimatorStateMachine::ParamIndex(const std::string& name, AnimatorParameterType want,
                                     bool allowTriggerAsBool) const {
  if (!controller_) return -1;
  int i = controller_->FindParameter(name);
  if (i < 0) {
    Warn("Parameter '" + name + "' does not exist.");
    return -1;
  }
  auto type = controller_->parameters()[i].type;
  if (type != want && !(allowTriggerAsBool && want == AnimatorParameterType::Bool &&
                        type == AnimatorParameterType::Trigger)) {
    Warn("Parameter '" + name + "' has another type.");
    return -1;
  }
  return i;
}

// The flag stays set until a transition that tests it is taken, ResetTrigger clears it or the
// parameters are reset, so it can still act in a later update.
void AnimatorStateMachine::SetTrigger(const std::string& name) {
  int i = ParamIndex(name, AnimatorParameterType::Trigger, false);
  if (i >= 0) params_[i].b = true;
}
void AnimatorStateMachine::ResetTrigger(const std::string& name) {
  int i = ParamIndex(name, AnimatorParameterType::Trigger, false);
  if (i >= 0) params_[i].b = false;
}
void AnimatorStateMachine::SetBool(const std::string& name, bool value) {
  int i = ParamIndex(name, AnimatorParameterType::Bool, false);
  if (i >= 0) params_[i].b = value;
}
void AnimatorStateMachine::SetInteger(const std::string& name, int value) {
  int i = ParamIndex(name, AnimatorParameterType::Int, false);
  if (i >= 0) params_[i].i = value;
}
void AnimatorStateMachine::SetFloat(const std::string& name, float value) {
  int i = ParamIndex(name, AnimatorParameterType::Float, false);
  // A non-finite value is dropped and the old one stays, as it would otherwise reach comparisons
  // and clip speeds.
  if (i >= 0 && std::isfinite(value)) params_[i].f = value;
}
bool AnimatorStateMachine::GetBool(const std::string& name) const {
  int i = ParamIndex(name, AnimatorParameterType::Bool, true);
  return i >= 0 && params_[i].b;
}
int AnimatorStateMachine::GetInteger(const std::string& name) const {
  int i = ParamIndex(name, AnimatorParameterType::Int, false);
  return i >= 0 ? params_[i].i : 0;
}
float AnimatorStateMachine::GetFloat(const std::string& name) const {
  int i = ParamIndex(name, AnimatorParameterType::Float, false);
  return i >= 0 ? params_[i].f : 0.0f;
}
bool AnimatorStateMachine::HasParameter(const std::string& name) const {
  return controller_ && controller_->FindParameter(name) >= 0;
}

// The state changes in the next Update, so GetCurrentStateInfo still shows the old one right after
// this call. The duration -1 marks a jump; CrossFade clamps its own to at least 0, so the two
// cannot be confused.
void AnimatorStateMachine::Play(const std::string& stateName, float normalizedTime) {
  int s = controller_ ? controller_->FindState(stateName) : -1;
  if (s < 0) {
    Warn("Animator.Play: state '" + stateName + "' does not exist.");
    return;
  }
  requests_.push_back({s, std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.0f) : 0.0f, -1});
}

void AnimatorStateMachine::CrossFade(const std::string& stateName, float durationSeconds) {
  int s = controller_ ? controller_->FindState(stateName) : -1;
  if (s < 0) {
    Warn("Animator.CrossFade: state '" + stateName + "' does not exist.");
    return;
  }
  requests_.push_back({s, 0, std::isfinite(durationSeconds) ? std::max(durationSeconds, 0.0f) : 0.0f});
}

const AnimationClip& AnimatorStateMachine::ClipOf(int state) const {
  const auto& st = controller_->states()[state];
  return overrides_ ? overrides_->ClipFor(st) : st.clip;
}

float AnimatorStateMachine::LengthOf(int state) const {
  float l = ClipOf(state).length;
  return l > 0 ? l : 1.0f;
}

// The factors multiply: state speed 2, machine speed 0.5 and parameter 3 give 3. A product that
// overflows counts as 0.
float AnimatorStateMachine::SpeedOf(int state) const {
  const auto& st = controller_->states()[state];
  float s = st.speed * speed;
  if (st.speedParameter >= 0) s *= params_[st.speedParameter].f;
  return std::isfinite(s) ? s : 0.0f;
}

AnimatorStateInfo AnimatorStateMachine::InfoOf(const Playing& p) const {
  AnimatorStateInfo info;
  if (!controller_ || p.state < 0) return info;
  const auto& st = controller_->states()[p.state];
  info.stateIndex = p.state;
  info.name = st.name;
  info.nameHash = st.nameHash;
  info.length = LengthOf(p.state);
  info.normalizedTime = p.time / info.length;
  info.speed = SpeedOf(p.state);
  info.loop = ClipOf(p.state).loop;
  return info;
}

AnimatorStateInfo AnimatorStateMachine::GetCurrentStateInfo() const { return InfoOf(current_); }
AnimatorStateInfo AnimatorStateMachine::GetNextStateInfo() const { return InfoOf(next_); }

// Searches the clips as overridden, so a replaced clip is found by its new name. Returns the
// stored length, which can be 0 where LengthOf gives 1; -1 means not found.
float AnimatorStateMachine::GetClipLength(const std::string& clipName) const {
  if (!controller_) return -1;
  for (size_t s = 0; s < controller_->states().size(); ++s) {
    const AnimationClip& c = ClipOf(int(s));
    if (c.name == clipName) return c.length;
  }
  return -1;
}

AnimatorPose AnimatorStateMachine::pose() const {
  if (!controller_ || current_.state < 0) return {};
  const AnimationClip& a = ClipOf(current_.state);
  AnimatorPose pa = EvaluatePose(a.pose, current_.time, LengthOf(current_.state), a.loop);
  if (next_.state < 0) return pa;
  const AnimationClip& b = ClipOf(next_.state);
  AnimatorPose pb = EvaluatePose(b.pose, next_.time, LengthOf(next_.state), b.loop);
  // 0.05 s into a 0.2 s fade the weight is 0.25. A zero duration counts as finished, which avoids
  // dividing by zero.
  float w = transitionDuration_ > 0 ? transitionElapsed_ / transitionDuration_ : 1.0f;
  return BlendPose(pa, pb, w);
}

// The state must already be stored in next_ (a fade) or current_ (the start or a Play) when this
// is called, because info is read from there.
void AnimatorStateMachine::Enter(int state) {
  // Behaviours may set parameters or request plays; a controller swap waits for the update's end.
  const AnimatorStateInfo info = InfoOf(next_.state == state ? next_ : current_);
  for (auto& b : behaviours_[state]) b->OnStateEnter(*this, info);
}

// info is passed in because callers have already overwritten current_ by the time this runs.
void AnimatorStateMachine::Exit(int state, const AnimatorStateInfo& info) {
  for (auto& b : behaviours_[state]) b->OnStateExit(*this, info);
}

bool AnimatorStateMachine::ConditionsHold(const AnimatorTransition& t) const {
  for (const auto& c : t.conditions) {
    const ParamValue& v = params_[c.parameter];
    const auto type = controller_->parameters()[c.parameter].type;
    const float num = type == AnimatorParameterType::Int ? float(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If: ok = v.b; break;
      case ConditionMode::IfNot: ok = !v.b; break;
      case ConditionMode::Greater: ok = num > c.threshold; break;
      case ConditionMode::Less: ok = num < c.threshold; break;
      // The threshold is a float, so it is rounded to the nearest int first: 2.6 compares as 3.
      case ConditionMode::Equals: ok = v.i == int(std::lround(c.threshold)); break;
      case ConditionMode::NotEqual: ok = v.i != int(std::lround(c.threshold)); break;
    }
    if (!ok) return false;
  }
  return true;
}

bool AnimatorStateMachine::ExitTimePassed(const AnimatorTransition& t, const Playing& p) const {
  const float cur = p.time / LengthOf(p.state);
  const float prev = p.prevNorm;
  if (cur < prev) return false;  // playing backwards never reaches an exit time
  if (t.exitTime >= 1.0f) {
    return (p.fresh ? prev <= t.exitTime : prev < t.exitTime) && t.exitTime <= cur;
  }
  // exitTime < 1: the first threshold n + exitTime (n >= 0) not yet passed.
  float threshold = t.exitTime + std::max(0.0f, std::ceil(prev - t.exitTime));
  if (!p.fresh && threshold <= prev) threshold += 1.0f;
  return threshold <= cur;
}

// Triggers tested only by transitions that were not taken stay set.
void AnimatorStateMachine::ConsumeTriggers(const AnimatorTransition& t) {
  for (const auto& c : t.conditions)
    if (controller_->parameters()[c.parameter].type == AnimatorParameterType::Trigger) params_[c.parameter].b = false;
}

// Moves one playing state and gathers the events it crossed. The range leaves out t0 but includes
// t1, so an event on the boundary of two updates is sent once; a fresh state includes t0 too, or
// an event at time 0 would be missed. Playing backwards sends none.
void AnimatorStateMachine::Advance(Playing& p, float dt, std::vector<const AnimationEvent*>& outEvents) {
  if (p.state < 0) return;
  const float len = LengthOf(p.state);
  const AnimationClip& clip = ClipOf(p.state);
  const float t0 = p.time;
  const float t1 = t0 + dt * SpeedOf(p.state);
  p.prevNorm = t0 / len;
  p.time = t1;
  p.advanced = true;
  if (t1 < t0 || clip.events.empty()) return;
  const bool inclusiveStart = p.fresh;
  auto inRange = [&](float t) { return (inclusiveStart ? t >= t0 : t > t0) && t <= t1; };
  // Time is neither wrapped nor stopped at the clip's end, which is what lets an exit time above 1
  // be reached.
  if (!clip.loop) {
    for (const auto& e : clip.events)
      if (e.time <= len && inRange(e.time)) outEvents.push_back(&e);
    return;
  }
  // Looping: each loop again, at most 16 loops' worth per update.
  float loopStart = std::floor(t0 / len) * len;
  for (int n = 0; n < 16 && loopStart <= t1; ++n, loopStart += len) {
    for (const auto& e : clip.events) {
      if (e.time > len) continue;
      float at = loopStart + e.time;
      if (inRange(at)) outEvents.push_back(&e);
    }
  }
}

// There is no slot for a third state: if A is fading to B when C is asked for, A leaves, B becomes
// the source at its current time, and the new fade runs from B to C.
void AnimatorStateMachine::StartTransition(int to, float duration, float startNorm) {
  if (next_.state >= 0) {
    // Interrupted: the fade's source leaves now and its destination becomes the source.
    const int leaving = current_.state;
    AnimatorStateInfo info = InfoOf(current_);
    current_ = next_;
    next_ = Playing{};
    Exit(leaving, info);
  }
  next_ = Playing{};
  next_.state = to;
  next_.time = startNorm * LengthOf(to);
  next_.prevNorm = startNorm;
  next_.fresh = true;
  transitionDuration_ = duration;
  transitionElapsed_ = 0;
  // Enter reads next_, so it must be complete by now. Even with zero duration the new state's
  // enter notice comes before the old state's exit notice.
  Enter(to);
  if (duration <= 0) EndTransition();
}

void AnimatorStateMachine::EndTransition() {
  if (next_.state < 0) return;
  const int leaving = current_.state;
  AnimatorStateInfo info = InfoOf(current_);
  current_ = next_;
  next_ = Playing{};
  transitionDuration_ = transitionElapsed_ = 0;
  if (leaving >= 0) Exit(leaving, info);
}

// A nested call from a callback returns at once. A negative or non-finite dt becomes 0, and the
// rest still runs, so a zero step serves requests and tests transitions without moving time.
void AnimatorStateMachine::Update(float dt) {
  if (!controller_ || inUpdate_) return;
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  inUpdate_ = true;
  current_.advanced = next_.advanced = false;
  // Requests made before this update (those made by this update's callbacks wait for the next).
  std::vector<Request> reqs = std::move(requests_);
  requests_.clear();

  // A Play made before the first update does not skip the default state: it is entered, then the
  // requested state is entered, then the default state exits.
  if (!started_) {
    started_ = true;
    current_ = Playing{};
    current_.state = controller_->defaultState();
    Enter(current_.state);
  }
  // Requests made by code since the last update.
  if (!reqs.empty()) {
    for (const Request& r : reqs) {
      if (r.duration < 0) {
        // Finishing a running fade first gives its source an exit notice; its destination is then
        // the state being left.
        if (next_.state >= 0) EndTransition();
        AnimatorStateInfo info = InfoOf(current_);
        int leaving = current_.state;
        current_ = Playing{};
        current_.state = r.state;
        current_.time = r.normalizedTime * LengthOf(r.state);
        current_.prevNorm = r.normalizedTime;
        Enter(r.state);
        if (leaving >= 0) Exit(leaving, info);
      } else {
        StartTransition(r.state, r.duration, 0);
      }
    }
  }

  // Advance the playing states and collect their events.
  std::vector<const AnimationEvent*> events;
  Advance(current_, dt, events);
  if (next_.state >= 0) {
    Advance(next_, dt, events);
    // The fade runs on dt itself, unaffected by the states' speeds.
    transitionElapsed_ += dt;
  }
  // Sent after both states have moved, so callbacks see this update's times. The pointers refer
  // into the clips, which is one reason a controller swap has to wait.
  for (const AnimationEvent* e : events) {
    if (host_) host_->OnAnimatorMessage(e->functionName, e);
  }

  if (next_.state >= 0 && transitionElapsed_ >= transitionDuration_) EndTransition();

  // One transition per update: any-state first (they may interrupt a fade), then the current state's.
  {
    const AnimatorTransition* chosen = nullptr;
    // During a fade the destination counts as playing, so an any-state transition to Die is not
    // taken again while Die is still fading in.
    const int playing = next_.state >= 0 ? next_.state : current_.state;
    for (int ti : controller_->anyStateTransitions()) {
      const auto& t = controller_->transitions()[ti];
      if (t.to == playing && !t.canTransitionToSelf) continue;
      if (t.hasExitTime && !ExitTimePassed(t, next_.state >= 0 ? next_ : current_)) continue;
      if (!ConditionsHold(t)) continue;
      chosen = &t;
      break;
    }
    if (!chosen && next_.state < 0 && current_.state >= 0) {
      for (int ti : controller_->states()[current_.state].transitions) {
        const auto& t = controller_->transitions()[ti];
        if (t.hasExitTime && !ExitTimePassed(t, current_)) continue;
        if (!ConditionsHold(t)) continue;
        chosen = &t;
        break;
      }
    }
    // A state advanced in this update has left its start; one entered after the advance has not.
    if (current_.advanced) current_.fresh = false;
    if (next_.advanced) next_.fresh = false;
    if (chosen) {
      // Cleared before the new state is entered, so a trigger that an enter behaviour sets again
      // is kept for a later update.
      ConsumeTriggers(*chosen);
      StartTransition(chosen->to, chosen->duration, 0);
    }
  }
  // This must be false before the calls below, or they would defer the swap again. The swap also
  // discards requests that this update's callbacks queued.
  inUpdate_ = false;
  if (hasPending_) {
    hasPending_ = false;
    auto c = std::move(pendingController_);
    auto o = std::move(pendingOverrides_);
    if (o) SetOverrideController(std::move(o));
    else SetController(std::move(c));
  }
}

}  // namespace engine
