#pragma once
// The mowing machine: a path-following mower that cuts a lane through the grass and hurts what
// it runs over, with its floor switch and its wheels.
//
// GrassMachine
//   created    wheels still; the switch object moved under the machine's parent (world pose kept)
//              and shown only with usingTriger; lastPos = +inf; without usingTriger Trigger() runs
//              at once; index = GrassMachineCount++ (Gameplay.Init sets the count to 0 per level).
//              Enabled: listens to the switch's OnTriggered; disabled: stops listening. First
//              frame: the level's field is taken.
//   Trigger()  warns "Grassmachine audiosource null" without an audio source; without points
//              warns "GrassMachine not setup path" and stays idle; a route of length 0 logs the
//              error "GrassMachine not setup path" and stays idle. The route length L = |p0| +
//              sum |pi - pi-1| + |pn-1|: the leg back to the start always counts (for Once too; a
//              Once machine with (0,0,4), (3,0,4) at Velocity 5 runs 12 / 5 = 2.4 s). Loop appends
//              the start to the points and repeats for ever (incremental loops). Then: running,
//              wheels on, the sound (with sound on), and a path tween of the local position
//              through the points (relative to the start, Catmull-Rom with 10 samples per
//              segment, facing along the path, linear) of L / Velocity seconds. A Once run ends
//              idle: wheels off, the component disabled, the sound stopped. A running machine
//              ignores Trigger.
//   per frame  while running with a field: once more than 0.1 from the last cut, it cuts the
//              0.4 circle around itself plus the strip `clearWidth` wide and 2 x clearRadius deep
//              centred aHeadRange ahead; when that cut anything, the navigation mesh is rebuilt
//              around the strip's centre with radius sqrt(clearRadius^2 + (clearWidth / 2)^2);
//              the sound's volume is (1 - min(1, distance to the squad's leader / 5)) x
//              volumeScale (0 without a leader). With sound off the volume is 0 every frame.
//   contact    (trigger entry, only while running) anything with an IDamage takes (Normal, the
//              unit vector from the machine to it, 100); a squad unit left at 0 or less logs
//              "level_{0}_grass_machine_kill_{1}" ({0} Profile.Level, {1} index). Guards log nothing.
// Content ("GrassMachine" fields): switcher, usingTriger, points, Type, Velocity, aHeadRange,
// clearWidth, clearRadius, wheel1, wheel2, volumeScale.
//
// GrassMachineCollision (the machine's second trigger, running or not): a collider tagged "Baby"
// is ignored; anything else with an IDamage takes (Normal, normalise(normalise(its position - this
// position) + up x k), 100), k uniform in [1.5, 3]: the victim is thrown upward.
//
// Wheel: while its machine runs, turns its wheel about the wheel's own left axis by
// Velocity / (radius x 2 pi) turns per second (228 degrees a second with the defaults).
// Content ("Wheel" fields): radius, grassMachine, wheelTransform.
//
// Switcher: the first squad unit stepping on it (trigger entry) turns `num` by -60 degrees about
// its z over 0.8 s, lights the second material of num's renderer (the only one when it has one)
// yellow and raises OnTriggered; later units change nothing. Content ("Switcher" fields): num.
// Main thread only.
#include <array>
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "level/effects/rotate.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/data/fields.h"
#include "platform/tween/tween.h"
#include "platform/core/process_reset.h"

namespace engine {
class AudioSource;
class Collider;
class Transform;
}  // namespace engine

namespace Tavik {
class Field;
class Switcher;
}  // namespace Tavik

enum class GrassMachineType { Once = 0, Loop = 1 };
constexpr std::array<const char*, 2> EnumNames(GrassMachineType) { return {"Once", "Loop"}; }

class GrassMachine : public engine::Component {
 public:
  static inline int GrassMachineCount = 0;
  static inline const engine::ProcessReset resetCount_{[] { GrassMachineCount = 0; }};
  static constexpr float soundDistance = 5.0f;
  static constexpr float kCutStep = 0.1f;
  static constexpr int kDamage = 100;

  // ---- Editor fields ------------------------------------------------------------------------
  engine::ComponentHandle<Tavik::Switcher> switcher;
  bool usingTriger = false;
  std::vector<glm::vec3> points;
  GrassMachineType Type = GrassMachineType::Once;
  float Velocity = 5.0f;
  float aHeadRange = 0.8f;
  float clearWidth = 0.4f;
  float clearRadius = 0.1f;
  engine::ComponentHandle<::Rotate> wheel1;
  engine::ComponentHandle<::Rotate> wheel2;
  float volumeScale = 0.8f;

  template <class V>
  void Describe(V& v) {
    v("switcher", switcher);
    v("usingTriger", usingTriger);
    v("points", points);
    v("Type", Type);
    v("Velocity", Velocity);
    v("aHeadRange", aHeadRange);
    v("clearWidth", clearWidth);
    v("clearRadius", clearRadius);
    v("wheel1", wheel1);
    v("wheel2", wheel2);
    v("volumeScale", volumeScale);
  }

  // ---- Run-time state -----------------------------------------------------------------------
  engine::ComponentHandle<Tavik::Field> field;
  glm::vec3 lastPos{std::numeric_limits<float>::infinity()};
  int index = 0;
  engine::ObjectHandle leaderBaby;
  float targetVolume = 1.0f;
  engine::ComponentHandle<engine::AudioSource> audioSource;

  bool Actived() const { return actived_; }
  // Starts the machine (see the note on top).
  void Trigger();
  // The route's length with the leg back to the start, for `route` offsets.
  static float RouteLength(const std::vector<glm::vec3>& route);
  // The developer check: a warning for each missing part, as the level name, the text, then the
  // machine object's name.
  void CheckNull(const std::string& levelName);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void SetWheels(bool on);
  void EndRun();
  void UpdateSound(const glm::vec3& position);

  bool actived_ = false;
  engine::Subscription switchSub_;
  engine::TweenHandle route_;
};

namespace Tavik {

class GrassMachineCollision : public engine::Component {
 public:
  static constexpr float kThrowMin = 1.5f;
  static constexpr float kThrowMax = 3.0f;

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

class Switcher : public engine::Component {
 public:
  engine::Event<> OnTriggered;
  engine::ObjectHandle num;
  bool trigged = false;

  template <class V>
  void Describe(V& v) {
    v("num", num);
  }

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Tavik

class Wheel : public engine::Component {
 public:
  float radius = 0.2f;
  engine::ComponentHandle<GrassMachine> grassMachine;
  float radianVelocity = 0.0f;
  engine::ObjectHandle wheelTransform;

  template <class V>
  void Describe(V& v) {
    v("radius", radius);
    v("grassMachine", grassMachine);
    v("wheelTransform", wheelTransform);
  }

 protected:
  void OnUpdate() override;
};
