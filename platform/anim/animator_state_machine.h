#pragma once
// The animator's state machine: the logic of one Animator, with no scene objects in it.
//
// Usage:
//   engine::AnimatorStateMachine machine(&host);            // host receives messages and warnings
//   machine.SetController(controller);                       // or SetOverrideController(overrides)
//   machine.SetTrigger("Attack");
//   machine.Update(dt);                                      // scaled seconds, once per frame
//   machine.GetCurrentStateInfo().IsName("Attack");
//
// Semantics (one update):
//   1. The first update enters the default state (its behaviours' enter runs). Play/CrossFade requests
//      made since the last update are applied (they are deferred so that callbacks can make them).
//   2. Time advances by dt x animator speed x state speed (x the state's float speed parameter). The
//      normalised time is time / clip length and keeps growing past 1 on clips that do not loop.
//      Animation events whose clip time is passed fire (each loop again on looping clips; an event at
//      time 0 fires on entry). During a cross-fade both states advance and fire their events.
//   3. A cross-fade whose duration has passed ends: the source state's behaviours get their exit.
//   4. Transitions are checked, at most one starts per update: first the any-state transitions, in
//      authored order (also during a cross-fade: they interrupt it), then, when not in a cross-fade,
//      the current state's own, in authored order. A transition fires when all its conditions hold and,
//      with an exit time, when the source's normalised time passed exitTime during this update (for
//      exitTime < 1 again at every n + exitTime). A trigger used by the firing transition is consumed;
//      triggers no transition uses stay set until consumed or reset. The destination starts at time 0
//      and its behaviours' enter runs at once; a zero-duration transition also ends at once (so the
//      destination's enter runs before the source's exit).
// Exit-time crossings of a destination that happen during its cross-fade are not seen.
// An any-state transition into the current state is skipped unless canTransitionToSelf is set.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/anim/animator_controller.h"

namespace engine {

struct AnimatorStateInfo {
  int stateIndex = -1;
  std::string name;
  uint32_t nameHash = 0;
  float normalizedTime = 0;  // whole part = completed loops
  float length = 0;          // clip length in seconds (1 for a clip of length 0)
  float speed = 1;
  bool loop = false;
  bool IsName(const std::string& n) const { return name == n; }
  bool valid() const { return stateIndex >= 0; }
};

// A visible offset of a character's model root: add position, rotate by euler (degrees), scale.
struct AnimatorPose {
  glm::vec3 position{0.0f};
  glm::vec3 euler{0.0f};
  glm::vec3 scale{1.0f};
};
// The pose of one clip kind at a clip time (seconds) of a clip of the given length.
AnimatorPose EvaluatePose(PoseKind kind, float clipTime, float length, bool loop);
AnimatorPose BlendPose(const AnimatorPose& a, const AnimatorPose& b, float t);

class AnimatorStateMachine;

// Receives what the machine hands to the outside: named messages (animation events, the SendMessage
// behaviour, state enter / exit notices of game behaviours) and warnings (unknown parameter names).
class AnimatorHost {
 public:
  virtual ~AnimatorHost() = default;
  virtual void OnAnimatorMessage(const std::string& method, const AnimationEvent* event) = 0;
  // A named message with one bool argument: a state behaviour telling the object that its state
  // was entered (true) or left (false). The Animator sends it to its object (a missing receiver
  // is not an error); the default ignores it.
  virtual void OnAnimatorStateMessage(const std::string& method, bool entered) {}
  virtual void OnAnimatorWarning(const std::string& message) {}
};

// Code that runs when a state is entered and exited. One instance per state per animator.
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(AnimatorStateMachine& machine, const AnimatorStateInfo& state) {}
  virtual void OnStateExit(AnimatorStateMachine& machine, const AnimatorStateInfo& state) {}
};

// Behaviour types by name. Built in:
//   "SendMessage"  {"onEnter": "Method", "onExit": "Method"}  sends the named message to the host.
//   "SetParameter" {"parameter": "P", "value": 1 | true, "on": "enter" | "exit"}  (a trigger: true sets
//                  it, false resets it).
// The factory returns nullptr and sets outError for bad settings.
class StateBehaviourRegistry {
 public:
  using Factory = std::function<std::unique_ptr<StateMachineBehaviour>(const nlohmann::json& settings,
                                                                       std::string* outError)>;
  static void Register(const std::string& type, Factory factory);
  static bool Has(const std::string& type);
  static std::unique_ptr<StateMachineBehaviour> Create(const std::string& type, const nlohmann::json& settings,
                                                       std::string* outError);
};

class AnimatorStateMachine {
 public:
  explicit AnimatorStateMachine(AnimatorHost* host = nullptr);
  ~AnimatorStateMachine();
  AnimatorStateMachine(const AnimatorStateMachine&) = delete;
  AnimatorStateMachine& operator=(const AnimatorStateMachine&) = delete;

  // Replaces the controller and resets everything (parameters to defaults, not started). Returns false
  // (and warns) when a state's behaviour cannot be made; those behaviours are left out.
  bool SetController(std::shared_ptr<const AnimatorController> controller);
  bool SetOverrideController(std::shared_ptr<const AnimatorOverrideController> overrides);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
  bool hasController() const { return controller_ != nullptr; }

  // Parameters. An unknown name or a wrong type warns through the host and changes nothing.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  void SetInteger(const std::string& name, int value);
  void SetFloat(const std::string& name, float value);
  bool GetBool(const std::string& name) const;     // also reads a trigger
  int GetInteger(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  bool HasParameter(const std::string& name) const;

  // Jumps to a state at the next update (Play) or fades to it over seconds (CrossFade). Unknown
  // names warn.
  void Play(const std::string& stateName, float normalizedTime = 0);
  void CrossFade(const std::string& stateName, float durationSeconds);

  void Update(float dt);
  // Back to the start: parameters at their defaults, no state entered.
  void Rebind();

  float speed = 1;  // animator playback speed

  bool started() const { return started_; }
  AnimatorStateInfo GetCurrentStateInfo() const;
  AnimatorStateInfo GetNextStateInfo() const;  // invalid unless in a cross-fade
  bool IsInTransition() const { return next_.state >= 0; }
  // The length of the clip named so (overrides applied), or -1 when no state plays it.
  float GetClipLength(const std::string& clipName) const;
  // The blended procedural pose of the playing state(s).
  AnimatorPose pose() const;

  AnimatorHost* host() const { return host_; }

 private:
  struct Playing {
    int state = -1;
    float time = 0;       // seconds since entry (state speed applied)
    float prevNorm = 0;   // normalised time before this update's advance
    bool fresh = true;    // entered and not yet advanced: the start is inclusive
    bool advanced = false;  // advanced in the running update
  };
  struct ParamValue {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct Request {
    int state = -1;
    float normalizedTime = 0;
    float duration = -1;  // < 0 for Play
  };

  const AnimationClip& ClipOf(int state) const;
  float LengthOf(int state) const;
  float SpeedOf(int state) const;
  AnimatorStateInfo InfoOf(const Playing& p) const;
  int ParamIndex(const std::string& name, AnimatorParameterType want, bool allowTriggerAsBool) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool ExitTimePassed(const AnimatorTransition& t, const Playing& p) const;
  void Advance(Playing& p, float dt, std::vector<const AnimationEvent*>& outEvents);
  void StartTransition(int to, float duration, float startNorm);
  void EndTransition();
  void Enter(int state);
  void Exit(int state, const AnimatorStateInfo& info);
  void ConsumeTriggers(const AnimatorTransition& t);
  void Warn(const std::string& msg) const;
  void ResetParameters();

  AnimatorHost* host_;
  std::shared_ptr<const AnimatorController> controller_;
  std::shared_ptr<const AnimatorOverrideController> overrides_;
  std::vector<ParamValue> params_;
  std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
  Playing current_;
  Playing next_;
  float transitionDuration_ = 0;
  float transitionElapsed_ = 0;
  bool started_ = false;
  bool inUpdate_ = false;
  std::vector<Request> requests_;
  bool hasPending_ = false;
  std::shared_ptr<const AnimatorController> pendingController_;
  std::shared_ptr<const AnimatorOverrideController> pendingOverrides_;
};

}  // namespace engine
