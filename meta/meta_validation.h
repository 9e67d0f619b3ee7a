#pragma once
// Checks that the packaged content holds every screen the game opens after a level (the reward
// screen, the unlock scenes, the chest room, the bonus-level offer and the lose popups), each
// carrying its screen component. Called by game --validate-content.
//
//   engine::ContentStatus status;
//   Tavik::ValidateMetaScreens(content, status);   // one error per missing or wrong screen
namespace engine {
class Content;
struct ContentStatus;
}  // namespace engine

namespace Tavik {

void ValidateMetaScreens(engine::Content& content, engine::ContentStatus& status);

}  // namespace Tavik
