#include "tools/playbot/playbot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <optional>
#include <sstream>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "enemies/guards/guard_base.h"
#include "enemies/vision/arc_view.h"
#include "framework/assets/asset_manager.h"
#include "framework/assets/level_list.h"
#include "framework/config/profile_hooks.h"
#include "framework/core/game_manager.h"
#include "framework/core/singleton.h"
#include "framework/profile/first_time.h"
#include "framework/profile/profile.h"
#include "framework/profile/save_file.h"
#include "framework/profile/save_passphrase.h"
#include "level/control/gameplay.h"
#include "level/control/game_state.h"
#include "level/control/level_hooks.h"
#include "level/control/tap_to_play.h"
#include "level/control/win_collision.h"
#include "level/field/field.h"
#include "level/field/grass_field.h"
#include "level/field/lake.h"
#include "level/field/level.h"
#include "level/field/nav_element.h"
#include "level/field/ship.h"
#include "level/props/door.h"
#include "level/props/gas_bomb.h"
#include "level/props/glass_wall.h"
#include "level/props/grass_machine.h"
#include "level/props/latch.h"
#include "level/props/proximity_door.h"
#include "level/props/spike_trap.h"
#include "level/props/vents.h"
#include "meta/chest/chest_item_view.h"
#include "meta/chest/ui_open_chest.h"
#include "meta/reward/reward_popup.h"
#include "meta/unlock/unlock_scene.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/attribution_sdk.h"
#include "platform/sdk/remote_config.h"
#include "platform/sdk/sdk_runtime.h"
#include "platform/sdk/sdk_settings.h"
#include "platform/sdk/social_sdk.h"
#include "platform/storage/key_value_store.h"
#include "platform/storage/storage_paths.h"
#include "platform/ui/event_system.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/ui.h"
#include "squad/cage/jump_direction.h"
#include "squad/cage/white_babies.h"
#include "squad/group/baby_group.h"
#include "squad/runes/rune.h"
#include "squad/input/joystick.h"
#include "squad/units/baby.h"
#include "tools/playbot/route_planner.h"

namespace Tavik::Playbot {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

glm::vec2 XZ(const glm::vec3& v) { return {v.x, v.z}; }

// The walking grid's cell, the clearance kept from walls (about a unit's radius) and the
// look-ahead along the route.
constexpr float kCell = 0.2f;
constexpr float kClearance = 0.3f;
constexpr float kLookAhead = 1.6f;
constexpr float kStopBehind = 1.5f;  // a pickup this far behind the leader is given up
constexpr float kCageFront = 1.25f;  // a cage is touched from this far before its centre

constexpr float kLakeCost = 6.0f;
// How far the finger moves from the joystick's base, in base radii: short of full deflection,
// so a floating base stays where the finger landed.
constexpr float kStickDeflection = 0.95f;
// Replanning and obstacle refresh, in frames.
constexpr int kReplanFrames = 6;
constexpr int kObstacleFrames = 30;
// With timed doors the obstacles are read every few frames, so an opening is seen at once.
constexpr int kDoorObstacleFrames = 6;
// A latch whose head is this close to the leader (and on screen) is pulled by a tap; one that
// wobbled (something in its way) is tried again after kLatchRetrySeconds.
constexpr float kLatchReach = 6.0f;
constexpr double kLatchRetrySeconds = 1.0;
// A timed door counts as passable only while it stays open at least this long.
constexpr float kDoorOpenMargin = 1.3f;
// No headway: less than kStuckDistance in kStuckSeconds of simulated time.
constexpr float kStuckDistance = 0.25f;
constexpr double kStuckSeconds = 1.5;
constexpr double kNudgeSeconds = 0.6;
// Guards see only what they can walk to straight: the squad stays hidden while the grass it
// mows keeps clear of a guard's mown ground (its clearing, its route lanes) and out of its sight
// sector. Both are dear on the grid, so the route keeps away while a way around exists.
constexpr float kGuardZoneReach = 2.1f;   // round the clearing (1.2): most of the squad's own swath
constexpr float kGuardLaneReach = 1.7f;   // half a route lane (0.5) and the squad's swath
constexpr float kGuardZoneCost = 30.0f;
constexpr float kGuardSightCost = 30.0f;
constexpr float kSightMargin = 0.5f;      // beyond the sector's reach
constexpr float kSightAngleMargin = 12.0f;

Gameplay* LiveGameplay() { return Gameplay::Instance(); }

float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 1e-8f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

// Raises the walking cost near every living guard: its mown ground and its sight sector.
void AddGuardDanger(RouteGrid& grid, engine::World& world) {
  for (GuardBase* g : world.FindObjectsOfType<GuardBase>()) {
    if (g->GuardState() == GuardBase::GState::Dead || !g->gameObject().activeInHierarchy()) continue;
    const glm::vec2 at = XZ(g->transform().position());
    std::vector<std::pair<glm::vec2, glm::vec2>> lanes;
    for (const std::vector<glm::vec3>* route : {&g->PatrolRoute(), &g->AlarmRoute()})
      for (std::size_t i = 0; i + 1 < route->size(); ++i) {
        lanes.emplace_back(XZ((*route)[i]), XZ((*route)[i + 1]));
        if (i + 2 == route->size()) lanes.emplace_back(XZ((*route)[i + 1]), XZ(route->front()));
      }
    const ArcView* view = g->arcView.get();
    const bool looking = view != nullptr && view->gameObject().activeInHierarchy();
    const glm::vec3 f = g->transform().forward();
    const float yaw = std::atan2(f.x, f.z);
    for (int z = 0; z < grid.height(); ++z)
      for (int x = 0; x < grid.width(); ++x) {
        if (grid.Blocked(x, z)) continue;
        const glm::vec2 c = grid.CentreOf(x, z);
        float extra = 0.0f;
        bool mown = glm::length(c - at) < kGuardZoneReach;
        for (const auto& [a, b] : lanes) mown = mown || DistanceToSegment(c, a, b) < kGuardLaneReach;
        if (mown) extra += kGuardZoneCost;
        if (looking && glm::length(c - at) < view->Radius() + kSightMargin) {
          const glm::vec2 d = c - at;
          const float off = std::abs(std::remainder(std::atan2(d.x, d.y) - yaw, 2.0f * static_cast<float>(M_PI)));
          if (glm::degrees(off) < view->Angle() * 0.5f + kSightAngleMargin) extra += kGuardSightCost;
        }
        if (extra > 0.0f) grid.SetCost(x, z, grid.Cost(x, z) + extra);
      }
  }
}

bool InState(Gameplay* gp, GameState& (Gameplay::*state)()) {
  return gp && gp->StateManager().CurrentState() == &(gp->*state)();
}



}  // namespace

// ---- Save file ---------------------------------------------------------------------------------

bool WriteStartLevel(const fs::path& dataDir, int level, std::string* outError) {
  SaveFileStore store(dataDir);
  const std::string pass = SavePassphrase();
  SaveFileLoad loaded = store.Load(pass);
  ProfileUserData data;
  if (loaded.usable()) {
    data = std::move(loaded.data);
  } else {
    if (loaded.unreadable() && !store.KeepAside(SaveFileStore::KeepMode::Move)) {
      if (outError) *outError = "the save file in " + dataDir.string() + " cannot be read nor kept aside";
      return false;
    }
    data = ProfileUserData{};
    data.firstTime = FormatFirstTime(std::chrono::system_clock::now());
    const std::string skin = Profile::DefaultSkin();
    if (!skin.empty() && std::find(data.skins.begin(), data.skins.end(), skin) == data.skins.end())
      data.skins.push_back(skin);
    data.currentSkin = skin;
  }
  data.level = level;
  engine::WriteStatus s = store.Save(data, pass);
  if (!s) {
    if (outError) *outError = "cannot write the save file in " + dataDir.string();
    return false;
  }
  return true;
}

StoredProfile ReadStoredProfile(const fs::path& dataDir) {
  StoredProfile p;
  SaveFileLoad loaded = SaveFileStore(dataDir).Load(SavePassphrase());
  if (!loaded.usable()) return p;
  p.present = true;
  p.level = loaded.data.level;
  p.coins = loaded.data.nCoins;
  p.keys = loaded.data.keyCount;
  return p;
}

int LevelForId(const fs::path& contentDir, const std::string& levelId, std::string* outError) {
  const fs::path root = contentDir.empty() ? engine::Content::DefaultRoot() : contentDir;
  const fs::path file = root / "Levels" / "LevelsList.csv";
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (outError) *outError = "cannot read the level list " + file.string();
    return 0;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    const std::vector<std::string> names = ReadLevelColumn(ParseCsv(text.str(), file.string()), file.string());
    for (std::size_t i = 0; i < names.size(); ++i)
      if (TrimEntry(names[i]) == levelId) return static_cast<int>(i) + 1;
    if (outError) *outError = "the level list does not name '" + levelId + "'";
  } catch (const LevelListError& e) {
    if (outError) *outError = e.what();
  }
  return 0;
}

// ---- GameSession -------------------------------------------------------------------------------

GameSession::GameSession(const SessionOptions& options) : options_(options) {
  // A simulated run: the SDK stand-ins finish their background work inside each call.
  engine::sdk::Workers::SetInline(true);
  if (options_.dataDir.empty()) {
    error_ = "no data folder given";
    return;
  }
  engine::ResetProcessState();
  std::error_code ec;
  fs::create_directories(options_.dataDir, ec);
  engine::StorageConfig c;
  c.dataDir = options_.dataDir;
  c.settingsFile = options_.dataDir / "settings.json";
  engine::SetStorageConfig(c);
  engine::KeyValueStore::ResetShared();

  registry_ = std::make_unique<engine::Registry>();
  RegisterAllComponents(*registry_);
  const fs::path root = options_.contentDir.empty() ? engine::Content::DefaultRoot() : options_.contentDir;
  content_ = std::make_unique<engine::Content>(root, *registry_);
  if (!content_->indexStatus().ok()) {
    error_ = "content problems:\n" + content_->indexStatus().Summary();
    return;
  }
  engine::WorldOptions wo;
  wo.fixedRealDelta = options_.step;
  wo.seed = options_.seed;
  world_ = std::make_unique<engine::World>(wo);
  content_->InstallSceneLoader(*world_);
  ui_ = std::make_unique<engine::ui::TestDriver>(*world_);
  engine::LogCapture capture(true);
  if (!world_->LoadSceneAdditive(options_.scene)) {
    error_ = "cannot load scene '" + options_.scene + "'";
    for (const auto& e : capture.entries())
      if (e.level == engine::LogLevel::Error) error_ += "\n  " + e.message;
  }
}

GameSession::~GameSession() {
  Quit();
  ui_.reset();
  world_.reset();
  content_.reset();
  engine::ResetProcessState();
  engine::SetStorageConfig({});
}

void GameSession::Quit() {
  if (quit_ || !world_) return;
  quit_ = true;
  world_->SendApplicationQuit();
  engine::KeyValueStore::Shared().Flush();
}

double GameSession::Step() {
  const auto t0 = Clock::now();
  world_->Step();
  return MsSince(t0);
}

bool GameSession::StepUntil(const std::function<bool()>& done, long long maxFrames) {
  for (long long i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  return done();
}

long long GameSession::frames() const { return world_ ? world_->time().frameCount() : 0; }
double GameSession::simulatedSeconds() const { return world_ ? world_->time().realtimeSinceStartupAsDouble() : 0.0; }

// ---- PlayBot -----------------------------------------------------------------------------------

struct PlayBot::Plan {
  std::unique_ptr<RouteGrid> grid;  // the level's ground and obstacles
  std::unique_ptr<RouteGrid> live;  // the same with the guards' danger of the last plan
  std::vector<glm::vec2> route;
  glm::vec3 goal{0.0f};
  bool hasGoal = false;
  // Where the squad heads now: the next pickup or pad on the way, else the goal.
  glm::vec2 target{0.0f};
  bool hasTarget = false;
  bool pointerHeld = false;
  bool planned = false;
  int obstacles = 0;
  glm::vec2 pressPoint{360.0f, 860.0f};
  int framesToReplan = 0;
  int framesToObstacles = 0;
  // Headway watch.
  glm::vec2 watchFrom{0.0f};
  double watchSince = 0.0;
  double nudgeUntil = -1.0;
  float nudgeSign = 1.0f;
  // Props.
  glm::vec3 finish{0.0f};    // the finish goal (goal may be a prop on the way)
  bool gated = false;        // the level has doors, glass walls or latches that may open the way
  bool timedDoors = false;
  int tapStage = 0;          // pulling a latch: 1 finger lifted, 2 down on the head, 0 none
  glm::vec2 tapAt{0.0f};
  std::vector<std::pair<const ::Latch*, double>> latchRetry;  // latch, simulated time of next try
};

PlayBot::PlayBot(GameSession& session) : session_(session), plan_(std::make_unique<Plan>()) {}
PlayBot::~PlayBot() = default;

bool PlayBot::Ready() const {
  Gameplay* gp = LiveGameplay();
  BabyGroup* group = BabyGroup::Instance();
  return gp && gp->Level() && gp->Playing() && group && group->Initialized() && group->LeaderBaby() &&
         group->Joystick();
}

void PlayBot::ReleasePointer() {
  if (!plan_->pointerHeld) return;
  session_.ui().PointerUp(session_.ui().input().pointerPosition());
  plan_->pointerHeld = false;
}

bool PlayBot::TapToStart(BotResult& result, double deadline) {
  // Candidate press points from the middle of the lower half outward; the first that is over no
  // control is used (the home overlay's buttons must not take the touch).
  const glm::ivec2 screen = session_.ui().input().screenSize();
  const glm::vec2 s(static_cast<float>(screen.x), static_cast<float>(screen.y));
  const glm::vec2 candidates[] = {{0.5f, 0.67f}, {0.5f, 0.6f}, {0.5f, 0.75f}, {0.3f, 0.67f}, {0.7f, 0.67f},
                                  {0.5f, 0.5f},  {0.3f, 0.5f}, {0.7f, 0.5f},  {0.5f, 0.82f}};
  // Splash and loading shields cover the screen at first: wait for a free point.
  while (session_.simulatedSeconds() <= deadline) {
    bool pressed = false;
    for (const glm::vec2& c : candidates) {
      const glm::vec2 p = c * s;
      if (engine::ui::EventSystem::IsPointerOverControl(session_.world(), p)) continue;
      plan_->pressPoint = p;
      session_.ui().PointerDown(p);
      plan_->pointerHeld = true;
      pressed = true;
      // The tap counts in the frame the touch begins; give the screen a few frames.
      for (int i = 0; i < 5; ++i) {
        result.frameMs.push_back(session_.Step());
        Gameplay* gp = LiveGameplay();
        if (gp && gp->Started()) return true;
      }
      ReleasePointer();
      session_.Step();
      break;
    }
    if (!pressed) session_.Step();
  }
  return false;
}

void PlayBot::BuildGrid() {
  Gameplay* gp = LiveGameplay();
  Level* level = gp ? gp->Level() : nullptr;
  Field* field = level ? level->Field() : nullptr;
  // The ground: the field's lane across, from the start of the grass to the end of the strip.
  glm::vec2 lo(Field::MIN_X, -3.2f), hi(Field::MAX_X, 12.8f);
  engine::Collider* ground = field ? static_cast<engine::Collider*>(field->GroundCollider()) : nullptr;
  if (field) {
    const float s = field->scale > 0.0f ? field->scale : 1.0f;
    const glm::vec3 o = field->transform().position();
    lo = glm::vec2(o.x + Field::MIN_X * s, o.z - 3.2f);
    hi = glm::vec2(o.x + Field::MAX_X * s, o.z - 3.2f + std::max(field->SideLength(), Field::BLOCK_WIDTH));
  }
  if (ground) {
    const engine::Bounds b = ground->bounds();
    if (b.extents.z > 0.0f) {
      lo.y = std::min(lo.y, b.min().z);
      hi.y = std::max(hi.y, b.max().z);
    }
  }
  // Keep a unit's radius from the edges.
  lo += glm::vec2(kClearance * 0.5f);
  hi -= glm::vec2(kClearance * 0.5f);
  auto grid = std::make_unique<RouteGrid>(lo, hi, kCell);

  // The goal: the finish trigger nearest to the boarding point, else the boarding point.
  ::Ship* ship = gp ? gp->Ship() : nullptr;
  plan_->hasGoal = false;
  glm::vec3 inside = ship ? ship->PosInside() : glm::vec3(0.0f, 0.0f, hi.y);
  float best = std::numeric_limits<float>::infinity();
  for (WinCollision* w : session_.world().FindObjectsOfType<WinCollision>()) {
    engine::Collider* c = w->GetComponent<engine::Collider>();
    const glm::vec3 p = c ? c->bounds().center : w->transform().position();
    const float d = glm::length(XZ(p) - XZ(inside));
    if (d < best) best = d, plan_->goal = p, plan_->hasGoal = true;
  }
  if (!plan_->hasGoal && ship) plan_->goal = inside, plan_->hasGoal = true;

  // Solid things standing on the ground: walls, the vehicle's body, crates. Triggers, the squad's
  // own colliders and the ground itself do not count.
  int obstacles = 0;
  for (engine::Collider* c : session_.world().FindObjectsOfType<engine::Collider>()) {
    if (!c->enabled() || c->isTrigger() || c == ground) continue;
    if (c->gameObject().GetComponentInParent<Baby>()) continue;
    // Proximity doors open as the squad comes: their wings are no wall.
    if (c->gameObject().GetComponentInParent<::AutoDoor2>() || c->gameObject().GetComponentInParent<::InteractOpenClose>())
      continue;
    // Guards walk about: their danger is planned afresh each time (AddGuardDanger).
    if (c->gameObject().GetComponentInParent<GuardBase>(true)) continue;
    // Decks, pads and the finish ground are walkable ground of their own.
    if (c->gameObject().GetComponent<NavElement>()) continue;
    const engine::Bounds b = c->bounds();
    if (b.extents == glm::vec3(0.0f)) continue;
    if (b.max().y < 0.1f || b.min().y > 1.5f) continue;
    grid->BlockRect(XZ(b.min()), XZ(b.max()), kClearance);
    ++obstacles;
    if (trace_ && !plan_->grid)
      std::fprintf(stderr, "playbot trace: obstacle '%s' x %.2f..%.2f z %.2f..%.2f top %.2f\n",
                   c->gameObject().path().c_str(), b.min().x, b.max().x, b.min().z, b.max().z, b.max().y);
  }
  // Spike traps hurt whether up or down soon enough: kept clear of.
  for (::SpikeDamage* spike : session_.world().FindObjectsOfType<::SpikeDamage>()) {
    const engine::Collider* c = spike->GetComponent<engine::Collider>();
    if (!c || !spike->gameObject().activeInHierarchy()) continue;
    const engine::Bounds b = c->bounds();
    grid->BlockRect(XZ(b.min()), XZ(b.max()), kClearance);
    ++obstacles;
  }
  // A timed door is a wall unless it stays open long enough to walk through.
  plan_->timedDoors = false;
  for (::Door* door : session_.world().FindObjectsOfType<::Door>()) {
    if (!door->gameObject().activeInHierarchy()) continue;
    plan_->timedDoors = true;
    if (door->IsOpen() && door->PhaseTimeLeft() > kDoorOpenMargin) continue;
    const glm::vec3 p = door->transform().position();
    grid->BlockRect(XZ(p) - glm::vec2(0.9f, 0.25f), XZ(p) + glm::vec2(0.9f, 0.25f), kClearance);
    ++obstacles;
  }
  plan_->gated = plan_->timedDoors || !session_.world().FindObjectsOfType<Tavik::CardDoor>().empty() ||
                 !session_.world().FindObjectsOfType<Tavik::GlassWallBase>().empty() ||
                 !session_.world().FindObjectsOfType<::Latch>().empty();
  // Lakes: passable (the squad swims) but slow.
  if (level) {
    for (Lake* lake : level->Lakes()) {
      if (!lake) continue;
      for (int z = 0; z < grid->height(); ++z)
        for (int x = 0; x < grid->width(); ++x) {
          const glm::vec2 c = grid->CentreOf(x, z);
          if (lake->Contains(glm::vec3(c.x, 0.0f, c.y))) grid->SetCost(x, z, kLakeCost);
        }
    }
  }
  if (trace_ && !plan_->grid)
    std::fprintf(stderr, "playbot trace: ground x %.2f..%.2f z %.2f..%.2f, %d x %d cells, goal (%.2f, %.2f)%s\n", lo.x,
                 hi.x, lo.y, hi.y, grid->width(), grid->height(), plan_->goal.x, plan_->goal.z,
                 plan_->hasGoal ? "" : " (no finish found)");
  plan_->grid = std::move(grid);
  plan_->obstacles = obstacles;
  plan_->finish = plan_->goal;
}

bool PlayBot::NextStop(const glm::vec2& here, glm::vec2& outStop) const {
  // The nearest thing ahead (or just behind) along the road that the squad should touch: a rune
  // still lying there, a cage still shut (its front, outside the bars), a jump pad whose landing
  // is still ahead. Things well behind are given up.
  bool found = false;
  float best = std::numeric_limits<float>::infinity();
  auto consider = [&](glm::vec2 p) {
    if (p.y < here.y - kStopBehind || p.y >= best) return;
    best = p.y;
    outStop = p;
    found = true;
  };
  engine::World& w = session_.world();
  for (Rune* r : w.FindObjectsOfType<Rune>())
    if (!r->Collected() && r->gameObject().activeInHierarchy()) consider(XZ(r->transform().position()));
  for (WhiteBabies* cage : w.FindObjectsOfType<WhiteBabies>())
    if (cage->add) consider(XZ(cage->transform().position()) - glm::vec2(0.0f, kCageFront));
  if (!JumpDirection::IsGroupJumping())
    for (JumpDirection* pad : w.FindObjectsOfType<JumpDirection>()) {
      engine::GameObject* end = pad->endTransform.get();
      if (end && here.y < end->transform().position().z - 1.0f) consider(XZ(pad->transform().position()));
    }
  return found;
}

void PlayBot::Replan(const glm::vec2& from) {
  if (!plan_->grid || !plan_->hasGoal) {
    plan_->route.clear();
    return;
  }
  const bool first = !plan_->planned;
  plan_->live = std::make_unique<RouteGrid>(*plan_->grid);
  AddGuardDanger(*plan_->live, session_.world());
  // The finish, unless a prop on the way comes first: a mowing machine's switch not stepped on
  // yet; else, when the finish cannot be reached, the nearest latch to pull or vent opening to
  // walk into that can.
  plan_->goal = plan_->finish;
  std::vector<glm::vec3> waypoints;
  if (plan_->hasTarget) waypoints.push_back(glm::vec3(plan_->target.x, 0.0f, plan_->target.y));
  for (Tavik::Switcher* sw : session_.world().FindObjectsOfType<Tavik::Switcher>())
    if (!sw->trigged) waypoints.push_back(sw->transform().position());
  plan_->route.clear();
  for (const glm::vec3& w : waypoints) {
    plan_->route = plan_->live->FindRoute(from, XZ(w));
    if (!plan_->route.empty()) {
      plan_->goal = w;
      break;
    }
  }
  if (plan_->route.empty()) plan_->route = plan_->live->FindRoute(from, XZ(plan_->finish));
  if (plan_->route.empty()) {
    // A latch's head stands by its pin and a wall, a vent opening in a mown ring: the bot heads
    // for the nearest reachable place around it, the nearest such prop first.
    std::vector<glm::vec3> ways;
    for (::Latch* l : session_.world().FindObjectsOfType<::Latch>())
      if (!l->activated && l->head) ways.push_back(l->head->transform().position());
    for (::Vents* v : session_.world().FindObjectsOfType<::Vents>())
      for (const engine::ObjectHandle& opening : {v->pointA, v->pointB})
        if (engine::GameObject* o = opening.get()) ways.push_back(o->transform().position());
    std::sort(ways.begin(), ways.end(), [&](const glm::vec3& a, const glm::vec3& b) {
      return glm::length(XZ(a) - from) < glm::length(XZ(b) - from);
    });
    for (const glm::vec3& w : ways) {
      if (glm::length(XZ(w) - from) < 0.3f) continue;  // standing on it already
      std::vector<glm::vec2> best;
      glm::vec2 bestAt(0.0f);
      for (float r : {0.0f, 0.6f, 1.0f, 1.5f}) {
        for (int k = 0; k < (r > 0.0f ? 8 : 1); ++k) {
          const float a = 6.2831853f * static_cast<float>(k) / 8.0f;
          const glm::vec2 at = XZ(w) + r * glm::vec2(std::cos(a), std::sin(a));
          int cx = 0, cz = 0;
          if (!plan_->live->CellOf(at, cx, cz) || plan_->live->Blocked(cx, cz)) continue;
          std::vector<glm::vec2> route = plan_->live->FindRoute(from, at);
          if (!route.empty() && (best.empty() || route.size() < best.size())) best = std::move(route), bestAt = at;
        }
        if (!best.empty()) break;
      }
      if (!best.empty()) {
        plan_->route = std::move(best);
        plan_->goal = glm::vec3(bestAt.x, w.y, bestAt.y);
        break;
      }
    }
  }
  plan_->planned = true;
  if (trace_ && session_.frames() % 30 == 0)
    std::fprintf(stderr, "playbot trace: frame %lld plan to (%.2f, %.2f): %zu points\n", session_.frames(),
                 plan_->goal.x, plan_->goal.z, plan_->route.size());
  if (trace_ && first) {
    std::string legs;
    char buf[48];
    for (const glm::vec2& p : plan_->route) {
      std::snprintf(buf, sizeof buf, " (%.2f, %.2f)", p.x, p.y);
      legs += buf;
    }
    std::fprintf(stderr, "playbot trace: first route from (%.2f, %.2f):%s\n", from.x, from.y,
                 legs.empty() ? " none" : legs.c_str());
  }
}

void PlayBot::Steer(BotResult& result) {
  BabyGroup* group = BabyGroup::Instance();
  Baby* leader = group ? group->LeaderBaby() : nullptr;
  ::Joystick* stick = group ? group->Joystick() : nullptr;
  if (!leader || !stick) return;
  const glm::vec3 here3 = leader->transform().position();
  const glm::vec2 here = XZ(here3);
  result.leaderPosition = here3;

  // The vents carry the squad: nothing to steer.
  if (group->Teleporting) {
    ReleasePointer();
    plan_->watchSince = session_.simulatedSeconds();
    return;
  }
  if (PullLatch(here3)) return;
  if (--plan_->framesToObstacles <= 0 || !plan_->grid) {
    BuildGrid();
    plan_->framesToObstacles = plan_->timedDoors ? kDoorObstacleFrames : kObstacleFrames;
    plan_->framesToReplan = 0;
  }
  glm::vec2 stop;
  const bool hasStop = NextStop(here, stop);
  if (hasStop != plan_->hasTarget || (hasStop && glm::length(stop - plan_->target) > 0.05f)) {
    plan_->hasTarget = hasStop;
    plan_->target = stop;
    plan_->framesToReplan = 0;
  }
  if (--plan_->framesToReplan <= 0) {
    Replan(here);
    plan_->framesToReplan = kReplanFrames;
  }
  result.goal = plan_->goal;
  result.routeFound = !plan_->route.empty();
  result.distanceLeft = glm::length(XZ(plan_->goal) - here);

  // No way yet through a gate (a closed door, unbroken glass, a pin not pulled): wait for it.
  if (plan_->route.empty() && plan_->gated) {
    if (trace_ && session_.frames() % 30 == 0) {
      std::fprintf(stderr, "playbot trace: frame %lld leader (%.2f, %.2f) waits: no way to (%.2f, %.2f)\n",
                   session_.frames(), here.x, here.y, plan_->goal.x, plan_->goal.z);
      for (::GrassMachine* m : session_.world().FindObjectsOfType<::GrassMachine>(true)) {
        const glm::vec3 p = m->transform().position();
        std::fprintf(stderr, "playbot trace:   mower '%s' at (%.2f, %.2f) %s\n", m->gameObject().name().c_str(), p.x, p.z,
                     m->Actived() ? "running" : "idle");
      }
      for (::GasBomb* b : session_.world().FindObjectsOfType<::GasBomb>(true)) {
        const glm::vec3 p = b->transform().position();
        std::fprintf(stderr, "playbot trace:   gas bomb '%s' at (%.2f, %.2f, %.2f) %s\n", b->gameObject().name().c_str(), p.x,
                     p.y, p.z, b->Exploded() ? "exploded" : "whole");
      }
    }
    ReleasePointer();
    plan_->watchSince = session_.simulatedSeconds();
    return;
  }
  const RouteGrid& walk = plan_->live ? *plan_->live : *plan_->grid;
  glm::vec2 aim = plan_->route.empty() ? XZ(plan_->goal) : walk.LookAhead(plan_->route, here, kLookAhead);
  glm::vec2 dir = aim - here;
  if (glm::length(dir) < 1e-4f) dir = XZ(plan_->goal) - here;
  if (glm::length(dir) < 1e-4f) dir = glm::vec2(0.0f, 1.0f);
  dir = glm::normalize(dir);

  // Headway watch: no progress for a while -> a short sideways nudge, then back to the route.
  const double now = session_.simulatedSeconds();
  if (glm::length(here - plan_->watchFrom) > kStuckDistance) {
    plan_->watchFrom = here;
    plan_->watchSince = now;
  } else if (now - plan_->watchSince > kStuckSeconds && now > plan_->nudgeUntil) {
    plan_->nudgeUntil = now + kNudgeSeconds;
    plan_->nudgeSign = -plan_->nudgeSign;
    plan_->watchSince = now;
    plan_->framesToObstacles = 0;
  }
  if (now < plan_->nudgeUntil) dir = glm::normalize(glm::vec2(dir.y, -dir.x) * plan_->nudgeSign * 0.8f - dir * 0.4f);

  // The finger goes from the base's centre along the stick. Stick (x, y) moves the squad along
  // world (x, z); screen y grows downwards.
  engine::ui::Canvas* canvas = stick->canvas();
  engine::ui::RectTransform* bg = stick->background.get();
  glm::vec2 centre = plan_->pressPoint;
  float radius = 60.0f;
  if (canvas && bg && bg->gameObject().activeInHierarchy()) {
    centre = engine::ui::WorldToScreenPoint(canvas, bg->transform().position());
    radius = bg->rect().width * 0.5f * canvas->scaleFactor();
  }
  const glm::vec2 finger = centre + glm::vec2(dir.x, -dir.y) * radius * kStickDeflection;
  if (trace_ && session_.frames() % 30 == 0) {
    const engine::NavAgent* agent = leader->Agent();
    std::fprintf(stderr,
                 "playbot trace: frame %lld leader (%.2f, %.2f) state %d aim (%.2f, %.2f) base (%.0f, %.0f) r %.0f "
                 "finger (%.0f, %.0f) stick (%.2f, %.2f) running %d route %zu agent %s v (%.2f, %.2f) path %s\n",
                 session_.frames(), here.x, here.y, static_cast<int>(leader->State()), aim.x, aim.y, centre.x, centre.y,
                 radius, finger.x, finger.y, stick->Direction().x, stick->Direction().y, group->IsRunning() ? 1 : 0,
                 plan_->route.size(), !agent ? "none" : agent->isOnNavMesh() ? "on-mesh" : "off-mesh",
                 agent ? agent->velocity().x : 0.0f, agent ? agent->velocity().z : 0.0f,
                 !agent ? "-" : agent->pathPartial() ? "partial" : agent->hasPath() ? "full" : "none");
  }
  if (!plan_->pointerHeld) {
    session_.ui().PointerDown(plan_->pressPoint);
    plan_->pointerHeld = true;
  } else {
    session_.ui().PointerMove(finger);
  }
}

bool PlayBot::PullLatch(const glm::vec3& leader) {
  Plan& p = *plan_;
  // A tap over three frames: the steering finger lifted, down on the head, up in place.
  if (p.tapStage == 1) {
    session_.ui().PointerDown(p.tapAt);
    p.tapStage = 2;
    return true;
  }
  if (p.tapStage == 2) {
    session_.ui().PointerUp(p.tapAt);
    p.tapStage = 0;
    p.framesToObstacles = std::min(p.framesToObstacles, 20);  // see the pin slid out
    return true;
  }
  Gameplay* gp = LiveGameplay();
  engine::Camera* cam = gp ? gp->Camera() : nullptr;
  if (!cam) return false;
  const double now = session_.simulatedSeconds();
  const glm::ivec2 screen = session_.ui().input().screenSize();
  ::Latch* best = nullptr;
  glm::vec2 bestAt(0.0f);
  float bestDistance = kLatchReach;
  for (::Latch* l : session_.world().FindObjectsOfType<::Latch>()) {
    engine::SphereCollider* head = l->head.get();
    if (l->activated || l->visualBlocking || !head || !head->enabled() || !head->gameObject().activeInHierarchy()) continue;
    const auto retry = std::find_if(p.latchRetry.begin(), p.latchRetry.end(), [l](const auto& e) { return e.first == l; });
    if (retry != p.latchRetry.end() && retry->second > now) continue;
    const glm::vec3 h = head->transform().position();
    const float d = glm::length(XZ(h) - XZ(leader));
    if (d > bestDistance) continue;
    const glm::vec3 s = cam->WorldToScreenPoint(h);
    if (s.z <= 0.0f || s.x < 0.0f || s.y < 0.0f || s.x >= screen.x || s.y >= screen.y) continue;
    if (engine::ui::EventSystem::IsPointerOverControl(session_.world(), glm::vec2(s.x, s.y))) continue;
    best = l;
    bestAt = glm::vec2(s.x, s.y);
    bestDistance = d;
  }
  if (!best) return false;
  const auto retry = std::find_if(p.latchRetry.begin(), p.latchRetry.end(), [best](const auto& e) { return e.first == best; });
  if (retry != p.latchRetry.end()) {
    retry->second = now + kLatchRetrySeconds;
  } else {
    p.latchRetry.emplace_back(best, now + kLatchRetrySeconds);
  }
  if (trace_)
    std::fprintf(stderr, "playbot trace: frame %lld pulls latch '%s' at (%.0f, %.0f)\n", session_.frames(),
                 best->gameObject().path().c_str(), bestAt.x, bestAt.y);
  ReleasePointer();
  p.tapAt = bestAt;
  p.tapStage = 1;
  return true;
}

BotResult PlayBot::PlayLevel(double maxSeconds) {
  BotResult r;
  const auto wall0 = Clock::now();
  const double deadline = session_.simulatedSeconds() + maxSeconds;
  auto finish = [&](const char* outcome) {
    r.outcome = outcome;
    r.won = r.outcome == "win";
    r.frames = session_.frames();
    r.simulatedSeconds = session_.simulatedSeconds();
    r.realSeconds = std::chrono::duration<double>(Clock::now() - wall0).count();
    if (Profile* p = Profile::CachedInstance(); p && p->HasRecord()) {
      r.profileLevel = p->Level();
      r.coins = p->CoinAmount();
      r.keys = p->KeyAmount();
    }
    return r;
  };
  if (!session_.ok()) {
    r.error = session_.error();
    return finish("error");
  }
  // 1. The gameplay screen plays and the squad is set up.
  while (!Ready()) {
    if (session_.simulatedSeconds() > deadline) {
      Gameplay* gp = LiveGameplay();
      r.error = !gp ? "the gameplay screen never opened"
                    : !gp->Level() ? "the gameplay screen has no level (" + gp->LevelLoadError() + ")"
                                   : !gp->Playing() ? "the gameplay screen never reached its play state"
                                                    : "the squad was never set up (no leader or no joystick)";
      return finish("timeout");
    }
    session_.Step();
  }
  Gameplay* gp = LiveGameplay();
  if (Profile* p = Profile::CachedInstance(); p && p->HasRecord()) r.startLevel = p->Level();
  if (gp->LevelObject()) r.levelName = gp->LevelObject()->name();
  if (!gp->LevelLoadError().empty()) r.error = gp->LevelLoadError();

  // 2. Tap to play, keeping the finger down.
  if (!TapToStart(r, deadline)) {
    {
    int covered = 0;
    const glm::ivec2 screen = session_.ui().input().screenSize();
    for (float y : {0.5f, 0.6f, 0.67f, 0.75f, 0.82f})
      if (engine::ui::EventSystem::IsPointerOverControl(session_.world(), glm::vec2(screen.x * 0.5f, screen.y * y))) ++covered;
    const bool tap = !session_.world().FindObjectsOfType<TapToPlay>().empty();
    r.error = "the tap to play was not taken at any press point (" + std::to_string(covered) +
              " of 5 points down the middle are over a control; tap-to-play " + (tap ? "active" : "not active") + ")";
  }
    return finish("timeout");
  }
  const long long frame0 = session_.frames();
  const double time0 = session_.simulatedSeconds();
  plan_->watchFrom = BabyGroup::Instance() && BabyGroup::Instance()->LeaderBaby()
                         ? XZ(BabyGroup::Instance()->LeaderBaby()->transform().position())
                         : glm::vec2(0.0f);
  plan_->watchSince = time0;

  // 3. Steer every frame until the attempt ends.
  const char* outcome = "timeout";
  while (true) {
    gp = LiveGameplay();
    if (!gp) {
      r.error = "the gameplay screen went away during the attempt";
      outcome = "error";
      break;
    }
    if (gp->FinishWinStarted() || InState(gp, &Gameplay::winState)) {
      outcome = "win";
      break;
    }
    if (InState(gp, &Gameplay::loseState) || (gp->gameEnded && !gp->WinLevel)) {
      outcome = "loss";
      break;
    }
    if (session_.simulatedSeconds() > deadline) {
      r.error = "time is up before the finish";
      break;
    }
    // A frame's cost is the bot's reading and planning plus the game's step.
    const auto t0 = Clock::now();
    BabyGroup* group = BabyGroup::Instance();
    if (group && group->Finished()) {
      // The squad is boarding: the finger is no longer needed.
      ReleasePointer();
    } else {
      Steer(r);
    }
    r.botMs += MsSince(t0);
    session_.Step();
    r.frameMs.push_back(MsSince(t0));
  }
  r.levelFrames = session_.frames() - frame0;
  r.levelSeconds = session_.simulatedSeconds() - time0;
  ReleasePointer();
  if (BabyGroup* group = BabyGroup::Instance(); group && group->LeaderBaby())
    r.leaderPosition = group->LeaderBaby()->transform().position();
  r.distanceLeft = glm::length(XZ(r.goal) - XZ(r.leaderPosition));
  // A win stores the raised level in the next frames; let the profile write it.
  if (std::string_view(outcome) == "win") {
    for (int i = 0; i < 5; ++i) session_.Step();
  }
  return finish(outcome);
}

PlayBot::RoutePlan PlayBot::PlanRoute(double maxSeconds) {
  RoutePlan out;
  const double deadline = session_.simulatedSeconds() + maxSeconds;
  while (!Ready()) {
    if (!session_.ok() || session_.simulatedSeconds() > deadline) return out;
    session_.Step();
  }
  out.ready = true;
  if (Gameplay* gp = LiveGameplay(); gp && gp->LevelObject()) out.levelName = gp->LevelObject()->name();
  out.from = BabyGroup::Instance()->LeaderBaby()->transform().position();
  BuildGrid();
  Replan(XZ(out.from));
  out.goal = plan_->goal;
  out.hasGoal = plan_->hasGoal;
  out.route = plan_->route;
  out.obstacles = plan_->obstacles;
  return out;
}

namespace {
RewardPopup* OpenReward(engine::World& world) {
  for (RewardPopup* p : world.FindObjectsOfType<RewardPopup>())
    if (p->continueButton.get()) return p;
  return nullptr;
}
// A control's path when it is shown and takes presses, else "".
template <class Ui>
std::string Pressable(Ui& ui, const engine::ComponentHandle<engine::ui::Button>& b) {
  if (b.get() == nullptr) return {};
  const std::string path = b->gameObject().path();
  return ui.IsVisible(path) && ui.IsInteractable(path) ? path : std::string();
}
}  // namespace

bool PlayBot::PassMetaScreens() {
  engine::World& world = session_.world();
  // An unlock scene: declined as soon as its no-thanks shows.
  for (UnlockScene* s : world.FindObjectsOfType<UnlockScene>())
    if (!s->contined)
      if (const std::string path = Pressable(session_.ui(), s->noThanksButton); !path.empty()) return session_.ui().Click(path);
  // The chest room: every key opens a chest, then no-thanks.
  for (UIOpenChest* room : world.FindObjectsOfType<UIOpenChest>()) {
    if (room->leaving()) continue;
    if (room->Key > 0) {
      for (auto& h : room->items)
        if (ChestItemView* chest = h.get(); chest != nullptr && !chest->opened)
          return session_.ui().Click(chest->gameObject().path());
    }
    if (const std::string path = Pressable(session_.ui(), room->noThanksButton); !path.empty())
      return session_.ui().Click(path);
  }
  return false;
}

bool PlayBot::WaitForReward(double maxSeconds) {
  const double deadline = session_.simulatedSeconds() + maxSeconds;
  while (session_.simulatedSeconds() <= deadline) {
    if (RewardPopup* p = OpenReward(session_.world())) {
      const std::string path = p->continueButton.get()->gameObject().path();
      if (session_.ui().IsVisible(path) && session_.ui().IsInteractable(path)) return true;
    }
    PassMetaScreens();
    session_.Step();
  }
  if (RewardPopup* p = OpenReward(session_.world())) {
    const std::string path = p->continueButton.get()->gameObject().path();
    error_ = "the reward screen's continue button '" + path + "' never became pressable (" +
             (session_.ui().IsVisible(path) ? "visible" : "not visible") + ", " +
             (session_.ui().IsInteractable(path) ? "interactable" : "not interactable") + ")";
  } else {
    error_ = "the reward screen never opened";
  }
  return false;
}

bool PlayBot::ContinueFromReward(double maxSeconds) {
  RewardPopup* p = OpenReward(session_.world());
  if (!p) {
    error_ = "no reward screen is open";
    return false;
  }
  // The old level copy must go (a handle reads null then) before a new one counts.
  Gameplay* before = LiveGameplay();
  const engine::ObjectHandle levelBefore =
      before && before->LevelObject() ? engine::MakeHandle(*before->LevelObject()) : engine::ObjectHandle();
  const std::string path = p->continueButton.get()->gameObject().path();
  if (session_.world().FindObjectsOfType<engine::ui::EventSystem>().empty()) {
    error_ = "continue: no EventSystem is live in any loaded scene, so the UI takes no press";
    return false;
  }
  if (!session_.ui().Click(path)) {
    error_ = "continue: " + session_.ui().lastError();
    return false;
  }
  const double deadline = session_.simulatedSeconds() + maxSeconds;
  while (session_.simulatedSeconds() <= deadline) {
    Gameplay* gp = LiveGameplay();
    if (!levelBefore && gp && gp->Level() && gp->LevelObject() && gp->Playing()) return true;
    PassMetaScreens();
    session_.Step();
  }
  Gameplay* gp = LiveGameplay();
  error_ = std::string("after continue no new level was loaded (old level copy ") + (levelBefore ? "still there" : "gone") +
           ", gameplay screen " + (!gp ? "absent" : !gp->LevelObject() ? "without a level" : gp->Playing() ? "playing" : "not playing") +
           (gp && gp->LevelObject() ? ", level " + gp->LevelObject()->name() : std::string()) +
           (OpenReward(session_.world())
                ? std::string(", the reward screen still open") +
                      (OpenReward(session_.world())->leaving() ? " and leaving" : " and not leaving (the press was not taken)")
                : std::string()) +
           ")";
  return false;
}

// ---- One playthrough ---------------------------------------------------------------------------

BotResult RunPlaythrough(const BotOptions& o) {
  BotResult r;
  const auto wall0 = Clock::now();
  fs::path dataDir = o.dataDir;
  bool temporary = false;
  if (dataDir.empty()) {
    std::string tmpl = (fs::temp_directory_path() / "playbot-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
      r.error = "cannot make a temporary data folder";
      return r;
    }
    dataDir = tmpl;
    temporary = true;
  }
  int level = o.level;
  if (!o.levelId.empty()) {
    level = LevelForId(o.contentDir, o.levelId, &r.error);
    if (level <= 0) return r;
  }
  if (level > 0 && !WriteStartLevel(dataDir, level, &r.error)) return r;
  {
    SessionOptions so;
    so.dataDir = dataDir;
    so.contentDir = o.contentDir;
    so.seed = o.seed;
    GameSession session(so);
    PlayBot bot(session);
    bot.SetTrace(o.trace);
    r = bot.PlayLevel(o.maxSeconds);
    if (r.won) {
      r.rewardShown = bot.WaitForReward(30.0);
      if (!r.rewardShown) r.error = bot.lastError();
    }
    r.frames = session.frames();
    r.simulatedSeconds = session.simulatedSeconds();
  }
  const StoredProfile stored = ReadStoredProfile(dataDir);
  if (stored.present) {
    r.profileLevel = stored.level;
    r.coins = stored.coins;
    r.keys = stored.keys;
  }
  if (!o.keepFrameTimes) {
    // Keep the summary only.
    std::vector<double> summary = {Quantile(r.frameMs, 0.5), Quantile(r.frameMs, 0.99)};
    r.frameMs.swap(summary);
  }
  r.realSeconds = std::chrono::duration<double>(Clock::now() - wall0).count();
  if (temporary) {
    std::error_code ec;
    fs::remove_all(dataDir, ec);
  }
  return r;
}

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  q = std::clamp(q, 0.0, 1.0);
  const std::size_t rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(v.size())));
  return v[std::min(v.size() - 1, rank == 0 ? 0 : rank - 1)];
}

std::string ToJson(const BotResult& r) {
  nlohmann::json j;
  j["won"] = r.won;
  j["outcome"] = r.outcome;
  if (!r.error.empty()) j["error"] = r.error;
  j["level"] = r.levelName;
  j["startLevel"] = r.startLevel;
  j["frames"] = r.frames;
  j["levelFrames"] = r.levelFrames;
  j["simulatedSeconds"] = r.simulatedSeconds;
  j["levelSeconds"] = r.levelSeconds;
  j["realSeconds"] = r.realSeconds;
  j["simulatedFps"] = r.realSeconds > 0 ? static_cast<double>(r.frames) / r.realSeconds : 0.0;
  j["routeFound"] = r.routeFound;
  j["leader"] = {r.leaderPosition.x, r.leaderPosition.y, r.leaderPosition.z};
  j["goal"] = {r.goal.x, r.goal.y, r.goal.z};
  j["distanceLeft"] = r.distanceLeft;
  j["rewardShown"] = r.rewardShown;
  j["profile"] = {{"level", r.profileLevel}, {"coins", r.coins}, {"keys", r.keys}};
  j["botMs"] = r.botMs;
  j["frameMsP50"] = r.frameMs.size() == 2 ? r.frameMs[0] : Quantile(r.frameMs, 0.5);
  j["frameMsP99"] = r.frameMs.size() == 2 ? r.frameMs[1] : Quantile(r.frameMs, 0.99);
  return j.dump() + "\n";
}

std::string ToText(const BotResult& r) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(2);
  s << "playbot: " << (r.levelName.empty() ? "?" : r.levelName) << " (profile level " << r.startLevel << "): "
    << r.outcome << "\n";
  if (!r.error.empty()) s << "  why: " << r.error << "\n";
  s << "  frames " << r.frames << " (" << r.levelFrames << " after the tap), simulated " << r.simulatedSeconds
    << " s (" << r.levelSeconds << " s of play), real " << r.realSeconds << " s\n";
  if (!r.won)
    s << "  squad stopped at (" << r.leaderPosition.x << ", " << r.leaderPosition.z << "), " << r.distanceLeft
      << " m short of the finish at (" << r.goal.x << ", " << r.goal.z << "), route "
      << (r.routeFound ? "found" : "not found") << "\n";
  s << "  profile after: level " << r.profileLevel << ", gems " << r.coins << ", keys " << r.keys
    << (r.won ? (r.rewardShown ? ", reward screen shown" : ", reward screen NOT shown") : "") << "\n";
  return s.str();
}

}  // namespace Tavik::Playbot
