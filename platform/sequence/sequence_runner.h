#pragma once
// The world system that resumes timed sequences (see sequence.h for the semantics).
//
//   engine::SequenceRunner& runner = engine::SequenceRunner::Of(world);  // added on first use
//   runner.RunningCount();
//
// It hooks frame step 5 (FramePhase::Sequences) for frame, time and condition waits,
// FramePhase::FixedStepDone for NextFixedStep and FramePhase::EndOfFrame for EndOfFrame, and stops
// the sequences of objects that stop being active (OnObjectDeactivated) or of components that are
// destroyed. StartSequence installs it on the owner's world when missing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/world_system.h"
#include "platform/sequence/sequence.h"

namespace engine {

namespace detail {
struct SequenceRecord {
  Coroutine body;                  // the root coroutine (owns nested bodies through its frame)
  std::coroutine_handle<> leaf;    // innermost body: the one to resume
  ComponentHandle<Component> owner;
  GameObject* ownerObject = nullptr;  // valid while owner is live
  std::string name;
  HandleId id;
  WaitKind wait = WaitKind::None;
  std::int64_t waitFrame = 0;      // frame in which the wait began
  double deadline = 0.0;
  bool (*test)(void*) = nullptr;
  void* testContext = nullptr;
  bool until = true;
  SequenceHandle awaitedSequence;
  TweenHandle awaitedTween;
  bool running = false;
  bool finished = false;
};
}  // namespace detail

class SequenceRunner final : public WorldSystem {
 public:
  SequenceRunner();
  ~SequenceRunner() override;

  // The runner of a world, added to it when missing.
  static SequenceRunner& Of(World& world);

  SequenceHandle Start(Component& owner, Coroutine body, std::string_view name);
  bool Stop(const SequenceHandle& handle);
  int StopByName(const Component& owner, std::string_view name);
  int StopAll(const Component& owner);
  int RunningCount() const;
  int RunningCount(const Component& owner, std::string_view name) const;

  // Called by the waits.
  void BeginWait(detail::SequenceRecord& r, detail::WaitKind kind, double seconds);

 protected:
  void OnAdded() override;
  void OnObjectDeactivated(GameObject& object) override;
  void OnComponentDestroyed(Component& component) override;

 private:
  void ResumePass(detail::WaitKind phase);
  bool Ready(detail::SequenceRecord& r) const;
  void Resume(detail::SequenceRecord& r);
  void StopRecord(detail::SequenceRecord& r);
  void Compact();

  std::vector<std::unique_ptr<detail::SequenceRecord>> records_;  // start order
  int passDepth_ = 0;
  bool dirty_ = false;
  Subscription stepHook_, fixedHook_, endHook_;
};

}  // namespace engine
