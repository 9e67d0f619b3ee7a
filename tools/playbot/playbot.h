#pragma once
// The headless playthrough bot: boots the real game without a window, starts the level the
// profile names, and plays it the way a player would, by dragging the on-screen joystick.
//
// Usage (one playthrough, as the `playbot` executable does):
//   Tavik::Playbot::BotOptions o;
//   o.level = 3;                        // the profile starts at level 3 (0: keep the stored one)
//   Tavik::Playbot::BotResult r = Tavik::Playbot::RunPlaythrough(o);
//   if (r.won) ...; std::cout << Tavik::Playbot::ToJson(r);
//
// Usage (a longer road, e.g. a test that goes on after the win):
//   Tavik::Playbot::GameSession game(sessionOptions);   // boots "GameManager" in its data folder
//   Tavik::Playbot::PlayBot bot(game);
//   BotResult r = bot.PlayLevel(60.0);                   // tap, steer, board: until win or loss
//   bot.WaitForReward(30.0);  bot.ContinueFromReward(15.0);   // through the reward screen's button
//                                                        // (and the unlock scenes and chest room)
//   bot.PlanRoute(20.0);                                 // or only plan, without playing
//
// How a level is played:
//   1. The boot runs like `game --headless --scene GameManager`: fixed step, the SDK stand-ins'
//      work done inline (so the field lands each frame's navigation rebuilds before the next
//      frame), the world seeded. The save file of the data folder is written before the
//      boot with the start level (WriteStartLevel, through the game's save codec).
//   2. When the gameplay screen plays and the squad is set up, the bot presses at a screen point
//      that is over no control (tap to play) and keeps the finger down.
//   3. It reads the level copy (again every 30 frames): the field's lane, the finish trigger (or
//      the vehicle's boarding point), lakes (dear but passable), solid colliders standing more
//      than 0.1 above the ground (walls, ditch banks, the vehicle's body; decks, pads and other
//      navigation elements are ground); every 6 frames it plans on its own grid (RouteGrid, A*) from the
//      leader to the finish — the navigation mesh only covers mown ground, so it cannot be used —
//      and drags the finger from the joystick's base toward the look-ahead point.
//      Props: proximity doors' wings are no obstacle (they open as the squad comes), spike traps
//      are kept clear of, a timed door is a wall unless it stays open 1.3 s more (read every 6
//      frames then). A mowing machine's switch not stepped on yet is walked to first; when the
//      finish cannot be reached, the nearest reachable place around the nearest latch head or
//      vent opening is; with no way at all on a level with gates (doors, glass walls, latches)
//      the bot lets go and waits. A latch whose head is within 6 of the leader and on screen is
//      pulled by a tap (the steering finger lifted for it; tried again 1 s later if it
//      wobbled). While the vents carry the squad the bot lets go.
//      Guards (red men and gunmen) make the ground dear round their mown clearings and route
//      lanes and inside their sight sectors, as they stand at each plan: a guard sees only units
//      it could walk to straight, so the squad stays hidden in the tall grass it keeps to.
//      Before the props' waypoints come the things the squad should touch, nearest along the road
//      first: runes still lying there, shut rescue cages (from their front) and jump pads whose
//      landing is ahead.
//   4. The attempt ends with the finish win (the level raised), a loss (the lose state), or the
//      simulated time limit. A squad that makes no headway for a while is nudged sideways.
// The run is deterministic: simulated time only, the world's seed, no threads of its own.
// Main thread only; one GameSession at a time (the game keeps process-wide singletons).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class World;
class Registry;
class Content;
class InputState;
namespace ui {
class TestDriver;
}
}  // namespace engine

namespace Tavik::Playbot {

class RouteGrid;

struct SessionOptions {
  std::filesystem::path dataDir;     // required: the persistent data folder (made when missing)
  std::filesystem::path contentDir;  // empty: the build's content folder
  std::uint64_t seed = 1;
  double step = 1.0 / 60.0;          // real seconds per frame
  std::string scene = "GameManager";
};

// One boot of the real game. Construct, check ok(), step. The destructor quits the application
// (the profile writes what is pending), tears the world down and resets the game's singletons
// and storage settings, so another session can follow in the same process.
class GameSession {
 public:
  explicit GameSession(const SessionOptions& options);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  engine::World& world() { return *world_; }
  engine::ui::TestDriver& ui() { return *ui_; }
  const SessionOptions& options() const { return options_; }

  // One frame. Returns the main-thread milliseconds it took (steady clock).
  double Step();
  // Steps until `done` holds (checked before each frame) or `maxFrames` frames ran.
  bool StepUntil(const std::function<bool()>& done, long long maxFrames);
  long long frames() const;
  double simulatedSeconds() const;
  // Ends the run as the application would (quit message, pending save written). Idempotent;
  // the destructor calls it.
  void Quit();

 private:
  SessionOptions options_;
  std::string error_;
  std::unique_ptr<engine::Registry> registry_;
  std::unique_ptr<engine::Content> content_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::ui::TestDriver> ui_;
  bool quit_ = false;
};

struct BotResult {
  bool won = false;
  std::string outcome = "error";   // "win", "loss", "timeout" or "error"
  std::string error;               // what went wrong (error, or why a timeout stopped where it did)
  std::string levelName;           // the template the gameplay screen loaded ("Level_001")
  int startLevel = 0;              // Profile.Level when the attempt started
  long long frames = 0;            // frames of the whole run, the boot included
  long long levelFrames = 0;       // frames from the tap to the end of the attempt
  double simulatedSeconds = 0.0;   // real-time clock of the simulation (fixed step)
  double levelSeconds = 0.0;       // simulated seconds from the tap to the end of the attempt
  double realSeconds = 0.0;        // wall time spent
  bool routeFound = false;         // a route to the finish existed at the last plan
  glm::vec3 leaderPosition{0.0f};  // where the squad's leader stood at the end
  glm::vec3 goal{0.0f};            // where the bot was heading
  float distanceLeft = 0.0f;       // straight x-z distance from the leader to the goal
  // The profile after the run (read back from the save file when the session is over).
  int profileLevel = 0;
  int coins = 0;
  int keys = 0;
  bool rewardShown = false;
  std::vector<double> frameMs;     // main-thread milliseconds of each frame of the attempt
  double botMs = 0.0;              // of those, the bot's own reading, planning and steering
};

class PlayBot {
 public:
  explicit PlayBot(GameSession& session);
  ~PlayBot();

  // Waits for the gameplay screen, taps to play and steers until the attempt ends or
  // `maxSeconds` of simulated time (counted from the call) pass. On a win it goes on until the
  // level raise is stored (a few frames).
  BotResult PlayLevel(double maxSeconds);
  // What the bot plans for the level without playing it: waits for the gameplay screen and the
  // squad (at most `maxSeconds`), reads the level and plans once from the leader.
  struct RoutePlan {
    bool ready = false;               // the screen and the squad were there in time
    glm::vec3 from{0.0f};             // the leader
    glm::vec3 goal{0.0f};             // the finish trigger (or the boarding point)
    bool hasGoal = false;
    std::vector<glm::vec2> route;     // x-z waypoints; empty: no way found
    int obstacles = 0;                // solid colliders standing on the ground
    std::string levelName;
  };
  RoutePlan PlanRoute(double maxSeconds);
  // Steps until the reward screen is open and its continue button can be pressed.
  bool WaitForReward(double maxSeconds);
  // Presses the reward screen's continue button through the UI hit test, then steps until a new
  // gameplay screen has loaded its level. False (see lastError) when that does not happen.
  bool ContinueFromReward(double maxSeconds);
  // One press on the screens between two levels, when one waits for it: an unlock scene is
  // declined, the chest room's keys open chests and then its no-thanks is pressed. False when
  // nothing was pressed.
  bool PassMetaScreens();
  const std::string& lastError() const { return error_; }
  // Every 30 frames a line on stderr: leader, aim, joystick base, finger, stick, route.
  void SetTrace(bool on) { trace_ = on; }

 private:
  struct Plan;
  bool Ready() const;
  bool TapToStart(BotResult& result, double deadline);
  void Steer(BotResult& result);
  void Replan(const glm::vec2& from);
  bool NextStop(const glm::vec2& here, glm::vec2& outStop) const;
  void BuildGrid();
  void ReleasePointer();
  // Pulls the nearest latch within reach by a tap (lifting the steering finger); true while the
  // tap owns the pointer this frame.
  bool PullLatch(const glm::vec3& leader);

  GameSession& session_;
  std::unique_ptr<Plan> plan_;
  std::string error_;
  bool trace_ = false;
};

// The save file of `dataDir` starts at `level`: an existing readable record keeps everything
// else; otherwise a new record is made as the game makes one (first-run time, default skin).
bool WriteStartLevel(const std::filesystem::path& dataDir, int level, std::string* outError);

struct StoredProfile {
  bool present = false;
  int level = 0;
  int coins = 0;
  int keys = 0;
};
// The record in the save file of `dataDir` (present false when there is none or it is unreadable).
StoredProfile ReadStoredProfile(const std::filesystem::path& dataDir);

// The 1-based level that plays `levelId` ("Level_004") in the content's level list; 0 when the
// list does not name it.
int LevelForId(const std::filesystem::path& contentDir, const std::string& levelId, std::string* outError);

struct BotOptions {
  int level = 1;                     // start level written to the profile (0: keep the stored one)
  std::string levelId;               // alternative to `level`: the list entry to play
  double maxSeconds = 120.0;         // simulated seconds for the attempt
  std::filesystem::path dataDir;     // empty: a fresh temporary folder, removed afterwards
  std::filesystem::path contentDir;  // empty: the build's content folder
  std::uint64_t seed = 1;
  bool keepFrameTimes = false;
  bool trace = false;                // PlayBot::SetTrace
};

// One whole playthrough: fresh data folder (unless given), start level, boot, play, quit, read
// the stored profile back.
BotResult RunPlaythrough(const BotOptions& options);

// The result as one JSON object; the frame times are summarised (p50, p99 in ms).
std::string ToJson(const BotResult& result);
// A few lines for people.
std::string ToText(const BotResult& result);
// The q-quantile (0..1) of the values (nearest rank); 0 for none.
double Quantile(std::vector<double> values, double q);

}  // namespace Tavik::Playbot
