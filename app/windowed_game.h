#pragma once
// The windowed game loop (GAME_WINDOWED builds): Tavik::RunWindowed, declared in app/app.h.
//
// Opens the 720 x 1280 portrait window (SDL2 + OpenGL 3.3), the OpenAL output, the live input
// source, loads the content scene named by --scene and adds the presentation demo, then runs
// the frame loop at the target frame rate until the window closes (or --frames / --seconds
// run out). While the window is hidden or unfocused audio pauses and the loop drops to 10 fps
// (OnApplicationPause / OnApplicationFocus are sent on each change).
// Environment: GAME_SCREENSHOT=path.png writes the last frame before exit. With
// SDL_VIDEODRIVER=offscreen it renders with no X server.
namespace Tavik {
struct AppOptions;
int RunWindowed(const AppOptions& options);
}  // namespace Tavik
