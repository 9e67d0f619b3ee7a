#pragma once
// Tavik::ObjectPool<T>: a stack of objects waiting for reuse, and a template to copy from.
//
//   Tavik::ObjectPool<engine::GameObject*> pool(bulletTemplate, 16,
//       [&](engine::GameObject* t) { return content.Instantiate("Fx/Bullet", parent); });
//   engine::GameObject* b = pool.Spawn();   // the last one returned, else a new copy
//   pool.Despawn(b);
//
// Spawn pops the most recently returned object when one waits, else returns copy(template).
// Despawn pushes the object (a missing one, i.e. a value equal to T{}, is ignored). Neither
// activates nor deactivates anything. Without a copy function Spawn on an empty pool returns
// the template itself.
#include <functional>
#include <utility>
#include <vector>

namespace Tavik {

template <class T>
class ObjectPool {
 public:
  using Copy = std::function<T(const T& templateObject)>;
  ObjectPool() = default;
  ObjectPool(T templateObject, int capacity, Copy copy = {}) { Init(std::move(templateObject), capacity, std::move(copy)); }

  void Init(T templateObject, int capacity, Copy copy = {}) {
    template_ = std::move(templateObject);
    copy_ = std::move(copy);
    inactive_.clear();
    inactive_.reserve(capacity > 0 ? static_cast<std::size_t>(capacity) : 0);
  }
  T Spawn() {
    if (!inactive_.empty()) {
      T out = std::move(inactive_.back());
      inactive_.pop_back();
      return out;
    }
    return copy_ ? copy_(template_) : template_;
  }
  void Despawn(T object) {
    if (object == T{}) return;
    inactive_.push_back(std::move(object));
  }
  std::size_t waitingCount() const { return inactive_.size(); }
  const T& templateObject() const { return template_; }

 private:
  T template_{};
  Copy copy_;
  std::vector<T> inactive_;
};

}  // namespace Tavik
