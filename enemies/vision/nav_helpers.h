#pragma once
// Small components of the enemies' scene objects.
//
// ConeView     a ground disc around `centerTransform`, rebuilt every frame while the centre is
//              set: `segements` rim points at `radius` from the centre (the world forward axis
//              turned by 360 i / segements about up), then this object's local origin; normals
//              up, u = 1 on the rim and 0 at the centre; triangles (i, i + 1, centre), the last
//              closing back to the first rim point. Given to the object's own mesh filter.
// AgentForward turns its object to face its navigation agent's flat motion. UpdateRotate is
//              bound by name (an animation event or an action list); it does nothing without an
//              agent or while the agent is stopped, and nothing for a velocity shorter than 0.1
//              while the agent is disabled. A zero flat velocity leaves the facing alone.
// AgentDebug   an editing aid: the agent and a gizmo colour; no behaviour in play.
// Content: "ConeView" (segements, radius, centerTransform), "AgentForward", "AgentDebug"
// (GizmosColor).
#include <memory>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace engine {
class Mesh;
class MeshFilter;
class NavAgent;
class Transform;
}  // namespace engine

class ConeView : public engine::Component {
 public:
  int segements = 10;
  float radius = 3.0f;
  engine::ObjectHandle centerTransform;
  template <class V>
  void Describe(V& v) {
    v("segements", segements);
    v("radius", radius);
    v("centerTransform", centerTransform);
  }

  void RefreshMesh();
  const std::shared_ptr<engine::Mesh>& Mesh() const { return mesh_; }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  engine::ComponentHandle<engine::MeshFilter> meshFilter_;
  std::shared_ptr<engine::Mesh> mesh_;
};

class AgentForward : public engine::Component {
 public:
  void UpdateRotate();
  void IncreatmentRotateSpeed(const glm::vec3& velocity);
  engine::NavAgent* Agent() const { return agent_.get(); }

 protected:
  void OnCreate() override;

 private:
  engine::ComponentHandle<engine::NavAgent> agent_;
};

class AgentDebug : public engine::Component {
 public:
  glm::vec4 GizmosColor{0.0f, 0.0f, 1.0f, 1.0f};
  template <class V>
  void Describe(V& v) {
    v("GizmosColor", GizmosColor);
  }

 protected:
  void OnCreate() override;

 private:
  engine::ComponentHandle<engine::NavAgent> agent_;
};
