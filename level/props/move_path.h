#pragma once
// MovePath: moves its object through a list of world positions at a fixed speed.
//
//   path.positions = {...};
//   path.OnComplete = [] { ... };   // also the editor's action list "OnComplete"
//   path.Play();
//
// Play: playing; with no positions (or none left: a second Play after a finished run) it stops
// at once and raises OnComplete. Each frame while playing, with T the current position: within
// stepDistance of T the next position becomes current, and past the last one playing ends and
// OnComplete is raised; otherwise the object moves toward T by speed x the frame time (never
// beyond it) and turns to face it.
// Content ("MovePath" fields): stepDistance, speed, positions, OnComplete.
// Main thread only.
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/message.h"
#include "platform/data/fields.h"

class MovePath : public engine::Component {
 public:
  float stepDistance = 0.01f;
  float speed = 0.5f;
  std::vector<glm::vec3> positions;
  engine::ActionList onComplete;        // editor wiring
  std::function<void()> OnComplete;     // code listener
  int moveIndex = 0;
  bool playing = false;

  template <class V>
  void Describe(V& v) {
    v("stepDistance", stepDistance);
    v("speed", speed);
    v("positions", positions);
    v("OnComplete", onComplete);
  }

  void Play();

 protected:
  void OnUpdate() override;

 private:
  void Complete();
};
