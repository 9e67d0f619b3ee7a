// The rescue cage: the first blue unit frees every caged unit into the squad, once.
#include <gtest/gtest.h>

#include "level/props/prison.h"
#include "platform/physics/collider.h"
#include "squad/cage/white_babies.h"
#include "squad/units/shoe_controller.h"
#include "tests/squad/runes/rune_test_support.h"

namespace squad_test {
namespace {

using State = Tavik::Baby::BabyState;

int Count(const std::vector<std::string>& v, const std::string& s) { return static_cast<int>(std::count(v.begin(), v.end(), s)); }

// Sets up a packaged cage with four white units at z = 4 and a squad of two, so a full rescue
// makes six. raised counts how often the rescue event fires.
class Cage : public PackagedSquad {
 protected:
  void SetUp() override {
    PackagedSquad::SetUp();
    // An ASSERT that fails in the base SetUp only returns from that function, so this check is
    // needed to stop here as well.
    if (HasFatalFailure()) return;
    engine::ContentStatus status;
    engine::GameObject* o = content->Instantiate("SquadProps/Cage", nullptr, &status);
    ASSERT_TRUE(status.ok()) << status.Summary();
    o->transform().SetPosition({0, 0, 4});
    cage = o->GetComponent<WhiteBabies>();
    ASSERT_NE(cage, nullptr);
    caged = cage->CagedBabies();
    ASSERT_EQ(caged.size(), 4u) << "the cage holds four units";
    MakeSquad(2);
    rescues = WhiteBabies::OnBabyRescure.Subscribe([this] { ++raised; });
  }
  WhiteBabies* cage = nullptr;
  std::vector<Tavik::Baby*> caged;
  int raised = 0;
  engine::Subscription rescues;
};

TEST_F(Cage, TheFirstBlueUnitToTouchItFreesEveryCagedUnitIntoTheSquadOnce) {
  for (Tavik::Baby* b : caged) EXPECT_TRUE(b->IsWhite());
  units[0]->Teleport({0, 0, 3.2f});  // inside the cage's trigger
  // The contact is noticed while frames run; add is true on a closed cage and turns false when it
  // opens.
  Frames(3);
  ASSERT_FALSE(cage->add) << "the contact opened the cage";
  EXPECT_TRUE(cage->prison->Exploded());
  EXPECT_FALSE(cage->helpGo->activeSelf());
  EXPECT_FALSE(cage->GetComponent<engine::Collider>()->enabled());
  EXPECT_EQ(group->Babies().size(), 6u);
  // One copy, so that begin and end below come from the same vector.
  const std::vector<Tavik::Baby*> squadNow = group->Babies();
  for (Tavik::Baby* b : caged) {
    EXPECT_FALSE(b->IsWhite());
    EXPECT_NE(b->State(), State::Idle) << "sent running";
    EXPECT_EQ(std::count(squadNow.begin(), squadNow.end(), b), 1);
  }
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(Count(Events(), "level_" + ProfileLevel() + "_save_mate"), 1);
  EXPECT_EQ(Count(sounds, "glass"), 1);

  units[1]->Teleport({0.3f, 0, 3.3f});  // a second blue unit later
  Frames(3);
  EXPECT_FALSE(cage->Rescue(*units[1]));
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(group->Babies().size(), 6u);
}

TEST_F(Cage, AWhiteUnitFreesNobody) {
  Tavik::Baby* white = MakeBaby({6, 0, 0});
  white->isWhite = true;
  Frames(2);
  // Tried by direct call here and by contact below; neither may clear add.
  EXPECT_FALSE(cage->Rescue(*white));
  white->Teleport({0, 0, 3.2f});
  Frames(3);
  EXPECT_TRUE(cage->add);
  EXPECT_EQ(raised, 0);
  for (Tavik::Baby* b : caged) EXPECT_TRUE(b->IsWhite());
}

TEST_F(Cage, FreedUnitsTakeTheSpeedRuneAndHideWhileTheLeaderDrives) {
  // The rune state is static and has to be set before the rescue, because units take it on as they
  // are freed.
  Tavik::SpeedupRune::Type = Tavik::SpeedupRune::SpeedUpType::Skiing;
  Tavik::SpeedupRune::BonusSpeed = 0.3f;
  units[0]->ActiveDriving(true);
  ASSERT_TRUE(cage->Rescue(*units[1]));
  for (Tavik::Baby* b : caged) {
    EXPECT_NEAR(b->runSpeed, 3.64f, 1e-4f);
    // activeSelf is the shoe's own flag, so it is true although the unit around it is switched
    // off.
    EXPECT_TRUE(b->Shoes()->skiingShoeLeft->activeSelf());
    EXPECT_FALSE(b->gameObject().activeSelf()) << "hidden while the leader drives";
  }
}

TEST_F(Cage, ACageWithNoUnitLeftStillRaisesLogsAndPlays) {
  for (Tavik::Baby* b : caged) b->gameObject().SetActive(false);
  // caged still holds the four units taken in SetUp, while a fresh call leaves out the inactive
  // ones.
  EXPECT_TRUE(cage->CagedBabies().empty()) << "switched-off units are not in the cage";
  ASSERT_TRUE(cage->Rescue(*units[0]));
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(Count(Events(), "level_" + ProfileLevel() + "_save_mate"), 1);
  EXPECT_EQ(Count(sounds, "glass"), 1);
  EXPECT_EQ(group->Babies().size(), 2u);
}

TEST_F(Cage, ARelayEnabledTwiceHearsEachRescueTwice) {
  const std::size_t before = WhiteBabies::OnBabyRescure.handlerCount();
  auto& relay = world->CreateObject("Relay")->AddComponent<RescureEventTrigger>();
  // Adding the component subscribes once, switching it off does not take that handler away, and
  // switching it on adds a second. The counts are compared with before because the fixture has a
  // handler of its own.
  relay.SetEnabled(false);
  relay.SetEnabled(true);
  EXPECT_EQ(WhiteBabies::OnBabyRescure.handlerCount(), before + 2);
  engine::Destroy(relay.gameObject());
  Frames(1);
  EXPECT_EQ(WhiteBabies::OnBabyRescure.handlerCount(), before);
}

}  // namespace
}  // namespace squad_test
