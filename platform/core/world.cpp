// The frame loop, object lifecycle and destruction.
#include "platform/core/world.h"

#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "platform/core/log.h"

namespace engine {

namespace {

// Non-owning. The constructor, MakeCurrent(), Step() and the destructor write it, and a destroyed
// world does not leave itself here.
World* gCurrent = nullptr;

// The demangler allocates its result with malloc, hence std::free as the deleter. When it reports
// a failure the mangled name is returned instead.
std::string Demangle(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && d ? std::string(d.get()) : std::string(mangled);
}

// `what` is null when the thrown object was not a std::exception, and the line then says "unknown
// exception".
void ReportComponentException(const char* hook, Component& c, const char* what) {
  std::string line = "Exception in ";
  line += hook;
  line += " of ";
  line += c.TypeName();
  line += " on '";
  line += c.gameObject().path();
  line += "': ";
  line += what ? what : "unknown exception";
  Log::Error(line);
}

void ReportSystemException(const char* hook, WorldSystem& s, const char* what) {
  std::string line = "Exception in ";
  line += hook;
  line += " of system ";
  line += Demangle(typeid(s).name());
  line += ": ";
  line += what ? what : "unknown exception";
  Log::Error(line);
}

// Stops exceptions at the system boundary: the failure is logged and the caller goes on with the
// next system or frame stage.
template <class F>
void CallSystem(WorldSystem& s, const char* hook, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    ReportSystemException(hook, s, e.what());
  } catch (...) {
    ReportSystemException(hook, s, nullptr);
  }
}

// Destroy callbacks may queue further destruction, which takes another pass. The bound keeps a
// hook that does so endlessly from hanging the frame; what is left stays queued for the next
// processing.
constexpr int kMaxDestroyPasses = 32;

}  // namespace

// One event per frame phase, indexed by the enum's value. AddFrameHook() and RunHooks() index
// without a bounds check, so a new phase needs both a larger array and a name here.
struct World::HookTable {
  std::array<Event<>, 5> phases;
  HookTable() {
    phases[static_cast<int>(FramePhase::Input)].SetName("Input frame hook");
    phases[static_cast<int>(FramePhase::Sequences)].SetName("Sequences frame hook");
    phases[static_cast<int>(FramePhase::TweensAndDelays)].SetName("TweensAndDelays frame hook");
    phases[static_cast<int>(FramePhase::EndOfFrame)].SetName("EndOfFrame frame hook");
    phases[static_cast<int>(FramePhase::FixedStepDone)].SetName("FixedStepDone frame hook");
  }
};

namespace detail {

// The values index World::dispatch_ and select the bits in listed_ and hooksAbsent_. They also
// match the integers RunComponentLoop() accepts, and their number must equal kHookCount.
enum class Hook { FixedUpdate, Update, LateUpdate };

// Drives components through creation, enabling, the per-frame hooks and destruction. State flags
// are changed before the matching callback runs, so a callback that re-enters this code sees the
// new state and does not trigger itself a second time. Callbacks can destroy objects, which is why
// many loops here hold handles or re-read sizes and slots after each call.
struct Lifecycle {
  template <class F>
  static void Call(Component& c, const char* hook, F&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      ReportComponentException(hook, c, e.what());
    } catch (...) {
      ReportComponentException(hook, c, nullptr);
    }
  }

  static void Create(Component& c) {
    c.created_ = true;
    Call(c, "OnCreate", [&] { c.OnCreate(); });
  }

  // Brings OnEnable/OnDisable in line with the component's current state.
  static void Reconcile(Component& c) {
    GameObject& o = *c.gameObject_;
    // All four conditions are needed for a component to count as enabled. Comparing the result
    // with enabledActive_ makes repeated calls harmless: with no change, no hook runs.
    const bool should = c.created_ && c.enabled_ && o.activeInHierarchy_ && !c.destroyPending_;
    if (should == c.enabledActive_) return;
    c.enabledActive_ = should;
    if (should) {
      // startQueued_ prevents a second entry when a component is switched off and on again before
      // its start. The queue holds a handle, so one destroyed in the meantime reads as null.
      if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        o.world_->startQueue_.push_back(MakeHandle(&c));
      }
      // Puts a component that has already started back into the frame lists. For one that has not,
      // this does nothing and RunStarts() lists it later.
      Track(c);
      Call(c, "OnEnable", [&] { c.OnEnable(); });
    } else {
      Call(c, "OnDisable", [&] { c.OnDisable(); });
    }
  }

  // Switches the flags of the whole affected tree before a single hook runs, and lists the objects
  // parents first. A child whose own flag is off ends the descent, so what lies below it stays
  // inactive.
  static void CollectActivation(GameObject& o, bool on, std::vector<ObjectHandle>& out) {
    o.activeInHierarchy_ = on;
    if (on) o.everActive_ = true;
    out.push_back(ObjectHandle(&o, o.handleId_));
    for (Transform* ct : o.transform_.children_) {
      GameObject& child = ct->gameObject();
      if (child.activeSelf_ && child.activeInHierarchy_ != on) CollectActivation(child, on, out);
    }
  }

  static void SetHierarchyActive(GameObject& root, bool on) {
    World& world = *root.world_;
    std::vector<ObjectHandle> objects;
    CollectActivation(root, on, objects);
    if (on) {
      struct Pending {
        ComponentHandle<Component> handle;
        int order;
      };
      // On activation the components of all objects are gathered into one list, so creation order
      // holds across the whole tree and not just within one object.
      std::vector<Pending> list;
      for (const ObjectHandle& h : objects) {
        if (GameObject* o = h.get())
          for (const auto& c : o->components_) list.push_back(Pending{MakeHandle(c.get()), c->createOrder_});
      }
      // Lower orders come first, and the stable sort keeps tree order among equals: orders 0, -10,
      // 0 run as -10, then the two zeros as collected.
      std::stable_sort(list.begin(), list.end(), [](const Pending& a, const Pending& b) { return a.order < b.order; });
      for (const Pending& p : list) {
        Component* c = p.handle.get();
        // A hook that ran earlier in this loop may have destroyed this component or switched its
        // object off again.
        if (c == nullptr || !c->gameObject_->activeInHierarchy_) continue;
        if (!c->created_) Create(*c);
        // OnCreate may have destroyed the component, so the handle is asked again before `c` is
        // used.
        if (p.handle.get() != nullptr) Reconcile(*c);
      }
    } else {
      for (const ObjectHandle& h : objects) {
        GameObject* o = h.get();
        if (o == nullptr) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
          // OnDisable may release the object itself; the handle is checked before its component
          // list is indexed again.
          if (h.get() == nullptr) break;
          Reconcile(*o->components_[i]);
        }
      }
      // Systems hear of the change only after the OnDisable calls of the whole tree. An object
      // that a hook switched back on is skipped.
      for (const ObjectHandle& h : objects) {
        for (std::size_t i = 0; i < world.systems_.size(); ++i) {
          GameObject* o = h.get();
          if (o == nullptr || o->activeInHierarchy_) break;
          WorldSystem& s = *world.systems_[i];
          CallSystem(s, "OnObjectDeactivated", [&] { s.OnObjectDeactivated(*o); });
        }
      }
    }
  }

  // An object is active when its own flag and its parent's effective state both are: own flag on
  // below an inactive parent still gives inactive. Hooks run only if the result differs from the
  // stored state.
  static void Refresh(GameObject& o) {
    const GameObject* parent = o.parent();
    const bool desired = o.activeSelf_ && (parent == nullptr || parent->activeInHierarchy_);
    if (desired != o.activeInHierarchy_) SetHierarchyActive(o, desired);
  }

  // Marks a tree destroyed: handles read as gone from here on.
  static void MarkTree(GameObject& o) {
    // A tree marked before has already released its handles and been counted down, so a second
    // visit would lower liveObjects_ twice. The memory stays until the tree is finalized.
    if (o.destroyPending_) return;
    World& w = *o.world_;
    o.destroyPending_ = true;
    HandleTable::Release(o.handleId_);
    --w.liveObjects_;
    for (auto& c : o.components_) MarkComponent(*c);
    for (Transform* ct : o.transform_.children_) MarkTree(ct->gameObject());
  }

  static void MarkComponent(Component& c) {
    // Destroying an object and destroying one of its components can both arrive here; the flag
    // keeps liveComponents_ from being lowered twice.
    if (c.destroyPending_) return;
    c.destroyPending_ = true;
    HandleTable::Release(c.handleId_);
    --c.gameObject_->world_->liveComponents_;
  }

  // --- Per-frame lists ---
  // A component is in list h while it wants that hook's calls; it is put in (`joined`) when it
  // starts or is enabled again, and taken out lazily: a loop drops what it finds not wanting
  // them, and a released component leaves at once.

  static constexpr int kHookCount = 3;
  // Hooks 0, 1 and 2 give the masks 1, 2 and 4.
  static constexpr std::uint8_t Bit(int h) { return static_cast<std::uint8_t>(1u << h); }

  static bool Wants(const Component& c, int h) {
    return c.enabledActive_ && c.started_ && !c.destroyPending_ && (c.hooksAbsent_ & Bit(h)) == 0;
  }

  // Adds to `joined` instead of `items`, because a callback may enable components while Loop() is
  // walking `items`.
  static void Track(Component& c) {
    if (!c.enabledActive_ || !c.started_ || c.destroyPending_) return;
    World& w = *c.gameObject_->world_;
    for (int h = 0; h < kHookCount; ++h) {
      // The listed_ bit covers both `joined` and `items`, so a component cannot enter the same
      // hook's list twice.
      if ((c.listed_ & Bit(h)) != 0 || (c.hooksAbsent_ & Bit(h)) != 0) continue;
      c.listed_ |= Bit(h);
      w.dispatch_[static_cast<std::size_t>(h)].joined.push_back(&c);
    }
  }

  // Empties the slot without erasing it, so the position of a running loop and the listIndex_ of
  // the other components stay valid. Merge() closes the gap later.
  static void Drop(World::DispatchList& list, std::size_t i, int h) {
    Component& c = *list.items[i];
    list.items[i] = nullptr;
    list.holes = true;
    c.listIndex_[h] = -1;
    c.listed_ &= static_cast<std::uint8_t>(~Bit(h));
  }

  // Must run before a component's memory goes, since the lists hold raw pointers. A listIndex_ of
  // 0 or more means it sits in `items`; otherwise it is still waiting in `joined`.
  static void Unlist(World& w, Component& c) {
    for (int h = 0; h < kHookCount && c.listed_ != 0; ++h) {
      if ((c.listed_ & Bit(h)) == 0) continue;
      World::DispatchList& list = w.dispatch_[static_cast<std::size_t>(h)];
      if (c.listIndex_[h] >= 0) {
        Drop(list, static_cast<std::size_t>(c.listIndex_[h]), h);
      } else {
        auto it = std::find(list.joined.begin(), list.joined.end(), &c);
        if (it != list.joined.end()) list.joined.erase(it);
        c.listed_ &= static_cast<std::uint8_t>(~Bit(h));
      }
    }
  }

  // Folds the joined components into the list in creation order and closes the holes.
  static void Merge(World::DispatchList& list, int h) {
    // With no hole and nobody waiting, the order and the stored indices are still right.
    if (!list.holes && list.joined.empty()) return;
    auto bySequence = [](const Component* a, const Component* b) { return a->sequence_ < b->sequence_; };
    std::sort(list.joined.begin(), list.joined.end(), bySequence);
    std::vector<Component*>& out = list.scratch;
    out.clear();
    out.reserve(list.items.size() + list.joined.size());
    std::size_t a = 0, b = 0;
    // Merges two runs sorted by sequence_ and skips empty slots: items 2, empty, 7 with joined 5
    // become 2, 5, 7. Each component's listIndex_ is rewritten to its new place.
    for (;;) {
      while (a < list.items.size() && list.items[a] == nullptr) ++a;
      Component* next = nullptr;
      if (a < list.items.size() && (b == list.joined.size() || bySequence(list.items[a], list.joined[b])))
        next = list.items[a++];
      else if (b < list.joined.size())
        next = list.joined[b++];
      else
        break;
      next->listIndex_[h] = static_cast<int>(out.size());
      out.push_back(next);
    }
    // The old array becomes the scratch buffer, so its capacity is reused by the next merge.
    std::swap(list.items, out);
    list.joined.clear();
    list.holes = false;
  }

  template <Hook H>
  static void Loop(World& w) {
    constexpr int h = static_cast<int>(H);
    World::DispatchList& list = w.dispatch_[static_cast<std::size_t>(h)];
    Merge(list, h);
    std::size_t i = 0;
    while (i < list.items.size()) {
      Component* c = list.items[i];
      if (c == nullptr) {
        ++i;
        continue;
      }
      // This is where components that were disabled since the last run leave the list; enabling
      // them again puts them back through Track().
      if (!Wants(*c, h)) {
        Drop(list, i++, h);
        continue;
      }
      // Copied before the call because the component may be released during it, while its place in
      // the order is still needed below.
      const std::uint64_t at = c->sequence_;
      if constexpr (H == Hook::FixedUpdate) {
        Call(*c, "OnFixedUpdate", [c] { c->OnFixedUpdate(); });
      } else if constexpr (H == Hook::Update) {
        Call(*c, "OnUpdate", [c] { c->OnUpdate(); });
      } else {
        Call(*c, "OnLateUpdate", [c] { c->OnLateUpdate(); });
      }
      // `c` may be gone: a released component's slot reads nullptr.
      if (list.items[i] == c && (c->hooksAbsent_ & Bit(h)) != 0) Drop(list, i, h);
      ++i;
      if (!list.joined.empty()) {
        // Enabled during the call: those later in creation order run in this loop.
        Merge(list, h);
        // Continues at the first component created after the one just called. With 5 just called
        // in 2, 5, 7 and 3 and 6 joining, the list becomes 2, 3, 5, 6, 7 and the loop goes on at
        // 6; 3 waits for the next run. The search may dereference each slot because Merge() leaves
        // none empty.
        i = static_cast<std::size_t>(
            std::upper_bound(list.items.begin(), list.items.end(), at,
                             [](std::uint64_t s, const Component* x) { return s < x->sequence_; }) -
            list.items.begin());
      }
    }
  }

  // --- Destruction ---

  static void ReleaseComponentSlot(World& w, Component& c) {
    // Removes the raw pointers the world keeps to this component. The slot in order_ is emptied,
    // not erased, so other components' orderIndex_ values stay correct until
    // CompactComponentList(). A second call finds nothing left to remove.
    Unlist(w, c);
    if (c.orderIndex_ >= 0 && static_cast<std::size_t>(c.orderIndex_) < w.order_.size() &&
        w.order_[static_cast<std::size_t>(c.orderIndex_)] == &c) {
      w.order_[static_cast<std::size_t>(c.orderIndex_)] = nullptr;
      w.orderHasHoles_ = true;
    }
    c.orderIndex_ = -1;
  }

  // OnDisable, OnDestroy, system notice, release; the object stays.
  static void FinalizeComponent(World& w, Component& c) {
    // A component that was never enabled gets no OnDisable, and one that was never created gets no
    // OnDestroy; systems are told in both cases.
    if (c.enabledActive_) {
      c.enabledActive_ = false;
      Call(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c.created_) {
      c.created_ = false;
      Call(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    // Comes before the release, so a system can still read the component while it drops its own
    // references.
    for (std::size_t i = 0; i < w.systems_.size(); ++i) {
      WorldSystem& s = *w.systems_[i];
      CallSystem(s, "OnComponentDestroyed", [&] { s.OnComponentDestroyed(c); });
    }
    ReleaseComponentSlot(w, c);
    GameObject& o = *c.gameObject_;
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != o.components_.end()) {
      // Moved out of the list first, so the destructor runs when the object no longer lists the
      // component.
      std::unique_ptr<Component> doomed = std::move(*it);
      o.components_.erase(it);
      doomed.reset();
    }
  }

  // finalized_ makes sure an object is collected once even if entries overlap, as when a child was
  // queued before its parent. Parents come out ahead of their children, an order the later steps
  // rely on.
  static void CollectForFinalize(GameObject& o, std::vector<GameObject*>& out) {
    if (o.finalized_) return;
    o.finalized_ = true;
    out.push_back(&o);
    for (Transform* ct : o.transform_.children_) CollectForFinalize(ct->gameObject(), out);
  }

  // Runs the destroy callbacks of the trees rooted at `entries`, then releases them.
  static void FinalizeObjects(World& w, const std::vector<GameObject*>& entries) {
    // Each step runs over the complete set before the next begins. Memory is released only in the
    // last one, so hooks can still reach other dying objects.
    std::vector<GameObject*> all;
    for (GameObject* e : entries) CollectForFinalize(*e, all);
    if (all.empty()) return;
    // 1. OnDisable, parents first.
    for (GameObject* o : all)
      for (std::size_t i = 0; i < o->components_.size(); ++i) {
        // Looked up by index each time, since a hook may add a component and make the vector
        // reallocate.
        Component& c = *o->components_[i];
        if (c.enabledActive_) {
          c.enabledActive_ = false;
          Call(c, "OnDisable", [&] { c.OnDisable(); });
        }
      }
    // 2. The objects stop being active.
    for (GameObject* o : all) {
      // An object that was switched off earlier has had its notice already and is not reported
      // again.
      if (!o->activeInHierarchy_) continue;
      o->activeInHierarchy_ = false;
      for (std::size_t i = 0; i < w.systems_.size(); ++i) {
        WorldSystem& s = *w.systems_[i];
        CallSystem(s, "OnObjectDeactivated", [&] { s.OnObjectDeactivated(*o); });
      }
    }
    // 3. OnDestroy, parents first.
    for (GameObject* o : all)
      for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component& c = *o->components_[i];
        if (c.created_) {
          c.created_ = false;
          Call(c, "OnDestroy", [&] { c.OnDestroy(); });
        }
      }
    // 4. Systems forget them.
    for (GameObject* o : all) {
      for (std::size_t k = 0; k < o->components_.size(); ++k)
        for (std::size_t i = 0; i < w.systems_.size(); ++i) {
          WorldSystem& s = *w.systems_[i];
          Component& c = *o->components_[k];
          CallSystem(s, "OnComponentDestroyed", [&] { s.OnComponentDestroyed(c); });
        }
      for (std::size_t i = 0; i < w.systems_.size(); ++i) {
        WorldSystem& s = *w.systems_[i];
        CallSystem(s, "OnObjectDestroyed", [&] { s.OnObjectDestroyed(*o); });
      }
    }
    // 5. Unlink. Children that joined a dying object during the callbacks (already marked
    // destroyed and queued) become roots until their own turn.
    for (GameObject* o : all) {
      Transform& t = o->transform_;
      // Walks a copy because the erase below shortens the real child list.
      for (Transform* ct : std::vector<Transform*>(t.children_)) {
        GameObject& child = ct->gameObject();
        if (child.finalized_) continue;
        std::erase(t.children_, ct);
        ct->parent_ = nullptr;
        child.scene_->AddRoot(&child);
        ct->MarkMoved();
      }
    }
    for (GameObject* o : all) {
      // Only links to surviving parents are cut. Between two objects of this batch the link may
      // stay, since both are about to be released.
      Transform* parent = o->transform_.parent_;
      if (parent == nullptr) {
        o->scene_->RemoveRoot(o);
      } else if (!parent->gameObject().finalized_) {
        std::erase(parent->children_, &o->transform_);
        o->transform_.parent_ = nullptr;
      }
    }
    // 6. Release, children first.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
      GameObject* o = *it;
      // The world's lists must let go of the components before the object's destructor deletes
      // them.
      for (auto& c : o->components_) ReleaseComponentSlot(w, *c);
      const std::size_t index = o->ownerIndex_;
      std::unique_ptr<GameObject> doomed = std::move(w.objects_[index]);
      // Removes in constant time by moving the last object into the gap: taking index 1 out of
      // five moves object 4 to index 1 and updates its ownerIndex_. The order of objects_
      // therefore carries no meaning.
      if (index + 1 != w.objects_.size()) {
        w.objects_[index] = std::move(w.objects_.back());
        w.objects_[index]->ownerIndex_ = index;
      }
      w.objects_.pop_back();
      // The destructor runs only now, when objects_ and the moved object's index are consistent
      // again.
      doomed.reset();
    }
  }

  static bool InTree(const GameObject& o, const GameObject& root) {
    return o.transform_.IsChildOf(root.transform_);
  }

  // Handles read as gone at once, while callbacks and release wait for ProcessDestroyQueue(). A
  // second request for the same object does nothing.
  static void DestroyObject(GameObject* object) {
    if (object == nullptr || object->destroyPending_) return;
    MarkTree(*object);
    object->world_->destroyObjects_.push_back(object);
  }

  static void DestroyComponent(Component* component) {
    if (component == nullptr || component->destroyPending_) return;
    MarkComponent(*component);
    component->gameObject_->world_->destroyComponents_.push_back(component);
  }

  static void DestroyObjectLater(GameObject* object, float delaySeconds) {
    if (object == nullptr || object->destroyPending_) return;
    // Written as a negated comparison so that NaN, like zero and negative delays, destroys without
    // waiting.
    if (!(delaySeconds > 0.0f)) {
      DestroyObject(object);
      return;
    }
    World& w = *object->world_;
    // The due time is in scaled time: a delay of 2 requested at 10 falls due at 12, and a time
    // scale of 0 holds it back. The handle lets the entry lapse if the object goes earlier.
    w.timedDestroys_.push_back(World::TimedDestroy{MakeHandle(object), w.time_.time_ + delaySeconds});
  }

  // Tests finalized_ and not destroyPending_, so an object that is already queued can still be
  // brought forward.
  static void DestroyObjectNow(GameObject* object) {
    if (object == nullptr || object->finalized_) return;
    World& w = *object->world_;
    MarkTree(*object);
    // Queue entries for this tree would point to freed memory after the release. They have to be
    // removed while the parent links that InTree() follows still exist.
    std::erase_if(w.destroyObjects_, [&](GameObject* o) { return InTree(*o, *object); });
    std::erase_if(w.destroyComponents_, [&](Component* c) { return InTree(*c->gameObject_, *object); });
    FinalizeObjects(w, {object});
  }

  static void DestroyComponentNow(Component* component) {
    if (component == nullptr) return;
    World& w = *component->gameObject_->world_;
    MarkComponent(*component);
    // Without this, the queue would reach the component again after its memory is gone.
    std::erase(w.destroyComponents_, component);
    FinalizeComponent(w, *component);
  }
};

void RefreshActiveInHierarchy(GameObject& object) { Lifecycle::Refresh(object); }

void MarkDestroyedBecauseOfParent(GameObject& object) { Lifecycle::DestroyObject(&object); }

}  // namespace detail

using detail::Lifecycle;

// ============================================================================================
// GameObject

GameObject::GameObject(World& world, Scene& scene, std::string name)
    : world_(&world), scene_(&scene), name_(std::move(name)), handleId_(detail::HandleTable::Allocate()),
      transform_(*this) {}

GameObject::~GameObject() {
  // Components are deleted last added first, while the object's other members still exist. No
  // OnDestroy runs from here; that belongs to the finalize steps.
  detail::HandleTable::Release(handleId_);
  while (!components_.empty()) components_.pop_back();
}

// Collects names from the object up to its root and writes them in reverse, as in
// "Root/Body/Head".
std::string GameObject::path() const {
  std::vector<const GameObject*> chain;
  for (const GameObject* o = this; o; o = o->parent()) chain.push_back(o);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += (*it)->name_;
  }
  return out;
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("SetLayer: layer " + std::to_string(layer) + " of '" + path() + "' is outside 0..31");
    return;
  }
  layer_ = layer;
}

// The object's own flag is stored even when an inactive parent keeps it from taking effect; it
// then counts once the parent becomes active. On a destroyed object only the flag changes and no
// hook runs.
void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (destroyPending_) return;
  Lifecycle::Refresh(*this);
}

GameObject* GameObject::parent() const {
  return transform_.parent_ ? &transform_.parent_->gameObject() : nullptr;
}

GameObject* GameObject::GetChild(std::size_t index) const {
  Transform* t = transform_.GetChild(index);
  return t ? &t->gameObject() : nullptr;
}

bool GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  return transform_.SetParent(parent ? &parent->transform_ : nullptr, worldPositionStays);
}

GameObject* GameObject::FindChild(std::string_view path) const {
  Transform* t = transform_.Find(path);
  return t ? &t->gameObject() : nullptr;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
  if (!component) throw std::invalid_argument("AddComponent: null component");
  if (component->gameObject_ != nullptr && component->gameObject_ != this)
    throw std::invalid_argument("AddComponent: component belongs to another object");
  // Has to be read before the move below, which leaves `component` empty.
  const int order = component->CreateOrder();
  return Attach(std::move(component), order);
}

Component& GameObject::Attach(std::unique_ptr<Component> component, int createOrder) {
  // Moving the unique_ptr does not move the component, so this reference stays valid once the
  // object owns it.
  Component& c = *component;
  c.gameObject_ = this;
  c.handleId_ = detail::HandleTable::Allocate();
  c.createOrder_ = createOrder;
  components_.push_back(std::move(component));
  world_->RegisterComponent(c);
  // The component is still registered and owned, so the caller gets a usable reference, but it is
  // marked destroyed and goes away together with its object.
  if (destroyPending_) {
    Log::Warning("AddComponent: '" + path() + "' is destroyed; " + c.TypeName() + " will never run");
    Lifecycle::MarkComponent(c);
    return c;
  }
  // On an inactive object OnCreate is put off until SetHierarchyActive() first switches the object
  // on.
  if (activeInHierarchy_) {
    const ComponentHandle<Component> h = MakeHandle(&c);
    Lifecycle::Create(c);
    // OnCreate may have destroyed the new component, and Reconcile() would then read freed memory.
    if (h.get() != nullptr) Lifecycle::Reconcile(c);
  }
  return c;
}

// ============================================================================================
// Component

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Before OnCreate only the flag is kept; activation reads it later through Reconcile().
  if (gameObject_ != nullptr && created_) Lifecycle::Reconcile(*this);
}

// ============================================================================================
// Destruction

void Destroy(GameObject* object) { Lifecycle::DestroyObject(object); }
void Destroy(GameObject& object) { Lifecycle::DestroyObject(&object); }
void Destroy(Component* component) { Lifecycle::DestroyComponent(component); }
void Destroy(Component& component) { Lifecycle::DestroyComponent(&component); }
void Destroy(GameObject* object, float delaySeconds) { Lifecycle::DestroyObjectLater(object, delaySeconds); }
void DestroyImmediate(GameObject* object) { Lifecycle::DestroyObjectNow(object); }
void DestroyImmediate(Component* component) { Lifecycle::DestroyComponentNow(component); }

void DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->parent()) root = root->parent();
  if (root != &object)
    Log::Warning("DontDestroyOnLoad: '" + object.path() + "' is not a root; keeping its root '" + root->name() + "'");
  World& w = object.world();
  // Only roots can change scene, so a call on a child moves the whole tree of its root.
  // LoadScene() leaves that scene alone because loadedScenes() does not list it.
  w.MoveObjectToScene(*root, w.dontDestroyOnLoadScene());
}

// ============================================================================================
// Contact and camera hooks

namespace {
// Calls `fn` for the components that are active and enabled at the moment their turn comes. A hook
// may destroy the object or add components, so the handle and the size are checked again before
// each one.
template <class F>
void SendToEnabled(GameObject& object, const char* hook, F&& fn) {
  if (object.destroyed()) return;
  const ObjectHandle h = MakeHandle(object);
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    if (!h) return;
    Component& c = *object.components()[i];
    if (!c.isActiveAndEnabled()) continue;
    fn(c, hook);
  }
}
}  // namespace

// Passes each hook through Lifecycle::Call(), so an exception is logged under the hook's name and
// the remaining components are still called.
struct detail::ComponentAccess {
  static void TriggerEnter(Component& c, Collider& o) { Lifecycle::Call(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(o); }); }
  static void TriggerStay(Component& c, Collider& o) { Lifecycle::Call(c, "OnTriggerStay", [&] { c.OnTriggerStay(o); }); }
  static void TriggerExit(Component& c, Collider& o) { Lifecycle::Call(c, "OnTriggerExit", [&] { c.OnTriggerExit(o); }); }
  static void CollisionEnter(Component& c, const Collision& o) {
    Lifecycle::Call(c, "OnCollisionEnter", [&] { c.OnCollisionEnter(o); });
  }
  static void CollisionStay(Component& c, const Collision& o) {
    Lifecycle::Call(c, "OnCollisionStay", [&] { c.OnCollisionStay(o); });
  }
  static void CollisionExit(Component& c, const Collision& o) {
    Lifecycle::Call(c, "OnCollisionExit", [&] { c.OnCollisionExit(o); });
  }
  static void CameraRendered(Component& c, Camera& cam) {
    Lifecycle::Call(c, "OnCameraRendered", [&] { c.OnCameraRendered(cam); });
  }
  static void CameraImage(Component& c, RenderTexture* s, RenderTexture* d) {
    Lifecycle::Call(c, "OnCameraImage", [&] { c.OnCameraImage(s, d); });
  }
  static void Quit(Component& c) { Lifecycle::Call(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); }
  static void Pause(Component& c, bool v) { Lifecycle::Call(c, "OnApplicationPause", [&] { c.OnApplicationPause(v); }); }
  static void Focus(Component& c, bool v) { Lifecycle::Call(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(v); }); }
};

using detail::ComponentAccess;

// The empty hook name here and in the functions below is not read: the lambda ignores it, and
// ComponentAccess supplies the name that appears in the log.
void SendTriggerEnter(GameObject& o, Collider& other) {
  SendToEnabled(o, "", [&](Component& c, const char*) { ComponentAccess::TriggerEnter(c, other); });
}
void SendTriggerStay(GameObject& o, Collider& other) {
  SendToEnabled(o, "", [&](Component& c, const char*) { ComponentAccess::TriggerStay(c, other); });
}
void SendTriggerExit(GameObject& o, Collider& other) {
  SendToEnabled(o, "", [&](Component& c, const char*) { ComponentAccess::TriggerExit(c, other); });
}
void SendCollisionEnter(GameObject& o, const Collision& col) {
  SendToEnabled(o, "", [&](Component& c, const char*) { ComponentAccess::CollisionEnter(c, col); });
}
void SendCollisionStay(GameObject& o, const Collision& col) {
  SendToEnabled(o, "", [&](Component& c, const char*) { ComponentAccess::CollisionStay(c, col); });
}
void SendCollisionExit(GameObject& o, const Collision& col) {
  SendToEnabled(o, "", [&](Component& c, const char*) { ComponentAccess::CollisionExit(c, col); });
}
void SendCameraRendered(GameObject& o, Camera& cam) {
  SendToEnabled(o, "", [&](Component& c, const char*) { ComponentAccess::CameraRendered(c, cam); });
}
void SendCameraImage(GameObject& o, RenderTexture* s, RenderTexture* d) {
  SendToEnabled(o, "", [&](Component& c, const char*) { ComponentAccess::CameraImage(c, s, d); });
}

// ============================================================================================
// World

World* World::Current() { return gCurrent; }
void World::MakeCurrent() { gCurrent = this; }

World::World() : World(WorldOptions{}) {}

World::World(WorldOptions options)
    : clock_(std::move(options.clock)), fixedRealDelta_(options.fixedRealDelta), random_(options.seed),
      hooks_(std::make_shared<HookTable>()) {
  // Only a world that makes its own clock moves it in Step(). A FakeClock passed in by the caller
  // stays under the caller's control.
  if (!clock_) {
    clock_ = std::make_shared<FakeClock>();
    autoAdvance_ = true;
  }
  // The negated test also replaces NaN, not just zero and negative values.
  if (!(fixedRealDelta_ > 0.0)) fixedRealDelta_ = 1.0 / 60.0;
  // Null for other kinds of clock, which Step(realDelta) uses to detect that it cannot set the
  // time.
  fakeClock_ = dynamic_cast<FakeClock*>(clock_.get());
  const double now = clock_->Now();
  // The clock may start at an arbitrary reading, so both baselines are set to it and elapsed time
  // counts from construction.
  time_.startReal_ = time_.lastReal_ = now;
  time_.started_ = true;
  // Exists from the start and is kept apart by pointer: activeScene() and loadedScenes() skip it.
  Scene& ddol = CreateScene("DontDestroyOnLoad");
  ddol.dontDestroyOnLoad_ = true;
  dontDestroyOnLoad_ = &ddol;
  previousCurrent_ = gCurrent;
  gCurrent = this;
}

World::~World() {
  World* const before = gCurrent;
  // Destroy hooks that ask for the current world must find this one, even if another was current.
  gCurrent = this;
  tearingDown_ = true;
  // OnDestroy may create new objects, so roots are collected and destroyed again until none are
  // left or the limit is reached.
  for (int round = 0; round < 64 && !objects_.empty(); ++round) {
    for (auto& s : scenes_)
      for (GameObject* root : std::vector<GameObject*>(s->roots_)) Destroy(root);
    ProcessDestroyQueue();
  }
  destroyObjects_.clear();
  destroyComponents_.clear();
  // These lists hold raw pointers to components, which the next line may delete.
  for (DispatchList& list : dispatch_) list = {};
  objects_.clear();  // whatever kept re-creating itself goes without callbacks
  // Systems go in reverse order of adding, so a later one can still use those added before it
  // while it shuts down.
  for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) it->reset();
  systems_.clear();
  hooks_.reset();
  scenes_.clear();
  gCurrent = before == this ? nullptr : before;
}

Subscription World::AddFrameHook(FramePhase phase, std::function<void()> hook) {
  return hooks_->phases[static_cast<std::size_t>(phase)].Subscribe(std::move(hook));
}

void World::AddSystemImpl(std::unique_ptr<WorldSystem> system) {
  WorldSystem& s = *system;
  // The system knows its world and is in the list before OnAdded runs. The frame loops re-read the
  // list's size, so a system added during one of them is called in that same pass.
  s.world_ = this;
  systems_.push_back(std::move(system));
  CallSystem(s, "OnAdded", [&] { s.OnAdded(); });
}

void World::RunHooks(FramePhase phase) { hooks_->phases[static_cast<std::size_t>(phase)].Raise(); }

// sequence_ only grows and fixes the creation order used by the frame lists. orderIndex_ is merely
// the current slot in order_ and changes when the list is compacted.
void World::RegisterComponent(Component& c) {
  c.sequence_ = nextSequence_++;
  c.orderIndex_ = static_cast<int>(order_.size());
  order_.push_back(&c);
  ++liveComponents_;
}

void World::Step(double realDelta) {
  if (fakeClock_ == nullptr) {
    Log::Error("World::Step(realDelta) needs a fake clock; running a normal frame");
  } else {
    fakeClock_->Advance(std::max(0.0, realDelta));
  }
  // Automatic advance is switched off for this frame, or the clock would move twice: Step(0.1)
  // would add 1/60 s on top with the default delta.
  const bool keep = autoAdvance_;
  autoAdvance_ = false;
  Step();
  autoAdvance_ = keep;
}

// Runs one frame. The order of the stages is a contract between systems and components, so moving
// one changes which data the later ones see. Objects destroyed with Destroy() stay in memory until
// the queue is processed near the end, which keeps pointers held by earlier stages valid.
void World::Step() {
  if (inFrame_) {
    Log::Error("World::Step called from inside a frame; ignored");
    return;
  }
  World* const before = gCurrent;
  gCurrent = this;
  inFrame_ = true;
  if (autoAdvance_ && fakeClock_) fakeClock_->Advance(fixedRealDelta_);
  // Comes ahead of the hooks, so they all read the times of the new frame.
  time_.BeginFrame(clock_->Now());

  RunHooks(FramePhase::Input);        // 1
  // Starts run before the fixed and update loops, so a component gets OnStart ahead of its first
  // per-frame hook.
  RunStarts();                        // 2
  RunFixedSteps();                    // 3
  Lifecycle::Loop<detail::Hook::Update>(*this);  // 4
  RunHooks(FramePhase::Sequences);    // 5
  RunHooks(FramePhase::TweensAndDelays);  // 6
  // Read after the fixed steps have ended, so this is the frame's delta and not the fixed one.
  const float dt = time_.deltaTime();  // 7
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    WorldSystem& s = *systems_[i];
    CallSystem(s, "OnAnimate", [&] { s.OnAnimate(dt); });
  }
  Lifecycle::Loop<detail::Hook::LateUpdate>(*this);
  for (std::size_t i = 0; i < systems_.size(); ++i) {  // 8
    WorldSystem& s = *systems_[i];
    CallSystem(s, "OnApplyAsyncResults", [&] { s.OnApplyAsyncResults(); });
  }
  for (std::size_t i = 0; i < systems_.size(); ++i) {  // 9
    WorldSystem& s = *systems_[i];
    CallSystem(s, "OnRender", [&] { s.OnRender(); });
  }
  RunHooks(FramePhase::EndOfFrame);
  if (!timedDestroys_.empty()) {
    const double now = time_.time_;
    for (std::size_t i = 0; i < timedDestroys_.size(); ++i) {
      // This only marks and queues; the callbacks run in ProcessDestroyQueue() below. A handle
      // whose object is already gone gives null, which Destroy() ignores.
      if (timedDestroys_[i].dueTime <= now) Destroy(timedDestroys_[i].object.get());
    }
    // Also drops entries that are not yet due but whose object was destroyed by other means.
    std::erase_if(timedDestroys_, [&](const TimedDestroy& t) { return t.dueTime <= now || !t.object; });
  }
  ProcessDestroyQueue();
  // Safe to shift slots here because no loop over order_ from the stages above is still running.
  CompactComponentList();
  inFrame_ = false;
  // If no world was current before the frame, this one stays current.
  gCurrent = before ? before : this;
}

void World::RunStarts() {
  startBatch_.clear();
  // Components enabled by an OnStart go into the now empty queue and start in the next frame, so
  // this loop cannot feed itself.
  std::swap(startBatch_, startQueue_);
  for (std::size_t i = 0; i < startBatch_.size(); ++i) {
    Component* c = startBatch_[i].get();
    if (c == nullptr) continue;
    // Cleared even if the component is skipped below: one that was disabled before its start is
    // queued afresh when it is enabled again.
    c->startQueued_ = false;
    if (c->started_ || !c->enabledActive_) continue;
    c->started_ = true;
    // Track() accepts only started components, so the flag is set first. The component can then
    // receive its fixed and update hooks in this same frame.
    Lifecycle::Track(*c);
    Lifecycle::Call(*c, "OnStart", [c] { c->OnStart(); });
  }
  startBatch_.clear();
}

void World::RunFixedSteps() {
  // The number of steps is settled before the first one runs. The step length is read again for
  // each, so a change made by a hook applies from the next step.
  const int steps = time_.FixedStepsThisFrame();
  for (int k = 0; k < steps; ++k) {
    const float dt = time_.fixedDeltaTime_;
    // Advanced before the hooks, which therefore see the time at the end of the step: from 0.10
    // with a step of 0.02 they read 0.12.
    time_.fixedTime_ += dt;
    // While this is set, deltaTime() and time() return the fixed values; it is cleared again
    // before the frame's other stages.
    time_.inFixedStep_ = true;
    for (std::size_t i = 0; i < systems_.size(); ++i) {
      WorldSystem& s = *systems_[i];
      CallSystem(s, "OnBeforeFixedStep", [&] { s.OnBeforeFixedStep(dt); });
    }
    Lifecycle::Loop<detail::Hook::FixedUpdate>(*this);
    for (std::size_t i = 0; i < systems_.size(); ++i) {
      WorldSystem& s = *systems_[i];
      CallSystem(s, "OnFixedStep", [&] { s.OnFixedStep(dt); });
    }
    for (std::size_t i = 0; i < systems_.size(); ++i) {
      WorldSystem& s = *systems_[i];
      CallSystem(s, "OnAfterFixedStep", [&] { s.OnAfterFixedStep(dt); });
    }
    RunHooks(FramePhase::FixedStepDone);
    time_.inFixedStep_ = false;
  }
}

// 0 selects the fixed update, 1 the update, and other values fall through to the late update.
void World::RunComponentLoop(int hook) {
  switch (hook) {
    case 0: Lifecycle::Loop<detail::Hook::FixedUpdate>(*this); break;
    case 1: Lifecycle::Loop<detail::Hook::Update>(*this); break;
    default: Lifecycle::Loop<detail::Hook::LateUpdate>(*this); break;
  }
}

void World::FlushDestroyed() {
  ProcessDestroyQueue();
  // Inside a frame the holes are left alone, so that slots do not shift under a caller; Step()
  // compacts at its end.
  if (!inFrame_) CompactComponentList();
}

void World::ProcessDestroyQueue() {
  for (int pass = 0; pass < kMaxDestroyPasses; ++pass) {
    if (destroyObjects_.empty() && destroyComponents_.empty()) break;
    // The queues are swapped out first, so whatever the callbacks destroy collects in the members
    // and is handled by the next pass.
    std::vector<Component*> comps;
    comps.swap(destroyComponents_);
    std::vector<GameObject*> objs;
    objs.swap(destroyObjects_);
    for (Component* c : comps) {
      if (c->gameObject_->destroyPending_) continue;  // goes with its object
      Lifecycle::FinalizeComponent(*this, *c);
    }
    Lifecycle::FinalizeObjects(*this, objs);
  }
  // Scenes whose objects are all gone.
  for (std::size_t i = 0; i < unloading_.size();) {
    Scene* s = unloading_[i];
    // Roots can remain when the pass limit was hit; the scene then waits for a later call.
    if (!s->roots_.empty()) {
      ++i;
      continue;
    }
    // Systems are told while the Scene still exists; ReleaseScene() below frees it. The index is
    // not advanced after the erase because the next scene moves into this slot.
    for (std::size_t k = 0; k < systems_.size(); ++k) {
      WorldSystem& sys = *systems_[k];
      CallSystem(sys, "OnSceneUnloaded", [&] { sys.OnSceneUnloaded(*s); });
    }
    unloading_.erase(unloading_.begin() + static_cast<std::ptrdiff_t>(i));
    ReleaseScene(*s);
  }
}

void World::ReleaseScene(Scene& scene) {
  // The pointers to the scene are cleared first, since erasing it from scenes_ deletes it.
  if (activeScene_ == &scene) activeScene_ = nullptr;
  if (implicitScene_ == &scene) implicitScene_ = nullptr;
  std::erase(unloading_, &scene);
  std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
}

void World::CompactComponentList() {
  if (!orderHasHoles_) return;
  std::size_t out = 0;
  // Compacts in place and keeps the order: [A, empty, B] becomes [A, B] with B's orderIndex_ set
  // to 1. `out` does not overtake `i`, so no unread slot is overwritten.
  for (std::size_t i = 0; i < order_.size(); ++i) {
    Component* c = order_[i];
    if (c == nullptr) continue;
    c->orderIndex_ = static_cast<int>(out);
    order_[out++] = c;
  }
  order_.resize(out);
  orderHasHoles_ = false;
}

// --- Objects ---

GameObject* World::NewObject(std::string_view name, Scene& sceneIn, GameObject* parent, bool active) {
  Scene* scene = &sceneIn;
  // The parent decides the scene, whatever the caller passed, since a child has to be in the same
  // scene as its parent.
  if (parent != nullptr) {
    scene = parent->scene_;
  } else if (!scene->loaded_) {
    Log::Error("CreateObject: scene '" + scene->name() + "' is unloaded; '" + std::string(name) +
               "' goes to the active scene");
    scene = &activeScene();
  }
  auto made = std::unique_ptr<GameObject>(new GameObject(*this, *scene, std::string(name)));
  GameObject* o = made.get();
  o->ownerIndex_ = objects_.size();
  objects_.push_back(std::move(made));
  ++liveObjects_;
  // Set directly and not through SetActive(): there are no components yet, so no hooks are due.
  o->activeSelf_ = active;
  if (parent != nullptr) {
    o->transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&o->transform_);
    o->transform_.worldDirty_ = true;
    o->activeInHierarchy_ = active && parent->activeInHierarchy_;
    // A child created below a destroyed parent is marked and queued too. The returned pointer
    // stays usable until the queue is processed.
    if (parent->destroyPending_) detail::MarkDestroyedBecauseOfParent(*o);
  } else {
    scene->AddRoot(o);
    o->activeInHierarchy_ = active;
  }
  if (o->activeInHierarchy_) o->everActive_ = true;
  return o;
}

GameObject* World::CreateObject(std::string_view name, GameObject* parent) {
  return NewObject(name, parent ? *parent->scene_ : activeScene(), parent, true);
}

GameObject* World::CreateObject(std::string_view name, Scene& scene) { return NewObject(name, scene, nullptr, true); }

GameObject* World::Instantiate(GameObject* parent, std::string_view rootName, bool rootActive,
                               const std::function<void(GameObject&)>& build) {
  // Built inactive, so no component hook runs while `build` is still adding children and
  // components. The SetActive() call afterwards then creates and enables the finished tree in
  // creation order.
  GameObject* root = NewObject(rootName, parent ? *parent->scene_ : activeScene(), parent, false);
  try {
    if (build) build(*root);
  } catch (...) {
    // The half-built tree is removed at once, so the caller gets the exception and no leftover
    // object.
    DestroyImmediate(root);
    throw;
  }
  root->SetActive(rootActive);
  return root;
}

GameObject* World::Instantiate(Scene& scene, std::string_view rootName, bool rootActive,
                               const std::function<void(GameObject&)>& build) {
  // Same scheme as above: inactive while it is being built, activated as a whole.
  GameObject* root = NewObject(rootName, scene, nullptr, false);
  try {
    if (build) build(*root);
  } catch (...) {
    DestroyImmediate(root);
    throw;
  }
  root->SetActive(rootActive);
  return root;
}

// --- Finds ---

void World::VisitObjects(bool includeInactive, const std::function<void(GameObject&)>& visit) const {
  // The lambda receives itself as a parameter because it cannot name itself for the recursion.
  auto walk = [&](auto& self, GameObject& o) -> void {
    if (o.destroyPending_) return;
    // Skips the whole subtree, as the children of an inactive object are inactive too.
    if (!includeInactive && !o.activeInHierarchy_) return;
    visit(o);
    for (std::size_t i = 0; i < o.transform_.children_.size(); ++i) self(self, o.transform_.children_[i]->gameObject());
  };
  auto walkScene = [&](const Scene& s) {
    for (std::size_t i = 0; i < s.roots_.size(); ++i) walk(walk, *s.roots_[i]);
  };
  for (std::size_t i = 0; i < scenes_.size(); ++i) {
    const Scene& s = *scenes_[i];
    if (s.loaded_ && &s != dontDestroyOnLoad_) walkScene(s);
  }
  // Visited last, so in a search for the first match an object in an ordinary scene wins over a
  // kept one.
  if (dontDestroyOnLoad_) walkScene(*dontDestroyOnLoad_);
}

GameObject* World::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  // The walk cannot be cut short, so it runs to the end and the first match is kept.
  VisitObjects(false, [&](GameObject& o) {
    if (!found && o.tag_ == tag) found = &o;
  });
  return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  VisitObjects(false, [&](GameObject& o) {
    if (o.tag_ == tag) out.push_back(&o);
  });
  return out;
}

GameObject* World::Find(std::string_view nameOrPath) const {
  if (nameOrPath.empty()) return nullptr;
  const std::size_t slash = nameOrPath.find('/');
  // A plain name matches at any depth, while a path must begin at a root: "Player/Body/Head" looks
  // for a root "Player" and then for "Body/Head" below it.
  if (slash == std::string_view::npos) {
    GameObject* found = nullptr;
    VisitObjects(false, [&](GameObject& o) {
      if (!found && o.name_ == nameOrPath) found = &o;
    });
    return found;
  }
  const std::string_view rootName = nameOrPath.substr(0, slash);
  const std::string_view rest = nameOrPath.substr(slash + 1);
  GameObject* found = nullptr;
  VisitObjects(false, [&](GameObject& o) {
    // If one root of that name lacks the rest of the path, later roots with the same name are
    // still tried.
    if (found || o.parent() != nullptr || o.name_ != rootName) return;
    if (Transform* t = o.transform_.Find(rest)) {
      // Transform::Find() also returns inactive children, which this function must leave out.
      if (t->gameObject().activeInHierarchy_ && !t->gameObject().destroyPending_) found = &t->gameObject();
    }
  });
  return found;
}

// --- Scenes ---

Scene& World::activeScene() {
  // Falls back to the first ordinary loaded scene, and creates one if there is none. A call can
  // therefore add a scene, but it does not return the DontDestroyOnLoad scene.
  if (activeScene_ && activeScene_->loaded_) return *activeScene_;
  for (auto& s : scenes_) {
    if (s->loaded_ && s.get() != dontDestroyOnLoad_) {
      activeScene_ = s.get();
      return *activeScene_;
    }
  }
  // Remembered so that LoadSceneAdditive() can disregard this scene while it is empty.
  implicitScene_ = &CreateScene("Untitled");
  activeScene_ = implicitScene_;
  return *activeScene_;
}

void World::SetActiveScene(Scene& scene) {
  if (!scene.loaded_ || scene.dontDestroyOnLoad_) {
    Log::Error("SetActiveScene: '" + scene.name() + "' is not a loaded scene");
    return;
  }
  activeScene_ = &scene;
}

std::vector<Scene*> World::loadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_)
    if (s->loaded_ && s.get() != dontDestroyOnLoad_) out.push_back(s.get());
  return out;
}

// Unlike loadedScenes(), this can also return the DontDestroyOnLoad scene. With duplicate names
// the earliest created wins.
Scene* World::GetSceneByName(std::string_view name) const {
  for (auto& s : scenes_)
    if (s->loaded_ && s->name_ == name) return s.get();
  return nullptr;
}

// Scenes are held by pointer, so references to them survive the growth of scenes_.
Scene& World::CreateScene(std::string_view name) {
  scenes_.push_back(std::unique_ptr<Scene>(new Scene(*this, std::string(name))));
  return *scenes_.back();
}

Scene* World::LoadSceneAdditive(std::string_view name) {
  if (!sceneLoader_) {
    Log::Error("Cannot load scene '" + std::string(name) + "': no scene loader is installed");
    return nullptr;
  }
  // Settled before the new scene joins the list, so that it does not count itself. It becomes
  // active only when no ordinary scene is loaded yet, apart from an empty implicit one.
  bool makeActive = true;
  for (auto& s : scenes_) {
    if (!s->loaded_ || s.get() == dontDestroyOnLoad_) continue;
    if (s.get() == implicitScene_ && s->roots_.empty()) continue;
    makeActive = false;
  }
  Scene& scene = CreateScene(name);
  std::string error;
  bool ok = false;
  // An exception from the loader is treated like a reported failure, with its text as the reason.
  try {
    ok = sceneLoader_(scene, error);
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "unknown exception";
  }
  if (!ok) {
    Log::Error("Loading scene '" + std::string(name) + "' failed: " + (error.empty() ? "loader reported failure" : error));
    // Whatever the loader had built is removed immediately. A copy is walked because each
    // destroyed root leaves scene.roots_.
    for (GameObject* root : std::vector<GameObject*>(scene.roots_)) DestroyImmediate(root);
    ReleaseScene(scene);
    return nullptr;
  }
  // Set before the event, so listeners already find the new scene active. A failed load returns
  // earlier and neither resets the level time nor raises the event.
  if (makeActive) activeScene_ = &scene;
  time_.ResetLevelTime();
  sceneLoaded.Raise(scene);
  return &scene;
}

Scene* World::LoadScene(std::string_view name) {
  // Unloading marks the old objects destroyed but releases them only when the queue is next
  // processed. It also happens before the load, so a failed load does not bring the old scenes
  // back.
  for (Scene* s : loadedScenes()) UnloadScene(*s);
  Scene* scene = LoadSceneAdditive(name);
  // Needed because objects still waiting in other scenes must not decide which scene is active.
  if (scene) activeScene_ = scene;
  return scene;
}

bool World::UnloadScene(std::string_view name) {
  Scene* s = GetSceneByName(name);
  if (s == nullptr) {
    Log::Warning("UnloadScene: no loaded scene '" + std::string(name) + "'");
    return false;
  }
  return UnloadScene(*s);
}

bool World::UnloadScene(Scene& scene) {
  if (scene.dontDestroyOnLoad_) {
    Log::Error("UnloadScene: the DontDestroyOnLoad scene cannot be unloaded");
    return false;
  }
  if (!scene.loaded_) return false;
  // Cleared first: searches skip the scene from here on, and a second unload request returns
  // false.
  scene.loaded_ = false;
  for (GameObject* root : std::vector<GameObject*>(scene.roots_)) Destroy(root);
  // The Scene object itself must outlive its queued roots, so ProcessDestroyQueue() releases it
  // once they are gone.
  unloading_.push_back(&scene);
  if (activeScene_ == &scene) activeScene_ = nullptr;
  sceneUnloaded.Raise(scene);
  return true;
}

bool World::MoveObjectToScene(GameObject& object, Scene& scene) {
  if (object.parent() != nullptr) {
    Log::Error("MoveObjectToScene: '" + object.path() + "' is not a root object");
    return false;
  }
  if (!scene.loaded_) {
    Log::Error("MoveObjectToScene: scene '" + scene.name() + "' is not loaded");
    return false;
  }
  if (object.destroyPending_) return false;
  if (object.scene_ == &scene) return true;
  object.scene_->RemoveRoot(&object);
  scene.AddRoot(&object);
  // Every object stores its own scene pointer, so the whole tree has to be updated, not just the
  // root.
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->scene_ = &scene;
    for (Transform* c : o->transform_.children_) stack.push_back(&c->gameObject());
  }
  return true;
}

// --- Application ---

namespace {
// The count is taken once, so components that a hook adds are not visited. Only destroyed
// components and those on inactive objects are skipped; a disabled component on an active object
// is still called.
template <class F>
void ForCreated(std::vector<Component*>& order, F&& fn) {
  const std::size_t n = order.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = order[i];
    if (c == nullptr || c->destroyed() || !c->gameObject().activeInHierarchy()) continue;
    fn(*c);
  }
}
}  // namespace

void World::SendApplicationQuit() {
  ForCreated(order_, [](Component& c) { ComponentAccess::Quit(c); });
}
void World::SendApplicationPause(bool paused) {
  ForCreated(order_, [&](Component& c) { ComponentAccess::Pause(c, paused); });
}
void World::SendApplicationFocus(bool focused) {
  ForCreated(order_, [&](Component& c) { ComponentAccess::Focus(c, focused); });
}

}  // namespace engine
