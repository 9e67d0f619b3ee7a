/*
 * Parses colour strings and converts rotations between Euler degrees and quaternions for the field
 * templates.
 */
#include "platform/data/fields.h"

#include <cctype>

#include "platform/core/transform.h"

namespace engine::fields {

bool ParseColour(const std::string& text, glm::vec4& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  // Alpha stays 1 for the seven-character form: "#FF8000" gives about (1, 0.502, 0, 1).
  float c[4] = {0, 0, 0, 1};
  for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
    // Checking both digits first matters because stoi would accept "+5" and throw on "zz".
    if (!std::isxdigit(static_cast<unsigned char>(text[i])) || !std::isxdigit(static_cast<unsigned char>(text[i + 1]))) return false;
    c[k] = static_cast<float>(std::stoi(text.substr(i, 2), nullptr, 16)) / 255.0f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

glm::quat EulerDegreesToQuat(const glm::vec3& degrees) { return EulerToQuat(degrees); }
glm::vec3 QuatToEulerDegrees(const glm::quat& q) { return QuatToEuler(q); }

}  // namespace engine::fields
