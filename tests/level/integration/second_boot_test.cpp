// The real game booted twice in one process, as the playthrough bot and the tests do: after
// engine::ResetProcessState the second boot opens the same screens, loads the same level, plays
// it the same way to the same win, and leaves the same records and settings as the first.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "enemies/guards/gun_red_man.h"
#include "enemies/guards/red_man.h"
#include "enemies/hazards/hazard_counters.h"
#include "framework/core/game_manager.h"
#include "framework/screens/scene_manager.h"
#include "framework/services/game_event_controller.h"
#include "level/control/home.h"
#include "level/control/star_controller.h"
#include "level/field/level.h"
#include "meta/reward/reward_popup.h"
#include "platform/core/game_object.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/attribution_sdk.h"
#include "platform/sdk/remote_config.h"
#include "platform/sdk/social_sdk.h"
#include "platform/storage/key_value_store.h"
#include "real_game_fixture.h"
#include "squad/combat/dead_body.h"
#include "squad/runes/rune_flags.h"

namespace play_test {
namespace {

// Plays one level twice through PlayOnce and compares what the two games wrote down. Each game
// becomes a journal of plain text lines stamped with the frame number, so a change in timing shows
// up as clearly as a change in state. NewGame has to run between the two: it drops the world and
// the process-wide state and gives the second game its own folder and an empty script. The
// journals are strings of their own, so the first one outlives the game it describes.
constexpr glm::vec2 kStickAt{360.0f, 900.0f};
constexpr glm::vec2 kStickUp{360.0f, 750.0f};

// Rounds to three decimals, so 1.23456 is written as 1.235 and smaller differences between the
// games do not count.
std::string Fixed(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", v);
  return text;
}

// A file that cannot be opened reads as an empty string, so one absent in both games compares
// equal.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SecondBoot : public RealGame {
 protected:
  // One game from the boot to the reward screen, written down line by line.
  std::vector<std::string> PlayOnce() {
    std::vector<std::string> journal;
    // The frame is read when the note is made. Frame() goes through the world, so no note may be
    // made before Boot has created it.
    auto note = [&](const std::string& line) { journal.push_back("frame " + std::to_string(Frame()) + ": " + line); };
    WriteList("Level,Note\nTest/TestPlay,\n");
    // Edits the scratch copy of the gameplay scene, so it must come before Boot loads the content.
    UseSurfaceErosion();
    Boot();
    // A failed ASSERT leaves only the helper it stands in. This check stops the run here, before
    // the first note could use a world that was never created.
    if (HasFatalFailure()) return journal;
    note("booted " + Statics());
    const bool ready = StepUntil(
        [] {
          Tavik::BabyGroup* g = Tavik::BabyGroup::Instance();
          return g != nullptr && g->Initialized() && g->LeaderBaby() != nullptr;
        },
        600);
    note(std::string("squad ready ") + (ready ? "yes" : "no"));
    if (!ready) return journal;
    Tavik::Gameplay* gp = Tavik::Gameplay::Instance();
    note("scenes " + Scenes() + ", level " + gp->Level()->gameObject().name() + ", home overlay " +
         (world->FindObjectsOfType<Tavik::Home>(false).empty() ? "closed" : "open") + ", profile level " +
         std::to_string(Tavik::Profile::Instance()->Level()));
    note(Statics());

    // The first tap starts the level, then the stick is held up the lane until the win.
    const int64_t at = Frame() + 1;
    // All script times count from the next frame: the tap goes down at 0 and up at 1, the drag
    // presses at 10, moves at 12 and lets go at 910.
    script.AtFrame(at, engine::InputEvent::Down(kStickAt));
    script.AtFrame(at + 1, engine::InputEvent::Up(kStickAt));
    Drag(at + 10, kStickAt, kStickUp, 900);
    Tavik::BabyGroup* group = Tavik::BabyGroup::Instance();
    const bool won = StepUntil(
        [&] {
          // StepUntil asks this once before each step, so the leader is noted every 30 frames,
          // half a second of game time, while the win is looked for on every frame.
          if (Frame() % 30 == 0)
            if (Tavik::Baby* l = group->LeaderBaby()) {
              const glm::vec3 p = l->transform().position();
              note("leader at " + Fixed(p.x) + " " + Fixed(p.z) + ", " + std::to_string(group->Babies().size()) +
                   " units, state " + std::to_string(int(l->State())));
            }
          return gp->StateManager().CurrentState() == &gp->winState();
        },
        1500);
    note(std::string("won ") + (won ? "yes" : "no") + ", saved " +
         std::to_string(gp->Level()->StarController()->SaveAmount()));
    note(Statics());
    const bool reward = StepUntil([&] { return !world->FindObjectsOfType<Tavik::RewardPopup>(false).empty(); }, 600);
    note(std::string("reward screen ") + (reward ? "open" : "never opened") + ", scenes " + Scenes());
    // The win can come before the release at frame 910 of the script, so the game runs on until no
    // scripted event is left.
    StepUntil([&] { return script.pendingCount() == 0; }, 1200);  // the stick let go

    note(Statics());
    note("profile level " + std::to_string(Tavik::Profile::Instance()->Level()) + ", coins " +
         std::to_string(Tavik::Profile::Instance()->CoinAmount()));
    // The game ends as the app ends it: the quit message, the settings written.
    world->SendApplicationQuit();
    // Flushed after the quit message, so that whatever is set during quitting is included, and
    // before settings.json is read below.
    engine::KeyValueStore::Shared().Flush();
    // Writes each record as a single line of JSON in the order it was logged, so a changed order
    // counts as a difference too.
    auto sdk = [&](const char* name, engine::sdk::JsonLinesLog& log) {
      for (const nlohmann::json& record : log.records()) note(std::string(name) + " " + record.dump());
    };
    sdk("primary", engine::sdk::PrimaryAnalytics::Shared().log());
    sdk("design", engine::sdk::DesignAnalytics::Shared().log());
    sdk("engine", engine::sdk::EngineAnalytics::Shared().log());
    sdk("attribution", engine::sdk::AttributionSdk::Shared().log());
    sdk("remote", engine::sdk::RemoteConfig::Shared().log());
    sdk("social", engine::sdk::SocialSdk::Shared().log());
    engine::AdNetwork& ads = engine::AdNetwork::Get();
    note("ad loads " + std::to_string(ads.loadRequests(engine::AdFormat::Interstitial)) + " " +
         std::to_string(ads.loadRequests(engine::AdFormat::Rewarded)));
    note("settings " + ReadText(root / "settings.json"));
    for (const char* file : {"analytics_primary.jsonl", "analytics_design.jsonl", "analytics_engine.jsonl",
                             "attribution.jsonl", "remote_config.jsonl", "social.jsonl"})
      note(std::string(file) + " " + ReadText(root / file));
    return journal;
  }

  // Joins the names with commas in the order the world lists its scenes, with no comma before the
  // first.
  std::string Scenes() const {
    std::string out;
    for (engine::Scene* s : world->loadedScenes()) out += (out.empty() ? "" : ",") + s->name();
    return out;
  }

  // The process-wide statics a game reads and changes.
  static std::string Statics() {
    // Neighbouring flags are printed without a space: true, true, false after "boot" gives "boot
    // 110". Only the position tells them apart.
    std::ostringstream o;
    o << "boot " << Tavik::GameManager::Booted() << Tavik::GameManager::AnalyticsReady()
      << Tavik::GameManager::BootedWithoutAnalytics() << " screens " << Tavik::SceneManager::Initialized << " replay "
      << Tavik::GameEventController::Replay << " play " << Fixed(Tavik::Gameplay::StartPlayTime) << " "
      << Tavik::Gameplay::FailCountByLevel << " " << Tavik::Gameplay::DieCount << " " << Tavik::Gameplay::IsBonus
      << Tavik::Gameplay::ReplayClicked << " home " << Tavik::Home::show << " enemies " << Tavik::RedMan::RedmanCount
      << " " << Tavik::GunRedMan::GunRedmanCount << " " << Tavik::Cannon::CannonCount << " " << Tavik::UFOShip::UFOCount
      << " runes " << Tavik::GiantRune::IsActive << Tavik::InvisibleRune::IsActive
      << int(Tavik::SpeedupRune::Type) << " gravity " << Fixed(Tavik::DeadBody::globalGravity) << " grass "
      << Tavik::GrassField::noGrass << Tavik::GrassField::grassDisplayUpdated;
    return o.str();
  }
};

TEST_F(SecondBoot, PlaysTheSameAsTheFirstBootInTheSameProcess) {
  const std::vector<std::string> first = PlayOnce();
  ASSERT_FALSE(HasFatalFailure());
  NewGame();
  // Setting up the second game can fail inside NewGame, which would not end this test by itself.
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<std::string> second = PlayOnce();

  // The first game is a whole one: it was won and reached the reward screen.
  auto has = [&](const std::string& text) {
    // Searches the first journal only; the comparison below carries the result over to the second.
    for (const std::string& line : first)
      if (line.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("level TestPlay, home overlay open"));
  EXPECT_TRUE(has("won yes, saved 3"));
  EXPECT_TRUE(has("reward screen open"));
  // The space matters: notes about the log file say "analytics_primary.jsonl", which does not
  // match, while a logged record starts with "primary ".
  EXPECT_TRUE(has("primary ")) << "no analytics event was recorded";

  // Stops at the shorter journal: with 40 and 42 lines, 40 are compared and the size check at the
  // end reports the rest.
  const std::size_t n = std::min(first.size(), second.size());
  for (std::size_t i = 0; i < n; ++i)
    if (first[i] != second[i]) {
      ADD_FAILURE() << "the boots part at line " << i << "\n first:  " << first[i] << "\n second: " << second[i];
      // Only the first difference is reported, since later lines tend to differ as a result of it.
      break;
    }
  EXPECT_EQ(first.size(), second.size());
}

}  // namespace
}  // namespace play_test
