#pragma once
// Per-object build markups for navigation surfaces.
//
//   NavMeshModifier        on an object: overrides the area of it and its children's sources,
//                          or leaves them out of the build, for the agent types it affects.
//   NavMeshModifierVolume  a box (center/size in the object's frame) whose ground gets `area`.
//   NavObstacle            marks an object a surface may ignore (ignoreNavMeshObstacle).
//   NavMeshLink            an off-mesh link (teleport, jump) between two points given in the
//                          object's frame; its ends must lie in the same or neighbouring tiles.
//
// The surface's collection finds the active, enabled modifiers under its root; the nearest
// modifier above a source (itself or an ancestor) applies. Changing a modifier takes effect
// at the next build or rebuild of the tiles around it.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/nav/nav_types.h"

namespace engine {
class NavSystem;
}

namespace engine {

// What a modifier means to one collection: the subtree under `root` gets the markup.
struct NavBuildMarkup {
  Transform* root = nullptr;
  bool overrideArea = false;
  int area = kNavAreaWalkable;
  bool ignoreFromBuild = false;
};

class NavMeshModifier : public Component {
 public:
  bool overrideArea = false;
  int area = kNavAreaWalkable;
  bool ignoreFromBuild = false;
  std::vector<int> affectedAgents{-1};  // -1: every agent type

  bool AffectsAgentType(int agentTypeId) const {
    for (int id : affectedAgents)
      if (id == -1 || id == agentTypeId) return true;
    return false;
  }
  NavBuildMarkup ToMarkup() { return {&transform(), overrideArea, area, ignoreFromBuild}; }

  template <class V>
  void Describe(V& v) {
    v("overrideArea", overrideArea);
    v("area", area);
    v("ignoreFromBuild", ignoreFromBuild);
    v("affectedAgents", affectedAgents);
  }
};

class NavMeshModifierVolume : public Component {
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{4.0f, 3.0f, 4.0f};
  int area = kNavAreaNotWalkable;
  std::vector<int> affectedAgents{-1};

  bool AffectsAgentType(int agentTypeId) const {
    for (int id : affectedAgents)
      if (id == -1 || id == agentTypeId) return true;
    return false;
  }
  NavModifierVolume ToVolume() const {
    NavModifierVolume v;
    v.transform = transform().localToWorldMatrix();
    v.center = center;
    v.size = size;
    v.area = area;
    return v;
  }

  ~NavMeshModifierVolume() override;

  template <class V>
  void Describe(V& v) {
    v("center", center);
    v("size", size);
    v("area", area);
    v("affectedAgents", affectedAgents);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  NavSystem* system_ = nullptr;
};

class NavObstacle : public Component {};

class NavMeshLink : public Component {
 public:
  int agentTypeID = 0;
  glm::vec3 startPoint{0.0f, 0.0f, -2.5f};
  glm::vec3 endPoint{0.0f, 0.0f, 2.5f};
  float width = 0.0f;  // 0: the ends snap within the agent radius
  bool bidirectional = true;
  int area = kNavAreaJump;

  NavOffMeshLink ToLink(float agentRadius) const {
    NavOffMeshLink l;
    l.start = glm::vec3(transform().localToWorldMatrix() * glm::vec4(startPoint, 1.0f));
    l.end = glm::vec3(transform().localToWorldMatrix() * glm::vec4(endPoint, 1.0f));
    l.radius = width > 0.0f ? width * 0.5f : agentRadius;
    l.bidirectional = bidirectional;
    l.area = area;
    return l;
  }

  template <class V>
  void Describe(V& v) {
    v("agentTypeID", agentTypeID);
    v("startPoint", startPoint);
    v("endPoint", endPoint);
    v("width", width);
    v("bidirectional", bidirectional);
    v("area", area);
  }
  ~NavMeshLink() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  NavSystem* system_ = nullptr;
};

}  // namespace engine
