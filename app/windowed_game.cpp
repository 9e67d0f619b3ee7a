#include "app/windowed_game.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>

#include "app/app.h"
#include "app/game_report.h"
#include "framework/profile/profile.h"
#include "level/control/ui_exit.h"
#include "platform/audio/openal_output.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/render/demo/demo_scene.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/window.h"
#include "platform/render/render_system.h"
#include "platform/sdk/ad_presenter.h"
#include "platform/sdk/phone_bridge.h"
#include "platform/sdk/toast_overlay.h"
#include "platform/storage/key_value_store.h"

namespace Tavik {

int RunWindowed(const AppOptions& o) {
  engine::WindowOptions wopt;
  std::string error;
  auto window = engine::Window::Create(wopt, &error);
  if (!window) {
    std::cerr << "game: no window (" << error << "): running headless\n";
    return RunHeadless(o, std::cout, std::cerr);
  }
  std::cout << "game: window " << window->drawableSize().x << "x" << window->drawableSize().y << " on '"
            << window->videoDriver() << "', GL: " << window->glRenderer() << "\n";

  RunSetup setup;
  if (!PrepareRun(o, setup, std::cout, error)) {
    std::cerr << "game: " << error << "\n";
    return 2;
  }
  std::cout << "data folder: " << setup.dataDir.string() << "\n";

  engine::WorldOptions wo;
  wo.clock = std::make_shared<engine::RealClock>();
  wo.seed = setup.seed;
  engine::World world(wo);
  world.time().SetTargetFrameRate(60);
  // The player's frames do not wait for the save file's key derivation and fsyncs.
  Profile::SetWriteInBackground(true);

  engine::InstallOggDecoder();
  if (auto out = engine::OpenAlOutput::Create(&error)) {
    std::cout << "game: audio on '" << out->DeviceName() << "'\n";
    engine::AudioSystem::Of(world).SetOutput(std::move(out));
  } else {
    std::cout << "game: no audio (" << error << ")\n";
  }
  auto renderer = std::make_unique<engine::GlRenderer>();
  engine::GlRenderer* gl = renderer.get();
  engine::RenderSystem::Of(world).SetBackend(std::move(renderer));

  // Live input from the window, or the --script file's events (for pictures of a scripted run;
  // the window's own events are still drained, so closing it works).
  engine::InputState input;
  engine::SdlInputSource live(*window);
  engine::ScriptedInput* script = setup.script.get();
  input.SetSource(script ? static_cast<engine::InputSource*>(script) : &live);
  auto inputHook = world.AddFrameHook(engine::FramePhase::Input, [&] {
    input.BeginFrame({world.time().frameCount() - 1, world.time().realtimeSinceStartupAsDouble()});
  });

  // Ads show a placeholder the player closes, toasts a short text: both above every scene.
  engine::AdNetwork::Get().settings().autoClose = false;
  engine::AdPresenter::Install(world);
  engine::ToastOverlay::Install(world);

  // The exit popup quits through the window; links open in the system browser. Both are
  // unhooked again below, before the window goes away.
  engine::Window* win = window.get();
  UIExit::quitApplication = [win] { win->RequestQuit(); };
  engine::PhoneBridge::Get().SetLinkOpener([](const std::string& url) { return engine::Window::OpenURL(url); });

  engine::Registry& registry = engine::Registry::Global();
  RegisterAllComponents(registry);
  const std::filesystem::path& contentRoot = setup.contentRoot;
  engine::Content content(contentRoot, registry);
  if (content.indexStatus().ok()) {
    content.InstallSceneLoader(world);
    if (!world.LoadSceneAdditive(o.scene)) std::cerr << "game: scene '" << o.scene << "' did not load\n";
  } else {
    std::cerr << "game: content problems:\n" << content.indexStatus().Summary();
  }
  // The presentation demo belongs to the "Demo" scene only: the game's own scenes draw themselves.
  if (o.scene == "Demo") {
    engine::DemoOptions demo;
    demo.contentRoot = contentRoot.string();
    engine::BuildDemoScene(world, demo);
  }

  const auto start = std::chrono::steady_clock::now();
  bool wasForeground = true;
  long long frames = 0;
  for (;;) {
    const auto frameStart = std::chrono::steady_clock::now();
    if (script) {
      std::vector<engine::InputEvent> ignored;
      window->PumpEvents(ignored);
    }
    world.Step();
    window->SwapBuffers();
    ++frames;
    if (window->quitRequested()) break;
    if (o.frames >= 0 && frames >= o.frames) break;
    if (o.seconds >= 0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= o.seconds) break;
    const bool fg = window->foreground();
    if (fg != wasForeground) {
      wasForeground = fg;
      engine::AudioListener::SetPause(!fg);
      world.SendApplicationFocus(fg);
      world.SendApplicationPause(!fg);
    }
    const int fps = fg ? std::max(1, world.time().targetFrameRate() > 0 ? world.time().targetFrameRate() : 60) : 10;
    const auto budget = std::chrono::duration<double>(1.0 / fps);
    const auto spent = std::chrono::steady_clock::now() - frameStart;
    if (spent < budget) std::this_thread::sleep_for(budget - spent);
  }
  if (const char* shot = std::getenv("GAME_SCREENSHOT"); shot && *shot) {
    // The back buffer was swapped: draw one more frame and capture it before the swap.
    world.Step();
    if (gl->CaptureScreenshot(shot, &error)) std::cout << "game: screenshot " << shot << "\n";
    else std::cerr << "game: screenshot failed: " << error << "\n";
  }
  ReportGame(world, std::cout);
  world.SendApplicationQuit();  // the profile's quit waits for its write in flight
  if (Profile* profile = Profile::CachedInstance(); profile && profile->IsDirty())
    std::cerr << "game: the profile could not be saved: " << profile->lastSaveError() << "\n";
  Profile::SetWriteInBackground(false);
  // The settings the player changed (sound, vibration) are kept for the next start.
  if (!engine::KeyValueStore::Shared().Flush()) std::cerr << "game: settings not saved\n";
  UIExit::quitApplication = nullptr;
  engine::PhoneBridge::Get().SetLinkOpener(nullptr);
  std::cout << "game: " << frames << " frames\n";
  return 0;
}

}  // namespace Tavik
