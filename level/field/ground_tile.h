#pragma once
// GroundTile (global namespace): tiling and colour of a ground piece.
//   first frame   the renderer's main texture scale becomes (world scale x * v, z * v) with
//                 v = groundSize (texture repeats per world unit), when it has a texture.
//   SetColor(c)   the colour of its renderer's own material instance.
// Content ("GroundTile" fields): groundSize (a FloatData asset id; 1 repeat per unit when unset).
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/data/fields.h"

namespace engine {
class Renderer;
}

class GroundTile : public engine::Component {
 public:
  engine::ResourceRef groundSize;
  bool editorUsingTexture = true;
  template <class V>
  void Describe(V& v) {
    v("groundSize", groundSize);
    v("editorUsingTexture", editorUsingTexture);
  }

  void SetColor(const glm::vec4& color);
  const glm::vec4& Color() const { return color_; }
  engine::Renderer* TileRenderer() const;

 protected:
  void OnStart() override;

 private:
  glm::vec4 color_{1.0f};
};
