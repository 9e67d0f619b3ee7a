#pragma once
// engine::LineRenderer: a ribbon through a list of points, facing the camera.
//
// Usage:
//   auto& line = obj.AddComponent<engine::LineRenderer>();
//   line.SetPositions({a, b, c});   line.startWidth = line.endWidth = 0.05f;
//   line.startColor = {1, 1, 1, 1}; line.endColor = {1, 1, 1, 0};
// Points are world positions when useWorldSpace, else local to the object. Width and colour
// are interpolated along the line by point index. Fewer than 2 points draw nothing. The default
// material is "Sprite" (alpha blended, vertex colour).
// Content: {"type": "LineRenderer", "positions": [[0,0,0], [1,0,0]], "useWorldSpace": false,
// "loop": false, "startWidth": 0.1, "endWidth": 0.1, "startColor": "#FFFFFF", "endColor": "#FFFFFF00",
// "sortingOrder": 0}.
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/renderers.h"

namespace engine {

class LineRenderer : public Renderer {
 public:
  LineRenderer();
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f};

  int positionCount() const { return int(positions_.size()); }
  void positionCount(int count);  // grows with copies of the last point (or zeros)
  void SetPosition(int index, const glm::vec3& position);  // out of range: ignored
  glm::vec3 GetPosition(int index) const;                  // out of range: zero
  void SetPositions(std::vector<glm::vec3> positions) { positions_ = std::move(positions); }
  const std::vector<glm::vec3>& positions() const { return positions_; }
  // Points in world space.
  std::vector<glm::vec3> WorldPositions() const;
  Bounds worldBounds() const override;

  template <class V>
  void Describe(V& v) {
    std::vector<glm::vec3> points = positions_;
    v("positions", points);
    v("useWorldSpace", useWorldSpace);
    v("loop", loop);
    v("startWidth", startWidth);
    v("endWidth", endWidth);
    v("startColor", startColor);
    v("endColor", endColor);
    v("sortingOrder", sortingOrder);
    if (points != positions_) SetPositions(std::move(points));
  }

 private:
  std::vector<glm::vec3> positions_;
};

}  // namespace engine
