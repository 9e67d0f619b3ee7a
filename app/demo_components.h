#pragma once
// Small components the demo scene (content/demo/Demo.scene.json) is made of. They exercise the
// engine on its own: loading, references, lifecycle order and the frame loop.
#include <string>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/data/fields.h"
#include "platform/sequence/sequence.h"

namespace engine {
class Registry;
}

namespace Tavik {

// Turns its object about `axis` at `degreesPerSecond` (scaled time).
class DemoSpinner : public engine::Component {
 public:
  float degreesPerSecond = 90.0f;
  glm::vec3 axis{0, 1, 0};
  float totalDegrees = 0.0f;  // turned so far
  template <class V> void Describe(V& v) {
    v("degreesPerSecond", degreesPerSecond);
    v("axis", axis);
  }

 protected:
  void OnUpdate() override;
};

// Counts its frames from OnStart on, and tells a target method once `goal` frames are reached.
class DemoCounter : public engine::Component {
 public:
  int goal = 60;
  engine::ObjectHandle spinner;     // reported with the result
  engine::ActionList onGoal;        // called once when the goal is reached
  long long startFrame = -1;
  int updates = 0;
  bool goalReached = false;
  template <class V> void Describe(V& v) {
    v("goal", goal);
    v("spinner", spinner);
    v("onGoal", onGoal);
  }

 protected:
  void OnStart() override;
  void OnUpdate() override;
};

// Receives the counter's call.
class DemoReceiver : public engine::Component {
 public:
  int calls = 0;
  std::string message = "goal reached";
  template <class V> void Describe(V& v) { v("message", message); }
  void OnGoal();
};

// Runs a timed sequence from OnStart: waits `delay` scaled seconds, then tweens its object's
// local height to `height` over `duration` (default ease) and waits for the tween to finish.
class DemoRiser : public engine::Component {
 public:
  float delay = 0.5f;
  float height = 2.0f;
  float duration = 1.0f;
  double tweenStartedAt = -1;  // scaled time
  double finishedAt = -1;
  template <class V> void Describe(V& v) {
    v("delay", delay);
    v("height", height);
    v("duration", duration);
  }

 protected:
  void OnStart() override;

 private:
  engine::Coroutine IE_Rise();
};

void RegisterDemoComponents(engine::Registry& registry);

}  // namespace Tavik
