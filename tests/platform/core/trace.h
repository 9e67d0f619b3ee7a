#pragma once
// A component that writes every lifecycle call into a shared trace, for order tests.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/core.h"

namespace coretest {

struct Trace {
  std::vector<std::string> lines;
  void Add(const std::string& who, const char* what) { lines.push_back(who + ":" + what); }
  // Lines containing `what`, in order, e.g. Only(":OnCreate").
  std::vector<std::string> Only(const std::string& what) const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.find(what) != std::string::npos) out.push_back(l);
    return out;
  }
  void Clear() { lines.clear(); }
};

class Tracer : public engine::Component {
public:
  Tracer(Trace& trace, std::string label) : trace_(trace), label_(std::move(label)) {}
  std::function<void()> onUpdate;  // optional extra behaviour in OnUpdate
  std::function<void()> onStart;
  std::function<void()> onCreate;
  const std::string& label() const { return label_; }

protected:
  void OnCreate() override {
    trace_.Add(label_, "OnCreate");
    if (onCreate) onCreate();
  }
  void OnEnable() override { trace_.Add(label_, "OnEnable"); }
  void OnStart() override {
    trace_.Add(label_, "OnStart");
    if (onStart) onStart();
  }
  void OnUpdate() override {
    trace_.Add(label_, "OnUpdate");
    if (onUpdate) onUpdate();
  }
  void OnFixedUpdate() override { trace_.Add(label_, "OnFixedUpdate"); }
  void OnLateUpdate() override { trace_.Add(label_, "OnLateUpdate"); }
  void OnDisable() override { trace_.Add(label_, "OnDisable"); }
  void OnDestroy() override { trace_.Add(label_, "OnDestroy"); }

private:
  Trace& trace_;
  std::string label_;
};

// The same, but created before the others activated with it.
class EarlyTracer : public Tracer {
public:
  static constexpr int kCreateOrder = -100;
  using Tracer::Tracer;
};

}  // namespace coretest
