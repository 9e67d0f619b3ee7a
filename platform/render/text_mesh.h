#pragma once
// engine::TextMesh: text standing in the 3D scene (labels, floating numbers).
//
// The text lies in the object's local xy plane, read from the -z side (a camera looking along +z
// sees it upright). One line is `characterSize * fontSize / 10` world units high (fontSize 0
// means 13, so the defaults give 1.3 units). Lines break at '\n'. Drawn with the built-in
// DejaVu Sans Bold atlas, alpha blended, in `color`.
// Content: {"type": "TextMesh", "text": "+5", "fontSize": 0, "characterSize": 1,
// "anchor": "MiddleCenter", "alignment": "Center", "color": "#FFCC00", "sortingOrder": 0}.
#include <array>
#include <string>

#include <glm/vec4.hpp>

#include "platform/render/renderers.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class TextAlignment { Left, Center, Right };
constexpr std::array<const char*, 9> EnumNames(TextAnchor) {
  return {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
          "LowerLeft", "LowerCenter", "LowerRight"};
}
constexpr std::array<const char*, 3> EnumNames(TextAlignment) { return {"Left", "Center", "Right"}; }

class TextMesh : public Renderer {
 public:
  TextMesh();
  std::string text;
  int fontSize = 0;
  float characterSize = 1.0f;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlignment alignment = TextAlignment::Center;
  glm::vec4 color{1.0f};
  float lineHeight() const { return characterSize * float(fontSize > 0 ? fontSize : 13) / 10.0f; }
  template <class V>
  void Describe(V& v) {
    v("text", text);
    v("fontSize", fontSize);
    v("characterSize", characterSize);
    v("anchor", anchor);
    v("alignment", alignment);
    v("color", color);
    v("sortingOrder", sortingOrder);
  }
};

}  // namespace engine
