/*
 * Turns the stick into movement for a squad of units and keeps track of who leads it. Init must
 * fill the list before StartGame, and OnUpdate does nothing until AppearEffect has set
 * initialized_. From then on a frame polls the stick, settles press and release, gives the leader
 * and followers their destinations and finally cuts the field under them. Deaths arrive through a
 * Baby event and may pass the lead on. TriggerWin and GameEnd share finished_, which stops the
 * frame work until Revive clears it.
 */
#include "squad/group/baby_group.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "enemies/guards/red_man.h"
#include "platform/anim/animator.h"
#include "framework/config/config.h"
#include "framework/screens/scene_manager.h"
#include "level/camera/camera_controller.h"
#include "level/control/gameplay.h"
#include "level/effects/fx_controller.h"
#include "level/field/field.h"
#include "level/field/level.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/nav/nav_agent.h"
#include "platform/sequence/sequence.h"
#include "platform/tween/tween_shortcuts.h"
#include "squad/input/joystick.h"
#include "squad/runes/rune_flags.h"
#include "squad/units/baby.h"
#include "squad/units/baby_attack_collider.h"
#include "squad/units/squad_level_link.h"

namespace Tavik {

using State = Baby::BabyState;

BabyGroup::~BabyGroup() {
  // If another group has registered since, its pointer must survive the deletion of this one.
  if (instance_ == this) instance_ = nullptr;
}

void BabyGroup::OnCreate() {
  if (Baby* mini = miniImposterBaby.get()) {
    mini->gameObject().SetActive(false);
    if (BabyAttackCollider* picker = mini->AttackCollider()) picker->SetEnabled(false);
  }
  RewardSpeedUp = false;
  joystick_ = engine::MakeHandle(world().FindObjectOfType<::Joystick>(true));
  instance_ = this;
  // The three callbacks capture this, so OnDestroy has to reset them; a later event would
  // otherwise call into a destroyed group.
  deadSub_ = Baby::OnBlueBabyDead.Subscribe([this](Baby& b) { OnBabyDead(b); });
  finishSub_ = Baby::OnFinish.Subscribe([this](Baby& b) { OnBabyFinish(b); });
  detailSub_ = Gameplay::OnShowUIDetail.Subscribe([this] { AppearEffect(); });
}

void BabyGroup::OnDestroy() {
  deadSub_.Reset();
  finishSub_.Reset();
  detailSub_.Reset();
}

// Builds a fresh list on each call, so a loop over it is not broken when a state change makes
// OnBabyDead erase from babies_. Destroyed units are skipped, so positions here need not match
// indexes in babies_.
std::vector<Baby*> BabyGroup::Babies() const {
  std::vector<Baby*> out;
  out.reserve(babies_.size());
  for (const auto& h : babies_)
    if (Baby* b = h.get()) out.push_back(b);
  return out;
}

bool BabyGroup::Driving() const {
  Baby* leader = leader_.get();
  return leader && leader->Driving();
}

glm::vec3 BabyGroup::Direction() const {
  ::Joystick* j = joystick_.get();
  if (!j) return glm::vec3(0.0f);
  const glm::vec2 d = j->Direction();
  // With the default 0.2, a stick length of 0.15 reads as zero while 0.2 passes unscaled. The
  // smallest non-zero result then has a squared length of about 0.04, well above
  // RunDectectDistance, so this threshold decides whether the squad runs.
  if (glm::length(d) < joystickStay) return glm::vec3(0.0f);
  return glm::vec3(d.x, 0.0f, d.y);
}

int BabyGroup::ActionBabyCount() const {
  int count = 0;
  for (Baby* b : Babies())
    if (b->State() != State::Finish && b->State() != State::Dead) ++count;
  return count;
}

std::vector<Baby*> BabyGroup::BabiesAttacking() const {
  std::vector<Baby*> out;
  for (Baby* b : Babies())
    if (b->Attacking()) out.push_back(b);
  return out;
}

// Null is accepted and clears the leader; a card then stays with the old one, since there is
// nobody to hand it to.
void BabyGroup::SetLeader(Baby* baby) {
  // The card goes with the lead; the old leader's marker is left as it is (a dead one is gone).
  if (Baby* old = leader_.get(); old && baby && old != baby && old->HasCardOpenDoor()) {
    baby->TakeOpenDoorCard(old->ReleaseOpenDoorCard());
  }
  leader_ = engine::MakeHandle(baby);
  if (baby) baby->ActiveLeader(true);
}

void BabyGroup::FollowLeader() {
  if (CameraController* cam = CameraController::Instance())
    if (Baby* leader = leader_.get()) cam->Follow(&leader->transform());
}

void BabyGroup::SetBabies(const std::vector<Baby*>& babies) {
  babies_.clear();
  for (Baby* b : babies) babies_.push_back(engine::MakeHandle(b));
  SetLeader(babies.empty() ? nullptr : babies.front());
}

void BabyGroup::AddBaby(Baby* baby) {
  if (!baby) return;
  // A unit already listed is ignored, which keeps it from being reported as rescued twice.
  for (const auto& h : babies_)
    if (h.get() == baby) return;
  babies_.push_back(engine::MakeHandle(baby));
  if (Gameplay* g = Gameplay::Instance()) g->RescueWhiteMan();
  if (InvisibleRune::IsActive) baby->SetInvisible();
  // Must run before the lead is assigned below: under the giant rune a joining unit is hidden if
  // someone already leads, but one that is about to become leader has to stay visible.
  if (leader_.get() && GiantRune::IsActive) baby->gameObject().SetActive(false);
  if (!leader_) SetLeader(baby);
}

void BabyGroup::ActiveMiniImposter() {
  Baby* mini = miniImposterBaby.get();
  Baby* leader = leader_.get();
  if (!mini || !leader) return;
  // The offset is along world z, whichever way the leader faces.
  mini->transform().SetPosition(leader->transform().position() + glm::vec3(0.0f, 0.0f, -0.2f));
  mini->gameObject().SetActive(true);
  if (engine::NavAgent* agent = mini->Agent()) agent->Warp(mini->transform().position());
  // Added directly and not through AddBaby, so it does not count as a rescue and the rune checks
  // do not apply to it.
  babies_.push_back(engine::MakeHandle(mini));
  // Lets OnBabyDead hand over the lead when this unit is the last one left.
  miniImposterActived = true;
}

void BabyGroup::TakeOpenDoorCard(engine::GameObject* card) {
  Baby* leader = leader_.get();
  if (!leader) {
    engine::Log::Error("Cant Take Card without Leader baby!");
    return;
  }
  if (leader->HasCardOpenDoor()) return;
  leader->TakeOpenDoorCard(card);
  SquadLevelLink::PlaySfx("card", 1.0f);
}

void BabyGroup::Init() {
  Gameplay* gameplay = Gameplay::Instance();
  Level* level = gameplay ? gameplay->Level() : nullptr;
  if (!level) {
    engine::Log::Error("BabyGroup.Init: no level");
    return;
  }
  // An empty level list leaves the leader null, which the check below turns into a loss.
  SetBabies(level->BlueBabies());
  if (Babies().empty()) {
    // Nothing could ever win or lose this attempt: end it now.
    engine::Log::Error("BabyGroup.Init: the level has no blue unit; the attempt ends as lost");
    gameplay->Lose();
    return;
  }
  // Kept because Revive places its new units here, wherever the old leader died.
  if (Baby* leader = leader_.get()) babyStartPosition_ = leader->transform().position();
  for (Baby* b : Babies()) b->gameObject().SetActive(false);
}

void BabyGroup::StartGame() {
  Gameplay* gameplay = Gameplay::Instance();
  Level* level = gameplay ? gameplay->Level() : nullptr;
  Field* field = level ? level->Field() : nullptr;
  CameraController* camera = CameraController::Instance();
  // Runs at once or as the callback of a camera sequence. It looks the singletons up again when it
  // runs, because those read by StartGame may have changed by then. The sequences capture it by
  // copy, since the local is gone once StartGame returns.
  auto followAndOpenHome = [this](bool startRedmen) {
    if (CameraController* cam = CameraController::Instance())
      if (Baby* leader = leader_.get()) cam->Follow(&leader->transform());
    if (startRedmen)
      if (Gameplay* g = Gameplay::Instance())
        if (Level* l = g->Level())
          for (RedMan* r : l->Redmans())
            if (r) r->InitActivity();
    if (SceneManager* sm = SceneManager::Instance()) sm->OpenScene(SceneID::Home, {}, SceneOpenType::Additive);
  };
  // The boss test comes first, so a level that is both boss and bonus shows the boss and does not
  // start the red men from here.
  if (camera && field && field->IsBoss()) {
    engine::StartSequence(*this, camera->CameraEffectShow(field->BossPosition(), [=] { followAndOpenHome(false); }));
  } else if (camera && level && level->Bonus()) {
    engine::StartSequence(*this,
                          camera->CameraEffectShow(level->BonusGroupPosition(), [=] { followAndOpenHome(true); }));
  } else {
    followAndOpenHome(false);
  }
  if (Baby* leader = leader_.get())
    if (engine::NavAgent* agent = leader->Agent()) agent->avoidancePriority = 1;
  // Not delayed by a camera intro: the field is cut around the start positions straight away.
  Crave();
}

void BabyGroup::AppearEffect() {
  initialized_ = true;
  for (Baby* b : Babies()) {
    b->gameObject().SetActive(true);
    if (FxController* fx = FxController::Instance()) fx->ShowAppearSkinVFX(b);
  }
}

bool BabyGroup::LevelStarted() const {
  if (levelStartedHook) return levelStartedHook();
  Gameplay* gameplay = Gameplay::Instance();
  return gameplay != nullptr && gameplay->Started();
}

void BabyGroup::OnStart() {
  if (LevelStarted()) ShowJoystickHint(true);
}

void BabyGroup::ShowJoystickHint(bool show) {
  if (engine::GameObject* hint = dummyJoystick.get()) hint->SetActive(show);
}

void BabyGroup::TriggerWin() {
  if (finished_) return;
  // Raised before finished_ is set, so handlers still read Finished() as false.
  OnTriggerWin.Raise();
  if (::Joystick* j = joystick_.get()) j->Show(false);
  ShowJoystickHint(false);
  if (Gameplay* g = Gameplay::Instance()) g->HideReplay();
  // Set before the units change state, so a call to TriggerWin or GameEnd made during those
  // changes returns at once.
  finished_ = true;
  for (Baby* b : Babies()) {
    // The mini imposter gets no Finish state; OnBabyFinish hides it when a unit finishes.
    if (b->State() == State::Finish || b->State() == State::Dead || b->IsMiniImposter()) continue;
    b->ChangeState(State::Finish, true);
  }
}

void BabyGroup::GameEnd() {
  if (finished_) return;
  finished_ = true;
  if (Baby* leader = leader_.get()) leader->ActiveLeader(false);
  ShowJoystickHint(false);
  if (::Joystick* j = joystick_.get()) {
    // OnUpdate stops polling once finished_ is set, so no later frame would deliver the release;
    // without this the stick would still count as held after a revive.
    j->ReleaseTouch();
    j->Show(false);
  }
}

void BabyGroup::Revive(int numberBabyRespawn) {
  // A revive always brings back at least one unit: a squad of none could neither win nor lose.
  const int wanted = std::max(1, numberBabyRespawn);
  finished_ = false;
  Gameplay* gameplay = Gameplay::Instance();
  Level* level = gameplay ? gameplay->Level() : nullptr;
  engine::Content* content = engine::Content::Current();
  if (!level || !content) {
    engine::Log::Error("BabyGroup.Revive: no level or no content");
    return;
  }
  engine::GameObject* made = content->Instantiate("BabyGroup", &level->gameObject());
  if (!made) {
    engine::Log::Error("BabyGroup.Revive: the \"BabyGroup\" template could not be made");
    return;
  }
  made->transform().SetPosition(babyStartPosition_);
  std::vector<Baby*> revived = made->GetComponentsInChildren<Baby>(true);
  if (revived.empty()) {
    engine::Log::Error("BabyGroup.Revive: the \"BabyGroup\" template holds no unit");
    engine::Destroy(*made);
    return;
  }
  // Units that are gone or dead leave the list; the survivors (if any) stay.
  std::vector<engine::ComponentHandle<Baby>> kept;
  // Survivors keep their order and stay ahead of the revived units, so one of them leads if there
  // is any.
  for (const auto& h : babies_)
    if (Baby* b = h.get(); b && b->State() != State::Dead) kept.push_back(h);
  babies_ = kept;
  auto modelOf = [](Baby* b) -> engine::Transform& {
    if (engine::Animator* anim = b->Animator()) return anim->transform();
    return b->transform();
  };
  // Read before the loop below sets the models to zero; read afterwards, it would be zero and the
  // units would never grow back. The first unit's scale serves for the whole batch.
  const glm::vec3 scale = modelOf(revived.front()).localScale();
  // Asking for 5 from a template of 3 gives 3; asking for 1 leaves the units at index 1 and 2
  // switched off.
  const int count = std::min<int>(wanted, static_cast<int>(revived.size()));
  // Units beyond the count stay out of sight and out of the squad, whatever the template says.
  for (size_t i = static_cast<size_t>(count); i < revived.size(); ++i) revived[i]->gameObject().SetActive(false);
  for (int i = 0; i < count; ++i) {
    Baby* b = revived[static_cast<size_t>(i)];
    b->gameObject().SetActive(true);
    if (engine::NavAgent* agent = b->Agent()) agent->Warp(b->transform().position());
    babies_.push_back(engine::MakeHandle(b));
    modelOf(b).SetLocalScale(glm::vec3(0.0f));
  }
  // The list cannot be empty here: wanted is at least 1 and revived holds a unit, so at least one
  // was just added.
  SetLeader(babies_.front().get());
  std::vector<engine::ComponentHandle<Baby>> grow;
  // Handles and not raw pointers, since a unit may be destroyed during the one-second delay.
  for (Baby* b : revived) grow.push_back(engine::MakeHandle(b));
  engine::tween::DelayedCall(*this, 1.0f, [grow, scale, modelOf] {
    for (const auto& h : grow)
      if (Baby* u = h.get()) engine::tween::Scale(modelOf(u), scale, 0.1f);
  }, true);
  FollowLeader();
  if (::Joystick* j = joystick_.get()) j->Show(true);
}

void BabyGroup::Crave() {
  Gameplay* gameplay = Gameplay::Instance();
  Level* level = gameplay ? gameplay->Level() : nullptr;
  Field* field = level ? level->Field() : nullptr;
  if (!field) return;
  // The bounds start inside out so that the first unit sets both: units at x = -2 and x = 3 end
  // with mn.x = -2 and mx.x = 3. The upper one needs lowest(), as min() is a small positive number
  // and would be wrong for negative positions.
  glm::vec2 mn(std::numeric_limits<float>::max()), mx(std::numeric_limits<float>::lowest());
  bool cut = false;
  for (Baby* b : Babies()) {
    const glm::vec3 p = b->transform().position();
    const glm::vec3 f = b->transform().forward();
    // A unit at x = 2, z = 5 facing +z cuts at (2, 0, 5.1).
    if (field->Carve(glm::vec3(p.x + 0.1f * f.x, 0.0f, p.z + 0.1f * f.z), nullptr)) {
      cut = true;
      SquadLevelLink::CuttingSfx();  // the sound manager plays at most one per 0.3 s
    }
    mn = glm::min(mn, glm::vec2(p.x, p.z));
    mx = glm::max(mx, glm::vec2(p.x, p.z));
  }
  // One update after the loop covers every cut. With no units, cut stays false and the inside-out
  // bounds are not passed on.
  if (cut) Field::UpdateNavRegion(mn, mx);
}

void BabyGroup::OnBabyDead(Baby& baby) {
  // Empty handles go as well, which is why the code below can use entries without a null check.
  std::erase_if(babies_, [&](const engine::ComponentHandle<Baby>& h) { return !h.get() || h.get() == &baby; });
  if (babies_.empty() || leader_.get() != &baby) return;
  Baby* next = nullptr;
  if (miniImposterActived && babies_.size() == 1) {
    next = babies_.front().get();
    miniImposterActived = false;
    if (activeImposterHook) activeImposterHook(*next);
    SetLeader(next);
    FollowLeader();
    SquadLevelLink::PlaySfx("mini_imposter", 1.0f);
    return;
  }
  size_t index = static_cast<size_t>(engine::Random::Shared().Range(0, static_cast<int>(babies_.size())));
  // One step is enough to get past the single mini imposter, and the remainder wraps it: drawn at
  // index 2 of 3, the lead goes to (2 + 1) % 3 = 0.
  if (babies_[index].get()->IsMiniImposter()) index = (index + 1) % babies_.size();
  next = babies_[index].get();
  // The dying leader's handle still resolves here, as the comparison above showed, so SetLeader
  // can move its card to the successor.
  SetLeader(next);
  FollowLeader();
}

void BabyGroup::OnBabyFinish(Baby&) {
  if (Baby* mini = miniImposterBaby.get()) mini->gameObject().SetActive(false);
}

void BabyGroup::OnUpdate() {
  Baby* leader = leader_.get();
  if (finished_ || !initialized_ || !leader || leader->State() == State::Dead || leader->State() == State::Win ||
      !LevelStarted())
    return;
  ::Joystick* j = joystick_.get();
  if (!j) return;
  // Has to come before the reads of PointerDown, PointerUp and Direction, which reflect the latest
  // poll.
  j->DoFrame();
  // Includes the agent check, so the press and release loops can use b->Agent() directly.
  auto eligible = [](Baby* b) {
    const State s = b->State();
    engine::NavAgent* agent = b->Agent();
    return s != State::Attack && s != State::Finish && s != State::Win && s != State::Jump &&
           b->gameObject().activeInHierarchy() && agent && agent->enabled();
  };
  const glm::vec3 dir = Direction();
  const float lengthSq = glm::dot(dir, dir);
  if (j->PointerDown()) {
    ShowJoystickHint(false);
    if (lengthSq < RunDectectDistance) {
      // Nothing resets this flag, so the event is raised once in the group's lifetime, even across
      // a revive.
      if (!runningStarted_) {
        runningStarted_ = true;
        OnRunnningStart.Raise();
      }
      for (Baby* b : Babies()) {
        if (!eligible(b)) continue;
        b->ChangeState(State::Idle, true);
        if (b != leader) b->Agent()->SetDestination(b->transform().position());
      }
    }
  }
  if (j->PointerUp()) {
    ShowJoystickHint(true);
    isRunning_ = false;
    for (Baby* b : Babies()) {
      if (!eligible(b)) continue;
      // Heading for its own position is how a unit is made to stop.
      b->Agent()->SetDestination(b->transform().position());
      if (InvisibleRune::IsActive || GiantRune::IsActive || Config::RemoveDummy)
        b->ChangeState(State::Idle, true);
      else
        b->ChangeState(State::Dummy, b->AttackAnimDone());
    }
  }
  // Compares squared lengths: 0.001 stands for a stick length of about 0.032. After a release the
  // stick reads zero, so the frame ends here.
  isRunning_ = lengthSq >= RunDectectDistance;
  if (!isRunning_ || Teleporting) return;
  ShowJoystickHint(false);
  // The running test above guarantees a non-zero vector, so this cannot divide by zero.
  const glm::vec3 d = glm::normalize(dir);
  // Attack is left out on purpose of the loops: an attacking follower still gets a destination,
  // while the leader and the switch to Running test for Attack themselves.
  auto busy = [](State s) { return s == State::Finish || s == State::Win || s == State::Jump; };
  // The leader heads along the stick.
  const State ls = leader->State();
  if (!busy(ls) && ls != State::Attack)
    if (engine::NavAgent* agent = leader->Agent(); agent && agent->enabled()) {
      agent->SetDestination(leader->transform().position() + 0.1f * d);
      leader->transform().SetForward(d);
      // Speed follows how far the stick is pushed: at 0.5 with an agent speed of 4 the leader
      // moves at 2.
      agent->SetVelocity(d * agent->speed * glm::length(j->Direction()));
    }
  // Followers behind the leader (relative to the stick) head for it; the others keep their way.
  const glm::vec3 leaderPos = leader->transform().position();
  for (Baby* b : Babies()) {
    if (b == leader || busy(b->State()) || !b->gameObject().activeInHierarchy()) continue;
    const glm::vec3 toLeader = leaderPos - b->transform().position();
    // The sign of the dot product tells behind from ahead. With the stick along +z and the leader
    // at z = 5, a follower at z = 3 gives a positive value and heads for it; one at z = 6 gives a
    // negative value and is skipped.
    if (toLeader.x * dir.x + toLeader.z * dir.z <= 0.0f) continue;
    if (engine::NavAgent* agent = b->Agent(); agent && agent->enabled()) agent->SetDestination(leaderPos);
  }
  for (Baby* b : Babies()) {
    const State s = b->State();
    if (busy(s) || s == State::Attack || !b->gameObject().activeInHierarchy()) continue;
    // Swimming units count as moving already and keep their state.
    if (s != State::Running && s != State::Swim) b->ChangeState(State::Running, true);
  }
  // Comes last so that the cut lies along the direction the leader has just been turned to.
  Crave();
}

}  // namespace Tavik
