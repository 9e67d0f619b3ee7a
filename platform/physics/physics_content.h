#pragma once
// Content registration of the physics components, and the layer collision matrix as content.
//
// Usage (once at start-up, from the app's registration list):
//   engine::RegisterPhysicsComponents(engine::Registry::Global());
//
// Registers the components "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
// "Rigidbody", "CharacterJoint", "HingeJoint", "FixedJoint" (their fields are listed in
// collider.h, rigidbody.h and joint.h), "PhysicsLayerSettings", and the data asset type
// "LayerCollisionMatrix". It also installs the MeshCollider mesh source: a MeshCollider without a
// mesh takes the one of the MeshFilter on its object (all submeshes as one triangle list).
//
// The layer matrix. A data asset
//   {"kind": "data", "type": "LayerCollisionMatrix",
//    "ignore": [{"a": "Player", "b": "Enemy"}, {"a": "Ignore_Raycast", "b": "12"}]}
// lists the layer pairs that do NOT collide (everything else collides); a layer is a name the
// game gave it (LayerNames, set at start-up before content is read) or a number 0..31 written as
// a string. A "PhysicsLayerSettings" component
//   {"type": "PhysicsLayerSettings", "matrix": "Data/layer_matrix", "ignore": [...]}
// applies it to its world's PhysicsSystem when it is created (the asset's pairs, then its own),
// and refilters the pairs already in the world. Unknown layers are logged as errors and skipped.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/data/fields.h"
#include "platform/physics/layers.h"

namespace engine {

class Registry;

void RegisterPhysicsComponents(Registry& registry);

// Two layers (names, or numbers as text) that do not collide.
struct LayerPair {
  std::string a;
  std::string b;
  template <class V>
  void Describe(V& v) {
    v("a", a);
    v("b", b);
  }
};

// The layer pairs that do not collide; every other pair does.
struct LayerCollisionMatrix {
  std::vector<LayerPair> ignore;
  template <class V>
  void Describe(V& v) {
    v("ignore", ignore);
  }
  // Turns the listed pairs off in `ioMatrix` (other pairs are left as they are). Returns false
  // when a layer is unknown, with every problem in outErrors; the good pairs are still applied.
  bool ApplyTo(LayerMatrix& ioMatrix, std::vector<std::string>* outErrors = nullptr) const;
};

// A layer by name or by number ("13"); -1 when neither.
int ParseLayer(const std::string& nameOrNumber);

class PhysicsLayerSettings final : public Component {
 public:
  static constexpr int kCreateOrder = -100;  // before the colliders of the same template
  ResourceRef matrix;                        // a LayerCollisionMatrix data asset (optional)
  std::vector<LayerPair> ignore;             // more pairs of its own
  template <class V>
  void Describe(V& v) {
    v("matrix", matrix);
    v("ignore", ignore);
  }
  // Resets the world's matrix to all-collide and applies the asset and the own pairs.
  void Apply();

 protected:
  void OnCreate() override { Apply(); }
};

}  // namespace engine
