#pragma once
// Registers the squad's content types (the squad unit and its parts, skins, weapons, the squad
// group and the joystick) and the animator state behaviour "RunBehaviour". Physics and animator
// components the squad's templates name ("Animator", "CapsuleCollider", "SphereCollider",
// "BoxCollider") are registered here too when nobody has yet.
namespace engine {
class Registry;
}

namespace Tavik {
void RegisterSquadComponents(engine::Registry& registry);
}
