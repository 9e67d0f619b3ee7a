#pragma once
// Single-unit traversal props.
//
// Teleport: when created, points its navigation link from the world position of `start` to that
//   of `end` (so agents may path across it). StartPos / EndPos: those world positions.
//   Content ("Teleport" fields): start, end, meshLink.
// TeleportIn: a squad unit (not a caged white unit) entering its trigger is shrunk to nothing and
//   moved to the exit at once (Baby.ScaleAndMoveToPortal with scale 0 and no duration, its agent
//   off), then placed at the exit and grown back to the scale it had over 0.1 s, then its agent is
//   switched on. Content ("TeleportIn" fields): outPosTrans.
// Portal: a portal marker (IN or OUT, its partner, a point); it does nothing on contact.
//   Content ("Portal" fields): portalType (the member `type`; "type" names the component in a
//   file), pOut, pointPortal.
// Main thread only.
#include <array>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/data/fields.h"

namespace engine {
class Collider;
class NavMeshLink;
}  // namespace engine

class Teleport : public engine::Component {
 public:
  engine::ObjectHandle start;
  engine::ObjectHandle end;
  engine::ComponentHandle<engine::NavMeshLink> meshLink;

  template <class V>
  void Describe(V& v) {
    v("start", start);
    v("end", end);
    v("meshLink", meshLink);
  }

  glm::vec3 StartPos() const;
  glm::vec3 EndPos() const;

 protected:
  void OnCreate() override;
};

namespace Tavik {

class TeleportIn : public engine::Component {
 public:
  engine::ObjectHandle outPosTrans;

  template <class V>
  void Describe(V& v) {
    v("outPosTrans", outPosTrans);
  }

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

class Portal : public engine::Component {
 public:
  enum class PortalType { IN = 0, OUT = 1 };
  PortalType type = PortalType::IN;
  engine::ComponentHandle<Portal> pOut;
  engine::ObjectHandle pointPortal;

  template <class V>
  void Describe(V& v) {
    v("portalType", type);
    v("pOut", pOut);
    v("pointPortal", pointPortal);
  }
};

constexpr std::array<const char*, 2> EnumNames(Portal::PortalType) { return {"IN", "OUT"}; }

}  // namespace Tavik
