#pragma once
// Frame time, the global time scale, the fixed step, and the clocks behind them.
//
// The world owns one Time (world.time(), or Time::Current() for the current world's). It is
// updated once per frame at the start of World::Step():
//   unscaledDeltaTime = min(real time elapsed since the previous frame, maximumDeltaTime)
//   deltaTime         = unscaledDeltaTime * timeScale        (0 while the time scale is 0)
//   smoothDeltaTime   = exponential average of deltaTime     (weight 0.2 for the new frame)
//   time              += deltaTime,  timeSinceLevelLoad += deltaTime
//   unscaledTime      += unscaledDeltaTime
//   realtimeSinceStartup = clock reading since the world started (not clamped, not scaled)
// Inside fixed steps (OnFixedUpdate, physics), deltaTime() returns fixedDeltaTime() and time()
// returns the fixed-step time, so code can read deltaTime() in either place.
//
// Nothing reads the wall clock directly: the world reads a Clock. Tests and headless runs use a
// FakeClock (the default world advances one by a fixed real delta per Step); the windowed app
// uses RealClock. targetFrameRate is advisory: the windowed loop paces itself by it; Step()
// never sleeps.
#include <chrono>
#include <cstdint>
#include <memory>

namespace engine {

namespace detail {
struct Lifecycle;
}

// A source of real time in seconds. Only differences matter.
class Clock {
public:
  virtual ~Clock() = default;
  virtual double Now() const = 0;
};

// The monotonic system clock.
class RealClock final : public Clock {
public:
  double Now() const override;
};

// A clock that only moves when told to. Deterministic; for tests and headless runs.
class FakeClock final : public Clock {
public:
  explicit FakeClock(double start = 0.0) : now_(start) {}
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }
  void Set(double seconds) { now_ = seconds; }

private:
  double now_;
};

class Time {
public:
  // Scaled frame time in seconds (fixedDeltaTime() inside fixed steps).
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : static_cast<float>(deltaTime_); }
  // Real frame time in seconds, clamped to maximumDeltaTime, ignoring the time scale.
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
  // Exponential average of the scaled frame time.
  float smoothDeltaTime() const { return static_cast<float>(smoothDeltaTime_); }
  // Scaled seconds since the world started (the fixed-step time inside fixed steps).
  float time() const { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
  double timeAsDouble() const { return inFixedStep_ ? fixedTime_ : time_; }
  // Unscaled seconds since the world started (sum of unscaled frame times).
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  // Real seconds since the world started, read from the clock (not clamped).
  float realtimeSinceStartup() const { return static_cast<float>(realtimeSinceStartup_); }
  double realtimeSinceStartupAsDouble() const { return realtimeSinceStartup_; }
  // Scaled seconds since the last scene load.
  float timeSinceLevelLoad() const { return static_cast<float>(timeSinceLevelLoad_); }
  // Scaled time of the latest fixed step.
  float fixedTime() const { return static_cast<float>(fixedTime_); }
  // Frames begun so far (1 during the first Step()).
  std::int64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  // Global time scale: 1 normal, < 1 slow motion, 0 stops scaled time and fixed steps.
  // Negative or non-finite values are refused (logged) and leave the scale unchanged.
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale);

  // Length of one fixed step (default 0.02 s). Values <= 0 or non-finite are refused.
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float seconds);

  // Upper bound of one frame's real delta (default 0.3333 s); also bounds the fixed steps a
  // frame can run (at most ceil(maximumDeltaTime / fixedDeltaTime) per frame).
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  void SetMaximumDeltaTime(float seconds);

  // Advisory frame rate for the windowed loop (-1: as fast as possible / vsync).
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  // Restarts timeSinceLevelLoad (the world calls it when a scene loads).
  void ResetLevelTime() { timeSinceLevelLoad_ = 0.0; }

  // The current world's time. The world must exist.
  static Time& Current();

private:
  friend class World;
  friend struct detail::Lifecycle;
  // Begins a frame whose real time reads `realNow` on the world's clock.
  void BeginFrame(double realNow);
  int FixedStepsThisFrame();  // consumes the accumulator

  double deltaTime_ = 0.0;
  double unscaledDeltaTime_ = 0.0;
  double smoothDeltaTime_ = 0.0;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double realtimeSinceStartup_ = 0.0;
  double timeSinceLevelLoad_ = 0.0;
  double fixedTime_ = 0.0;
  double fixedAccumulator_ = 0.0;
  double startReal_ = 0.0;
  double lastReal_ = 0.0;
  std::int64_t frameCount_ = 0;
  float timeScale_ = 1.0f;
  float fixedDeltaTime_ = 0.02f;
  float maximumDeltaTime_ = 0.3333333f;
  int targetFrameRate_ = -1;
  bool inFixedStep_ = false;
  bool started_ = false;
};

}  // namespace engine
