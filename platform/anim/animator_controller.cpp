/*
 * Builds an AnimatorController from JSON and lets an override table swap the clips its states
 * play. FromJsonText parses and hands over to FromJson, which works in dependency order:
 * parameters, then states that may name one, then the default state and the transitions that name
 * states. Names become vector indices while loading, so the state machine can test transitions
 * without lookups by name. A fault leaves through Fail as a LoadError, which FromJson turns into a
 * null result plus a message. AnimatorOverrideController sits on top: it shares the base and picks
 * clips by the name written in a state.
 */
#include "platform/anim/animator_controller.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

// The XOR comes before the multiply, as the 1a variant requires, and the unsigned product wraps
// modulo 2^32. Reading bytes as unsigned char keeps those above 127 from being sign-extended into
// the upper bits.
uint32_t AnimatorStringToHash(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// Substring tests on the lowercased name, where the first match wins, so their order is part of
// the result. "swing" contains "win" and is Attack only because the attack words are tried before
// the victory words; "Run_Attack" gives Run. Check a new word against the groups above and below
// it.
PoseKind PoseKindFromClipName(const std::string& clipName) {
  std::string n = clipName;
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
  auto has = [&](const char* s) { return n.find(s) != std::string::npos; };
  if (has("run") || has("walk") || has("move")) return PoseKind::Run;
  if (has("attack") || has("swing") || has("shoot") || has("kick") || has("punch") || has("slash"))
    return PoseKind::Attack;
  if (has("die") || has("death") || has("dead")) return PoseKind::Die;
  if (has("hit") || has("hurt") || has("damage")) return PoseKind::Hit;
  if (has("jump") || has("fall")) return PoseKind::Jump;
  if (has("victory") || has("dance") || has("win") || has("cheer")) return PoseKind::Victory;
  if (has("idle") || has("stand") || has("breath")) return PoseKind::Idle;
  return PoseKind::None;
}

namespace {

struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The noreturn mark lets ParsePose end in a call to this function without returning a value.
[[noreturn]] void Fail(const std::string& msg) { throw LoadError(msg); }

// An absent key gives def unchecked, while a key that is present but null or of another type is a
// fault. The finite test runs after narrowing to float. Passing -INFINITY as minValue means no
// lower bound, since no finite number is below it.
float ReadFinite(const json& j, const char* key, float def, float minValue, const std::string& where) {
  if (!j.contains(key)) return def;
  const json& v = j.at(key);
  if (!v.is_number()) Fail(where + ": '" + key + "' must be a number");
  float f = v.get<float>();
  if (!std::isfinite(f)) Fail(where + ": '" + key + "' must be finite");
  if (f < minValue) Fail(where + ": '" + key + "' must be >= " + std::to_string(minValue));
  return f;
}

bool ReadBool(const json& j, const char* key, bool def, const std::string& where) {
  if (!j.contains(key)) return def;
  if (!j.at(key).is_boolean()) Fail(where + ": '" + key + "' must be true or false");
  return j.at(key).get<bool>();
}

std::string ReadString(const json& j, const char* key, const std::string& def, const std::string& where) {
  if (!j.contains(key)) return def;
  if (!j.at(key).is_string()) Fail(where + ": '" + key + "' must be a string");
  return j.at(key).get<std::string>();
}

PoseKind ParsePose(const std::string& s, const std::string& where) {
  static const std::pair<const char*, PoseKind> kNames[] = {
      {"none", PoseKind::None},     {"idle", PoseKind::Idle}, {"run", PoseKind::Run},
      {"attack", PoseKind::Attack}, {"hit", PoseKind::Hit},   {"die", PoseKind::Die},
      {"jump", PoseKind::Jump},     {"victory", PoseKind::Victory}};
  for (auto& [n, k] : kNames)
    if (s == n) return k;
  Fail(where + ": unknown pose '" + s + "'");
}

}  // namespace

int AnimatorController::FindState(const std::string& name) const {
  auto it = stateIndex_.find(name);
  return it == stateIndex_.end() ? -1 : it->second;
}

int AnimatorController::FindParameter(const std::string& name) const {
  auto it = parameterIndex_.find(name);
  return it == parameterIndex_.end() ? -1 : it->second;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJsonText(const std::string& text, std::string* outError) {
  // With exceptions turned off the parser returns a discarded value on bad syntax, so that case is
  // reported here.
  json j = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    if (outError) *outError = "animator controller: not valid JSON";
    return nullptr;
  }
  return FromJson(j, outError);
}

// The controller is local until the end, so a failure drops the half-built object. outError may be
// null and is written only on failure. Each key is checked with contains before operator[],
// because that operator on a const json needs the key to exist.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& j, std::string* outError) {
  auto c = std::make_shared<AnimatorController>();
  try {
    if (!j.is_object()) Fail("animator controller: the document must be an object");
    c->name_ = ReadString(j, "name", "controller", "animator controller");
    const std::string where = "controller " + c->name_;

    // Parameters.
    if (j.contains("parameters")) {
      if (!j["parameters"].is_array()) Fail(where + ": 'parameters' must be an array");
      for (const json& p : j["parameters"]) {
        if (!p.is_object()) Fail(where + ": a parameter must be an object");
        AnimatorParameter param;
        param.name = ReadString(p, "name", "", where);
        const std::string pw = where + ": parameter '" + param.name + "'";
        if (param.name.empty()) Fail(where + ": a parameter has no name");
        std::string type = ReadString(p, "type", "", pw);
        if (type == "float") {
          param.type = AnimatorParameterType::Float;
          param.defaultFloat = ReadFinite(p, "default", 0, -INFINITY, pw);
        } else if (type == "int") {
          param.type = AnimatorParameterType::Int;
          if (p.contains("default") && !p["default"].is_number_integer()) Fail(pw + ": 'default' must be an integer");
          param.defaultInt = p.value("default", 0);
        } else if (type == "bool") {
          param.type = AnimatorParameterType::Bool;
          param.defaultBool = ReadBool(p, "default", false, pw);
        } else if (type == "trigger") {
          // A trigger starts unset; a 'default' key on it is ignored.
          param.type = AnimatorParameterType::Trigger;
        } else {
          Fail(pw + ": unknown type '" + type + "'");
        }
        // The index is the size before the push, so it names the slot the parameter is about to
        // take. The map copies the name before param is moved from, and emplace refuses a second
        // use of it.
        if (!c->parameterIndex_.emplace(param.name, int(c->parameters_.size())).second)
          Fail(pw + ": declared twice");
        c->parameters_.push_back(std::move(param));
      }
    }

    // States.
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
      Fail(where + ": 'states' must be a non-empty array");
    for (const json& s : j["states"]) {
      if (!s.is_object()) Fail(where + ": a state must be an object");
      AnimatorStateDesc st;
      st.name = ReadString(s, "name", "", where);
      if (st.name.empty()) Fail(where + ": a state has no name");
      const std::string sw = where + ": state '" + st.name + "'";
      st.nameHash = AnimatorStringToHash(st.name);
      // Without a 'clip' key the clip takes the state's name, which then also drives the pose
      // guess and the override lookup.
      st.clip.name = ReadString(s, "clip", st.name, sw);
      st.clip.length = ReadFinite(s, "length", 1.0f, 0.0f, sw);
      st.clip.loop = ReadBool(s, "loop", false, sw);
      st.speed = ReadFinite(s, "speed", 1.0f, -INFINITY, sw);
      // An explicit "none" stays None; the clip name is consulted only when the key is missing.
      st.clip.pose = s.contains("pose") ? ParsePose(ReadString(s, "pose", "", sw), sw)
                                        : PoseKindFromClipName(st.clip.name);
      std::string speedParam = ReadString(s, "speedParameter", "", sw);
      if (!speedParam.empty()) {
        // This lookup is why parameters are loaded before states.
        st.speedParameter = c->FindParameter(speedParam);
        if (st.speedParameter < 0 || c->parameters_[st.speedParameter].type != AnimatorParameterType::Float)
          Fail(sw + ": speedParameter '" + speedParam + "' is not a float parameter");
      }
      if (s.contains("events")) {
        if (!s["events"].is_array()) Fail(sw + ": 'events' must be an array");
        for (const json& e : s["events"]) {
          if (!e.is_object()) Fail(sw + ": an event must be an object");
          AnimationEvent ev;
          ev.time = ReadFinite(e, "time", 0, 0, sw + " event");
          ev.functionName = ReadString(e, "function", "", sw + " event");
          if (ev.functionName.empty()) Fail(sw + ": an event has no 'function'");
          ev.stringParameter = ReadString(e, "string", "", sw + " event");
          ev.floatParameter = ReadFinite(e, "float", 0, -INFINITY, sw + " event");
          // Unlike the keys above, an 'int' that is not an integer becomes 0 without a fault.
          ev.intParameter = e.contains("int") && e["int"].is_number_integer() ? e["int"].get<int>() : 0;
          st.clip.events.push_back(std::move(ev));
        }
        // The stable sort keeps events with equal times in the order they were written, and the
        // machine sends them in that order.
        std::stable_sort(st.clip.events.begin(), st.clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
      }
      if (s.contains("behaviours")) {
        if (!s["behaviours"].is_array()) Fail(sw + ": 'behaviours' must be an array");
        for (const json& b : s["behaviours"]) {
          if (!b.is_object()) Fail(sw + ": a behaviour must be an object");
          StateBehaviourDesc bd;
          bd.type = ReadString(b, "type", "", sw);
          if (bd.type.empty()) Fail(sw + ": a behaviour has no 'type'");
          // The whole object is copied because each behaviour type reads its own keys from it
          // later. The type name is not checked here; AnimatorStateMachine::SetController does
          // that when it builds the behaviours.
          bd.settings = std::make_shared<const json>(b);
          st.behaviours.push_back(std::move(bd));
        }
      }
      if (!c->stateIndex_.emplace(st.name, int(c->states_.size())).second) Fail(sw + ": declared twice");
      c->states_.push_back(std::move(st));
    }
    // Without this key defaultState_ stays 0, which is a valid index because an empty state list
    // was refused above.
    if (j.contains("defaultState")) {
      std::string d = ReadString(j, "defaultState", "", where);
      c->defaultState_ = c->FindState(d);
      if (c->defaultState_ < 0) Fail(where + ": defaultState '" + d + "' is not a state");
    }

    // Serves both lists. For an any-state entry tr.from stays -1, a 'from' key is not read, and
    // the text "any state" is used only in messages.
    auto parseTransition = [&](const json& t, bool any) {
      if (!t.is_object()) Fail(where + ": a transition must be an object");
      AnimatorTransition tr;
      std::string from = any ? "any state" : ReadString(t, "from", "", where);
      std::string to = ReadString(t, "to", "", where);
      const std::string tw = where + ": transition '" + from + "' -> '" + to + "'";
      if (!any) {
        tr.from = c->FindState(from);
        if (tr.from < 0) Fail(tw + ": unknown source state");
      }
      tr.to = c->FindState(to);
      if (tr.to < 0) Fail(tw + ": unknown destination state");
      tr.hasExitTime = ReadBool(t, "hasExitTime", false, tw);
      tr.exitTime = ReadFinite(t, "exitTime", 0.75f, 0, tw);
      tr.duration = ReadFinite(t, "duration", 0, 0, tw);
      tr.canTransitionToSelf = ReadBool(t, "canTransitionToSelf", false, tw);
      if (t.contains("conditions")) {
        if (!t["conditions"].is_array()) Fail(tw + ": 'conditions' must be an array");
        for (const json& cj : t["conditions"]) {
          if (!cj.is_object()) Fail(tw + ": a condition must be an object");
          AnimatorCondition cond;
          std::string pname = ReadString(cj, "parameter", "", tw);
          cond.parameter = c->FindParameter(pname);
          if (cond.parameter < 0) Fail(tw + ": unknown parameter '" + pname + "'");
          const auto type = c->parameters_[cond.parameter].type;
          // The mode defaults to "if", so a condition on an int or float parameter must write its
          // mode or it fails the fit test below.
          std::string mode = ReadString(cj, "mode", "if", tw);
          const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
          if (mode == "if") cond.mode = ConditionMode::If;
          else if (mode == "ifNot") cond.mode = ConditionMode::IfNot;
          else if (mode == "greater") cond.mode = ConditionMode::Greater;
          else if (mode == "less") cond.mode = ConditionMode::Less;
          else if (mode == "equals") cond.mode = ConditionMode::Equals;
          else if (mode == "notEqual") cond.mode = ConditionMode::NotEqual;
          else Fail(tw + ": unknown condition mode '" + mode + "'");
          const bool flagMode = cond.mode == ConditionMode::If || cond.mode == ConditionMode::IfNot;
          // Both flags must agree, because if and ifNot read the boolean value and the other modes
          // read a number. A bool with "greater" fails, and so does an int with "if".
          if (flag != flagMode) Fail(tw + ": mode '" + mode + "' does not fit parameter '" + pname + "'");
          if (type == AnimatorParameterType::Trigger && cond.mode == ConditionMode::IfNot)
            Fail(tw + ": a trigger can only be tested with 'if'");
          if ((cond.mode == ConditionMode::Equals || cond.mode == ConditionMode::NotEqual) &&
              type != AnimatorParameterType::Int)
            Fail(tw + ": '" + mode + "' needs an int parameter");
          cond.threshold = ReadFinite(cj, "threshold", 0, -INFINITY, tw);
          tr.conditions.push_back(cond);
        }
      }
      // With neither test nothing would hold the transition back, and it would be taken at the
      // first update that considers it.
      if (!tr.hasExitTime && tr.conditions.empty())
        Fail(tw + ": needs a condition or an exit time");
      // Transitions live in one vector and the lists hold indices, which stay valid when the
      // vector grows. List order is priority: the machine takes the first entry that passes.
      int index = int(c->transitions_.size());
      c->transitions_.push_back(std::move(tr));
      if (any) c->anyState_.push_back(index);
      else c->states_[c->transitions_[index].from].transitions.push_back(index);
    };
    if (j.contains("transitions")) {
      if (!j["transitions"].is_array()) Fail(where + ": 'transitions' must be an array");
      for (const json& t : j["transitions"]) parseTransition(t, false);
    }
    if (j.contains("anyState")) {
      if (!j["anyState"].is_array()) Fail(where + ": 'anyState' must be an array");
      for (const json& t : j["anyState"]) parseTransition(t, true);
    }
  } catch (const LoadError& e) {
    if (outError) *outError = e.what();
    return nullptr;
  } catch (const json::exception& e) {
    if (outError) *outError = std::string("animator controller: ") + e.what();
    return nullptr;
  }
  return c;
}

std::shared_ptr<AnimatorOverrideController> AnimatorOverrideController::Make(
    std::shared_ptr<const AnimatorController> base) {
  auto o = std::make_shared<AnimatorOverrideController>();
  o->base_ = std::move(base);
  return o;
}

// Brings the replacement into the form a loaded clip has: a negative or non-finite length becomes
// 0, which plays as 1 s, and events are sorted. A pose of None is replaced by a guess from the new
// name. The key is the original clip name, so every state playing that clip changes.
void AnimatorOverrideController::SetClip(const std::string& originalName, AnimationClip replacement) {
  if (replacement.pose == PoseKind::None) replacement.pose = PoseKindFromClipName(replacement.name);
  if (!std::isfinite(replacement.length) || replacement.length < 0) replacement.length = 0;
  std::stable_sort(replacement.events.begin(), replacement.events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  overrides_[originalName] = std::move(replacement);
}

void AnimatorOverrideController::ClearClip(const std::string& originalName) { overrides_.erase(originalName); }

// Overrides do not chain, since the lookup uses the clip name written in the state and not a
// replacement's name. The reference points into the state or the map, so ClearClip for that name
// ends its life.
const AnimationClip& AnimatorOverrideController::ClipFor(const AnimatorStateDesc& state) const {
  auto it = overrides_.find(state.clip.name);
  return it == overrides_.end() ? state.clip : it->second;
}

}  // namespace engine
