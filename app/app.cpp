#include "app/app.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <memory>
#include <ostream>
#include <sstream>

#include "app/demo_components.h"
#include "app/game_report.h"
#include "framework/assets/level_list.h"
#include "enemies/enemy_registration.h"
#include "framework/core/dev_build.h"
#include "framework/core/register_core_types.h"
#include "framework/core/tavik_utils.h"
#include "framework/profile/profile.h"
#include "level/level_registration.h"
#include "level/field/grass_registration.h"
#include "level/field/level_validation.h"
#include "level/camera/camera_helpers_registration.h"
#include "level/control/gameplay_hud_registration.h"
#include "meta/reward/reward_popup.h"
#include "meta/settings/ui_settings.h"
#include "meta/shop/shop_manager.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/audio/audio_content.h"
#include "platform/nav/nav_register.h"
#include "platform/physics/physics_content.h"
#include "platform/render/render_content.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_content.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "framework/core/game_manager.h"
#include "platform/sdk/sdk_runtime.h"
#include "platform/storage/key_value_store.h"
#include "platform/storage/storage_paths.h"
#include "meta/chest/ui_open_chest.h"
#include "meta/lose/ui_lose.h"
#include "meta/meta_validation.h"
#include "meta/unlock/unlock_scene.h"
#include "squad/squad_registration.h"
#include "level/props/props_registration.h"
#include "squad/weapons/weapon_list.h"

namespace Tavik {
namespace {

// Each area's registration function goes here as the areas arrive.
using RegisterFn = void (*)(engine::Registry&);
constexpr RegisterFn kRegistrations[] = {
    &engine::RegisterRenderComponents,  // Camera, Light, MeshFilter/Renderer, SpriteRenderer, ParticleSystem, LineRenderer, TextMesh
    &engine::RegisterPhysicsComponents,  // colliders, Rigidbody, joints, PhysicsLayerSettings, LayerCollisionMatrix
    &engine::RegisterUiComponents,       // RectTransform, Canvas, Image, Text, Button, Toggle, Slider, ScrollRect, ...
    &engine::RegisterAudioComponents,    // AudioSource, AudioListener
    &engine::RegisterNavComponents,     // NavMeshSurface, modifiers, links, agents
    &RegisterDemoComponents,
    &RegisterFrameworkCoreTypes,  // screens, shields, popup animations, config records
    &RegisterSkinAndWeaponData,  // SkinData, WeaponData, WeaponList; the profile's catalogue links
    &RegisterShopTypes,          // ShopData, ShopManager; the profile's shop link
    &RegisterStartupComponents,  // GameManager, AssetManager, StringList; the profile's event link
    &RegisterLevelComponents,    // level spine: Gameplay, GameplayScene, Level, Field, Ship, Finish, ...
    &Tavik::RegisterGrassComponents,  // grass skin and noise, grass renderer, cutting shapes, effects
    &Tavik::RegisterPropComponents,   // doors, latches, glass walls, prison, mower, vents, hazards
    &RegisterEnemyComponents,    // RedMan, GunRedMan, Boss, Suicideman, Cannon, UFOShip
    &RegisterSquadComponents,    // squad unit, corpse, skins and models, weapons, squad group, joystick
    &RegisterHomeAndCameraHelpers,  // Home, UIExit, backdrop, shadow publishers, ripple, billboard
    &Tavik::RegisterGameplayHud,    // kill-streak banner, floating texts, tutorial trigger
    &RegisterRewardComponents,   // RewardPopup (the level reward screen)
    &RegisterLoseComponents,     // UILose, UILoseC, UILose4, UILoseFree (the lose popups)
    &RegisterChestComponents,    // UIOpenChest, ChestItemView (the chest room)
    &RegisterUnlockComponents,   // UISkinReward, UIWeaponReward, UIBonusLevel
    &RegisterSettingsComponents, // UISettings and the small widgets (toggles, pager, developer aids)
};

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    char* end = nullptr;
    std::string s(text);
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v)) return false;
    out = static_cast<T>(v);
    return true;
  } else {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
  }
}

}  // namespace

std::string UsageText() {
  return "usage: game [options]\n"
         "  --headless           run without a window (always, in headless builds)\n"
         "  --frames N           run N frames, 0..100000000 (default 120 when --seconds is not given)\n"
         "  --seconds S          run S seconds of real time at the fixed step, 0..1000000\n"
         "  --step DT            real seconds per headless frame, 0.0001..1 (default 0.016667)\n"
         "  --seed N             seed of the shared random generator (default: from the clock; printed)\n"
         "  --script FILE        scripted input: a JSON list of timed pointer and key events\n"
         "  --data-dir DIR       persistent data folder (and its settings.json)\n"
         "  --content DIR        content folder (default: the build's content folder)\n"
         "  --scene NAME         scene to load (default GameManager: the game; Demo: the engine's feature scene)\n"
         "  --dev                developer shortcuts on (a development build has them on already)\n"
         "  --validate-content   load every content file and print every error\n"
         "  --help               this text\n";
}

bool ParseArgs(int argc, const char* const* argv, AppOptions& o, std::string& err) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) {
        err = "option " + std::string(a) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (a == "--headless") o.headless = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--validate-content") o.validateContent = true;
    else if (a == "--dev") o.dev = true;
    else if (a == "--frames") {
      if (!value(v)) return false;
      if (!ParseNumber(v, o.frames) || o.frames < 0 || o.frames > kMaxFrames) {
        err = "--frames: expected an integer 0.." + std::to_string(kMaxFrames) + ", got '" + std::string(v) + "'";
        return false;
      }
    } else if (a == "--seconds") {
      if (!value(v)) return false;
      if (!ParseNumber(v, o.seconds) || o.seconds < 0 || o.seconds > kMaxSeconds) {
        err = "--seconds: expected a number 0.." + std::to_string(static_cast<long long>(kMaxSeconds)) + ", got '" + std::string(v) + "'";
        return false;
      }
    } else if (a == "--step") {
      if (!value(v)) return false;
      if (!ParseNumber(v, o.step) || o.step < kMinStep || o.step > 1) {
        err = "--step: expected a number from 0.0001 to 1, got '" + std::string(v) + "'";
        return false;
      }
    } else if (a == "--seed") {
      if (!value(v)) return false;
      std::uint64_t seed = 0;
      if (!ParseNumber(v, seed)) { err = "--seed: expected a non-negative integer, got '" + std::string(v) + "'"; return false; }
      o.seed = seed;
    } else if (a == "--script") {
      if (!value(v)) return false;
      o.script = v;
    } else if (a == "--data-dir") {
      if (!value(v)) return false;
      if (v.empty()) { err = "--data-dir: empty path"; return false; }
      o.dataDir = v;
    } else if (a == "--content") {
      if (!value(v)) return false;
      o.contentDir = v;
    } else if (a == "--scene") {
      if (!value(v)) return false;
      o.scene = v;
    } else {
      err = "unknown argument '" + std::string(a) + "' (see --help)";
      return false;
    }
  }
  if (o.frames >= 0 && o.seconds >= 0) {
    err = "give --frames or --seconds, not both";
    return false;
  }
  if (o.seconds >= 0 && o.seconds / o.step > static_cast<double>(kMaxFrames)) {
    err = "--seconds: " + std::to_string(o.seconds) + " s at a step of " + std::to_string(o.step) + " s is more than " +
          std::to_string(kMaxFrames) + " frames";
    return false;
  }
  return true;
}

long long FrameCount(const AppOptions& o) {
  if (o.frames >= 0) return o.frames;
  if (o.seconds >= 0) return std::llround(o.seconds / o.step);  // in range: ParseArgs bounds both
  return 120;
}

void RegisterAllComponents(engine::Registry& registry) {
  for (RegisterFn fn : kRegistrations) fn(registry);
}

namespace {

void ApplyStorage(const AppOptions& o) {
  if (o.dataDir.empty()) return;
  engine::StorageConfig c;
  c.dataDir = o.dataDir;
  c.settingsFile = std::filesystem::path(o.dataDir) / "settings.json";
  engine::SetStorageConfig(c);
  engine::KeyValueStore::ResetShared();
}

std::filesystem::path ContentRoot(const AppOptions& o) {
  return o.contentDir.empty() ? engine::Content::DefaultRoot() : std::filesystem::path(o.contentDir);
}

// What the demo scene did, printed at the end of a run.
void ReportDemo(engine::World& world, std::ostream& out) {
  for (DemoSpinner* s : world.FindObjectsOfType<DemoSpinner>(true)) {
    out << "spinner '" << s->gameObject().path() << "': turned " << std::fixed << std::setprecision(1)
        << s->totalDegrees << " degrees at " << s->degreesPerSecond << " deg/s\n";
  }
  for (DemoCounter* c : world.FindObjectsOfType<DemoCounter>(true)) {
    out << "counter '" << c->gameObject().path() << "': started in frame " << c->startFrame << ", "
        << c->updates << " updates, goal " << c->goal << (c->goalReached ? " reached" : " not reached");
    if (auto* o = c->spinner.get()) out << ", watching '" << o->path() << "'";
    out << "\n";
  }
  for (DemoRiser* r : world.FindObjectsOfType<DemoRiser>(true)) {
    out << "riser '" << r->gameObject().path() << "': sequence waited " << r->delay << " s, tween to y="
        << r->gameObject().transform().localPosition().y;
    if (r->finishedAt >= 0) out << " finished at t=" << r->finishedAt << " s\n";
    else out << " not finished\n";
  }
  for (DemoReceiver* r : world.FindObjectsOfType<DemoReceiver>(true))
    out << "receiver '" << r->gameObject().path() << "': " << r->calls << " call(s)\n";
}

}  // namespace

std::uint64_t ClockSeed() {
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  // Mixed (splitmix64's finaliser) so that runs started close together differ in every bit.
  std::uint64_t z = static_cast<std::uint64_t>(ticks) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

bool PrepareRun(const AppOptions& o, RunSetup& setup, std::ostream& out, std::string& err) {
  ApplyStorage(o);
  std::string dirError;
  setup.dataDir = engine::PersistentDataPath(&dirError);
  if (!dirError.empty()) {
    err = dirError;
    return false;
  }
  if (!o.script.empty()) {
    std::string why;
    setup.script = engine::ScriptedInput::FromFile(o.script, &why);
    if (!setup.script) {
      err = "bad --script: " + why;
      return false;
    }
  }
  if (o.dev) DevBuild::SetEnabled(true);
  setup.contentRoot = ContentRoot(o);
  // The icons the screens draw come from this content folder.
  engine::ui::SpriteLibrary::SetRoot((setup.contentRoot / "ui" / "icons").string());
  setup.seed = o.seed ? *o.seed : ClockSeed();
  out << "game: seed " << setup.seed << (o.seed ? "" : " (from the clock; repeat the run with --seed)") << "\n";
  return true;
}

int RunHeadless(const AppOptions& o, std::ostream& out, std::ostream& err) {
  // A simulated run: the SDK stand-ins finish their background work inside each call, so the
  // run does not depend on thread scheduling.
  engine::sdk::Workers::SetInline(true);
  RunSetup setup;
  std::string setupError;
  if (!PrepareRun(o, setup, out, setupError)) {
    err << "game: " << setupError << "\n";
    return 2;
  }
  const std::filesystem::path& dataDir = setup.dataDir;
  engine::ScriptedInput* script = setup.script.get();

  engine::Registry& registry = engine::Registry::Global();
  RegisterAllComponents(registry);
  engine::Content content(setup.contentRoot, registry);
  if (!content.indexStatus().ok()) {
    err << "game: content problems:\n" << content.indexStatus().Summary();
    return 3;
  }

  engine::WorldOptions wo;
  wo.fixedRealDelta = o.step;
  wo.seed = setup.seed;
  engine::World world(wo);
  content.InstallSceneLoader(world);
  engine::InputState input;
  input.SetSource(script);
  auto inputHook = world.AddFrameHook(engine::FramePhase::Input, [&] {
    input.BeginFrame({world.time().frameCount() - 1, world.time().realtimeSinceStartupAsDouble()});
  });

  // Scene loading logs its own errors; capture them so they reach `err` as well.
  engine::Scene* scene = nullptr;
  {
    engine::LogCapture capture(true);
    scene = world.LoadSceneAdditive(o.scene);
    if (!scene) {
      err << "game: cannot load scene '" << o.scene << "'";
      for (const auto& e : capture.entries())
        if (e.level == engine::LogLevel::Error) err << "\n  " << e.message;
      err << "\n";
      return 3;
    }
  }

  const long long frames = FrameCount(o);
  out << "game: headless run of scene '" << scene->name() << "', " << frames << " frames at " << std::fixed
      << std::setprecision(6) << o.step << " s, seed " << setup.seed << "\n";
  out << "data folder: " << dataDir.string() << "\n";
  for (long long i = 0; i < frames; ++i) world.Step();
  // The game's state is read before the quit message (screens may react to it).
  std::ostringstream gameReport;
  ReportGame(world, gameReport);
  world.SendApplicationQuit();
  // A run that ends with changes not on disk says so and fails (the profile retried meanwhile).
  bool unsaved = false;
  if (Profile* profile = Profile::CachedInstance(); profile && profile->IsDirty()) {
    err << "game: the profile could not be saved"
        << (profile->lastSaveError().empty() ? std::string() : ": " + profile->lastSaveError()) << "\n";
    unsaved = true;
  }
  engine::KeyValueStore::Shared().SetInt("HeadlessRuns", TavikUtils::AddSaturated(engine::KeyValueStore::Shared().GetInt("HeadlessRuns", 0), 1));
  if (engine::WriteStatus s = engine::KeyValueStore::Shared().Flush(); !s) {
    err << "game: settings not saved: " << s.error << "\n";
    unsaved = true;
  }

  out << std::setprecision(3) << "frames: " << world.time().frameCount() << ", game time: " << world.time().timeAsDouble()
      << " s, real time: " << world.time().realtimeSinceStartupAsDouble() << " s\n";
  out << "objects: " << world.objectCount() << ", components: " << world.componentCount() << "\n";
  out << "scenes:";
  for (const engine::Scene* scene : world.loadedScenes()) out << " " << scene->name();
  out << "\n";
  if (script) out << "scripted input: " << (script->pendingCount() == 0 ? "all events played" : std::to_string(script->pendingCount()) + " events not reached") << "\n";
  ReportDemo(world, out);
  out << gameReport.str();
  out << "headless runs so far: " << engine::KeyValueStore::Shared().GetInt("HeadlessRuns") << "\n";
  return unsaved ? kExitUnsaved : 0;
}

int ValidateContent(const AppOptions& o, std::ostream& out, std::ostream& err) {
  engine::Registry& registry = engine::Registry::Global();
  RegisterAllComponents(registry);
  engine::Content content(ContentRoot(o), registry);
  engine::ContentStatus status = content.ValidateAll();
  // The packaged level list: no blank lines or blank entries.
  ValidateLevelList(content, "Levels/LevelsList", status);
  // Each level built as in play: a blue unit, a reachable finish; the squad group has units.
  if (content.indexStatus().ok()) {
    ValidateLevels(content, status);
    ValidateSquadGroup(content, "BabyGroup", status);
    // Every screen the game opens after a level is packaged.
    ValidateMetaScreens(content, status);
  }
  for (const auto& d : status.warnings) out << "warning: " << d.ToString() << "\n";
  for (const auto& d : status.errors) err << "error: " << d.ToString() << "\n";
  out << "validate-content: " << content.resourceCount() << " resources in " << content.root().string() << ", "
      << status.errors.size() << " error(s), " << status.warnings.size() << " warning(s)\n";
  return status.ok() ? 0 : 1;
}

}  // namespace Tavik
