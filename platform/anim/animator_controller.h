#pragma once
// Animator controllers as data.
//
// Usage:
//   std::string error;
//   auto controller = engine::AnimatorController::FromJsonText(text, &error);   // nullptr + error on bad data
//   auto overrides  = engine::AnimatorOverrideController::Make(controller);
//   overrides->SetClip("run", engine::AnimationClip{"run_fast", 0.4f, true});
//
// A controller is one layer: parameters (trigger, bool, int, float), states (each plays one clip at a
// speed), transitions between states and from "any state". It is immutable after loading and may be
// shared by many animators; every animator keeps its own parameter values and time.
//
// JSON shape (unknown keys are ignored, every listed key but "states" is optional):
//   {
//     "name": "Unit",
//     "parameters": [ {"name": "Run", "type": "bool", "default": false},
//                     {"name": "Attack", "type": "trigger"}, {"name": "Speed", "type": "float", "default": 1} ],
//     "defaultState": "Idle",                       // else the first state
//     "states": [ {"name": "Idle", "clip": "idle", "length": 1.0, "loop": true, "speed": 1,
//                  "speedParameter": "Speed",       // optional float multiplier
//                  "pose": "idle",                  // none|idle|run|attack|hit|die|jump|victory; else from the clip name
//                  "events": [ {"time": 0.25, "function": "Hit", "string": "", "float": 0, "int": 0} ],
//                  "behaviours": [ {"type": "SendMessage", "onEnter": "OnIdle", "onExit": ""} ] } ],
//     "transitions": [ {"from": "Idle", "to": "Run", "hasExitTime": false, "exitTime": 0.75,
//                       "duration": 0.1, "conditions": [ {"parameter": "Run", "mode": "if"} ]} ],
//     "anyState":    [ {"to": "Die", "canTransitionToSelf": false, "duration": 0,
//                       "conditions": [ {"parameter": "Dead", "mode": "if"} ]} ]
//   }
// Condition modes: "if" / "ifNot" (bool or trigger), "greater" / "less" (int or float, with "threshold"),
// "equals" / "notEqual" (int, with "threshold").
//
// Loading validates everything (names unique and known, lengths and durations finite and >= 0, modes
// fitting the parameter type) and reports the first fault as "controller NAME: state 'X': ..." .
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// The visible procedural motion a clip gives a character's model root (see AnimatorPose).
enum class PoseKind { None, Idle, Run, Attack, Hit, Die, Jump, Victory };

// Guesses a pose from a clip's name ("run_fast" -> Run, "attack1" -> Attack, ...); None when unknown.
PoseKind PoseKindFromClipName(const std::string& clipName);

// Stable hash of a state or parameter name (FNV-1a 32), the value AnimatorStateInfo::nameHash holds.
uint32_t AnimatorStringToHash(const std::string& name);

struct AnimationEvent {
  float time = 0;               // seconds into the clip
  std::string functionName;     // method bound by name on the animator's object
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
};

struct AnimationClip {
  std::string name;
  float length = 1.0f;          // seconds; a clip of length 0 is played as 1 s long
  bool loop = false;
  PoseKind pose = PoseKind::None;
  std::vector<AnimationEvent> events;  // sorted by time
};

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = -1;           // index into parameters
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  int from = -1;                // -1 for an any-state transition
  int to = -1;
  bool hasExitTime = false;
  float exitTime = 0.75f;       // normalised time of the source state
  float duration = 0;           // cross-fade in seconds
  bool canTransitionToSelf = false;  // any-state only
  std::vector<AnimatorCondition> conditions;
};

struct StateBehaviourDesc {
  std::string type;             // registered behaviour type name
  std::shared_ptr<const nlohmann::json> settings;  // the behaviour's JSON object as written
};

struct AnimatorStateDesc {
  std::string name;
  uint32_t nameHash = 0;
  AnimationClip clip;
  float speed = 1;
  int speedParameter = -1;      // float parameter multiplying speed, or -1
  std::vector<StateBehaviourDesc> behaviours;
  std::vector<int> transitions; // indices into AnimatorController::transitions(), in authored order
};

class AnimatorController {
 public:
  static std::shared_ptr<AnimatorController> FromJsonText(const std::string& text, std::string* outError);
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json, std::string* outError);

  const std::string& name() const { return name_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorStateDesc>& states() const { return states_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  const std::vector<int>& anyStateTransitions() const { return anyState_; }
  int defaultState() const { return defaultState_; }

  int FindState(const std::string& name) const;      // -1 when missing
  int FindParameter(const std::string& name) const;  // -1 when missing

 private:
  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorStateDesc> states_;
  std::vector<AnimatorTransition> transitions_;
  std::vector<int> anyState_;
  int defaultState_ = 0;
  std::unordered_map<std::string, int> stateIndex_;
  std::unordered_map<std::string, int> parameterIndex_;
};

// A controller whose clips are swapped by name: states keep their logic, but a state whose clip is named
// N plays the override set for N instead (its length, loop flag, events and pose).
class AnimatorOverrideController {
 public:
  static std::shared_ptr<AnimatorOverrideController> Make(std::shared_ptr<const AnimatorController> base);

  const std::shared_ptr<const AnimatorController>& base() const { return base_; }
  void SetClip(const std::string& originalName, AnimationClip replacement);
  void ClearClip(const std::string& originalName);
  // The clip a state plays: the override for its clip name, else its own.
  const AnimationClip& ClipFor(const AnimatorStateDesc& state) const;

 private:
  std::shared_ptr<const AnimatorController> base_;
  std::unordered_map<std::string, AnimationClip> overrides_;
};

}  // namespace engine
