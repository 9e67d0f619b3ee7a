#pragma once
// Process-wide state that every new game must find as a fresh process has it: static events,
// the counters and flags of a run, hooks a test or a tool puts in, the records of the SDK
// stand-ins. Each piece registers its own reset where it is declared; one call runs them all.
//
// Next to a static member (the registration is a static member itself, after the statics it
// resets):
//   class RedMan : public engine::Component {
//    public:
//     static inline int RedmanCount = 0;
//     static inline engine::Event<engine::Transform&> OnDead;
//    private:
//     static inline const engine::ProcessReset resetStatics_{[] {
//       RedmanCount = 0;
//       OnDead.Clear();
//     }};
//   };
//
// Next to a static in a source file (namespace scope, or an unnamed namespace):
//   Hooks& Overrides() { static Hooks hooks; return hooks; }
//   const engine::ProcessReset resetOverrides{[] { Overrides() = Hooks{}; }};
//
// State that exists only once it is first used (a class template's statics) registers then:
//   engine::RegisterProcessReset(&State<T>::Reset);   // once per function; repeats are ignored
//
// A new game in the same process (tests, the playthrough bot, benchmarks):
//   engine::ResetProcessState();          // then register the components and boot
//
// Semantics
// - A reset brings its state back to what the process has before main() runs, before any
//   component is registered. What the component registrations wire up (links between the
//   subsystems, content lookups) is wired again by registering the components after the call.
// - Registering is safe during static initialisation, in any order across files (the list is
//   made on first use and never destroyed), and from any thread. The same function registered
//   twice runs once.
// - ResetProcessState runs the resets in the order they were registered, each behind the
//   exception barrier (one that throws is logged; the others still run). A reset registered
//   while they run (a first use inside a reset) runs in the same call.
// - Not for what the process is given rather than what a game changes: the storage folders, the
//   SDK stand-ins' inline mode, the screen size, the layer names. Not for caches that check their
//   source on every use, nor for ids and handle generations that must stay unique.
// - Main thread only. Meant for the moments no game runs: a world still alive keeps its objects,
//   but sees their statics reset under them (subscriptions to static events go inert, cached
//   singletons are looked up again).
#include <cstddef>

namespace engine {

using ProcessResetFn = void (*)();

// Registers `reset` (see above). Ignores null and a function registered before.
void RegisterProcessReset(ProcessResetFn reset);

// Registers its reset when constructed; declare it where the state it resets is declared.
class ProcessReset {
 public:
  explicit ProcessReset(ProcessResetFn reset) { RegisterProcessReset(reset); }
  ProcessReset(const ProcessReset&) = delete;
  ProcessReset& operator=(const ProcessReset&) = delete;
};

// Runs every registered reset: the process-wide state is as a fresh process has it.
void ResetProcessState();

// How many resets are registered so far.
std::size_t ProcessResetCount();

}  // namespace engine
