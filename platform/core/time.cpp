/*
 * Turns clock readings into the frame's scaled and unscaled times and into a number of fixed
 * steps. BeginFrame must come first in a frame, since it feeds the accumulator that
 * FixedStepsThisFrame drains. The setters log and ignore bad values, keeping the previous one.
 */
#include "platform/core/time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {

double RealClock::Now() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Time::SetTimeScale(float scale) {
  // Zero is allowed: it stops scaled time and fixed steps while unscaled time runs on.
  if (!std::isfinite(scale) || scale < 0.0f) {
    Log::Error("Time scale must be a finite number >= 0; got " + std::to_string(scale));
    return;
  }
  timeScale_ = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
  // Zero is refused because FixedStepsThisFrame divides by this value.
  if (!std::isfinite(seconds) || seconds <= 0.0f) {
    Log::Error("Fixed delta time must be a finite number > 0; got " + std::to_string(seconds));
    return;
  }
  fixedDeltaTime_ = seconds;
}

void Time::SetMaximumDeltaTime(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0f) {
    Log::Error("Maximum delta time must be a finite number > 0; got " + std::to_string(seconds));
    return;
  }
  maximumDeltaTime_ = seconds;
}

Time& Time::Current() {
  if (World* w = World::Current()) return w->time();
  Log::Error("Time::Current() used with no world");
  static Time fallback;
  return fallback;
}

void Time::BeginFrame(double realNow) {
  // The first call only sets the reference point, so its delta is zero.
  if (!started_) {
    startReal_ = lastReal_ = realNow;
    started_ = true;
  }
  double raw = realNow - lastReal_;
  if (!(raw > 0.0)) raw = 0.0;  // a clock going backwards or NaN counts as no time
  lastReal_ = realNow;
  unscaledDeltaTime_ = std::min(raw, static_cast<double>(maximumDeltaTime_));
  deltaTime_ = unscaledDeltaTime_ * static_cast<double>(timeScale_);
  ++frameCount_;
  // Moves a fifth of the way to the new delta: from 0.02, a 0.12 frame gives 0.04.
  smoothDeltaTime_ = frameCount_ == 1 ? deltaTime_ : smoothDeltaTime_ + 0.2 * (deltaTime_ - smoothDeltaTime_);
  time_ += deltaTime_;
  unscaledTime_ += unscaledDeltaTime_;
  timeSinceLevelLoad_ += deltaTime_;
  realtimeSinceStartup_ = realNow - startReal_;
  fixedAccumulator_ += deltaTime_;
}

int Time::FixedStepsThisFrame() {
  const double step = fixedDeltaTime_;
  // Enough steps for the longest frame, bounded for absurdly small steps.
  const double wanted = std::ceil(static_cast<double>(maximumDeltaTime_) / step) + 1.0;
  // With a maximum delta of 0.25 and a step of 0.125, the cap is 2 + 1 = 3.
  const int cap = static_cast<int>(std::min(wanted, 10000.0));
  const double tolerance = step * 1e-6;  // 0.02 s steps at exactly 0.02 s frames: one per frame
  int steps = 0;
  while (fixedAccumulator_ + tolerance >= step && steps < cap) {
    fixedAccumulator_ -= step;
    ++steps;
  }
  if (steps == cap && fixedAccumulator_ >= step) fixedAccumulator_ = 0.0;  // drop what cannot run
  // The tolerance can let a step run slightly early and leave a tiny negative remainder.
  if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
  return steps;
}

}  // namespace engine
