#pragma once
// Registers the in-level HUD companions: the kill-streak banner, the floating texts and the tutorial trigger.
namespace engine {
class Registry;
}

namespace Tavik {
void RegisterGameplayHud(engine::Registry& r);
}
