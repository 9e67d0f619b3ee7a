// The level's state machine: refusal of the current state and the re-entrant change that
// InitState uses (an Enter that changes the state again before its own change returns).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/control/game_state.h"

namespace {

using Tavik::GameState;
using Tavik::GameStateManager;

// Records the calls the state machine makes on its states, as strings in call order in one shared
// list. A Traced state appends its name on Enter, Exit and Execute, and can ask for another change
// from inside Enter. The list is global and outlives a test, so each test clears it first, and
// clears it again after preparatory changes to compare only the calls under test.
std::vector<std::string> gTrace;

class Traced : public GameState {
 public:
  Traced(std::string name, GameStateManager* machine = nullptr, GameState* next = nullptr)
      : name_(std::move(name)), machine_(machine), next_(next) {}
  void Enter() override {
    gTrace.push_back(name_ + ".Enter");
    // The result is appended after the inner call returns, so everything the inner change did
    // stands before it in the trace.
    if (machine_ != nullptr && next_ != nullptr) gTrace.push_back(machine_->ChangeState(next_) ? "inner:true" : "inner:false");
    gTrace.push_back(name_ + ".Enter end");
  }
  void Exit() override { gTrace.push_back(name_ + ".Exit"); }
  void Execute() override { gTrace.push_back(name_ + ".Execute"); }

 private:
  std::string name_;
  GameStateManager* machine_;
  GameState* next_;
};

TEST(GameStateManager, RefusesTheCurrentStateWithoutSideEffects) {
  gTrace.clear();
  GameStateManager m;
  Traced play("Play");
  EXPECT_TRUE(m.ChangeState(&play));
  gTrace.clear();
  EXPECT_FALSE(m.ChangeState(&play));
  EXPECT_TRUE(gTrace.empty());
  EXPECT_EQ(m.CurrentState(), &play);
  // Null is a state change like any other: Exit runs, nothing enters.
  EXPECT_TRUE(m.ChangeState(nullptr));
  EXPECT_EQ(gTrace, (std::vector<std::string>{"Play.Exit"}));
  EXPECT_FALSE(m.ChangeState(nullptr));
}

TEST(GameStateManager, EnterMayChangeAgainAndTheInnerChangeExitsTheEnteringState) {
  gTrace.clear();
  GameStateManager m;
  Traced play("Play");
  Traced init("Init", &m, &play);
  Traced before("Before");
  m.ChangeState(&before);
  gTrace.clear();
  EXPECT_TRUE(m.ChangeState(&init));
  EXPECT_EQ(gTrace, (std::vector<std::string>{"Before.Exit", "Init.Enter", "Init.Exit", "Play.Enter", "Play.Enter end",
                                              "inner:true", "Init.Enter end"}));
  // The outer change finishes last but must not put init back: the state set by the inner change
  // stays current.
  EXPECT_EQ(m.CurrentState(), &play);
  gTrace.clear();
  m.DoFrame();
  EXPECT_EQ(gTrace, (std::vector<std::string>{"Play.Execute"}));
}

TEST(GameStateManager, NoStateNoFrame) {
  gTrace.clear();
  GameStateManager m;
  m.DoFrame();
  EXPECT_TRUE(gTrace.empty());
  EXPECT_EQ(m.CurrentState(), nullptr);
}

}  // namespace
