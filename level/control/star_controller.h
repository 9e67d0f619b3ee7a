#pragma once
// StarController: the finish watcher on the level template's root (Level adds one when the
// template has none).
//
// While enabled it listens to Baby::OnFinish and Baby::OnBlueBabyDead.
//   A unit boarded: SaveAmount + 1; when no unit of the squad is present and active, the finish
//     win: BabyGroup::GameEnd, Ship::Fly, Profile.Level + 1 with the attempt's keys and gems
//     credited in the same step (Gameplay::CreditEarnings), then
//     (ReviveEnabled off) after 1 s of real time "ship02" and Gameplay::Win(); (ReviveEnabled on)
//     Home.show off and the home overlay opened, Gameplay::Win() after 3 s and "ship02" after
//     1 s. The delays belong to the gameplay screen. It acts once per attempt.
//   A unit died: with no unit left that can act (BabyGroup::ActionBabyCount 0), no mini imposter
//     and Gameplay::WinLevel clear: Gameplay::Lose().
// Stars is never raised from 0 (reported in the level-complete event).
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Tavik {

class Baby;

class StarController : public engine::Component {
 public:
  int SaveAmount() const { return saveAmount_; }
  int Stars() const { return stars_; }
  bool FinishWinStarted() const { return finishWin_; }

  // The handlers (public for tests that drive them without a squad).
  void HandleFinish(Baby* baby);
  void HandleBabyDead(Baby* baby);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void FinishWin();
  int saveAmount_ = 0;
  int stars_ = 0;
  bool finishWin_ = false;
  engine::Subscription finishSub_;
  engine::Subscription deadSub_;
};

}  // namespace Tavik
