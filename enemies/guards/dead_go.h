#pragma once
// IDeadGo: the corpse object of a killed guard, gunman or boss (the root part of its ragdoll),
// on which weapons place their death effect. Find it with GetComponent<IDeadGo>() on the enemy.
namespace engine {
class GameObject;
}

class IDeadGo {
 public:
  virtual ~IDeadGo() = default;
  virtual engine::GameObject* DeadGo() const = 0;
};
