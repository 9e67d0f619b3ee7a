#pragma once
// engine::Light and engine::RenderSettings: the scene's lighting.
//
// Lit shaders use the brightest enabled directional light (its forward is the direction the
// light travels) plus RenderSettings::ambientLight. Point and spot lights are kept as data
// (range, intensity) and add a simple distance fall-off for up to 4 of them.
//
// Usage:
//   auto& sun = obj.AddComponent<engine::Light>();
//   sun.type = engine::LightType::Directional; sun.intensity = 1.1f;
//   obj.transform().SetEulerAngles({50, -30, 0});
//   engine::RenderSettings::ambientLight = {0.45f, 0.5f, 0.6f, 1};
#include <array>

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/process_reset.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
constexpr std::array<const char*, 3> EnumNames(LightType) { return {"Directional", "Point", "Spot"}; }
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
 public:
  ~Light() override;
  LightType type = LightType::Directional;
  glm::vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 30.0f;
  LightShadows shadows = LightShadows::None;
  uint32_t cullingMask = 0xFFFFFFFFu;

  // Content names the light's kind "lightType": "type" is the component's own type name in a
  // content file, so a field of that name could never be read or written.
  template <class V>
  void Describe(V& v) {
    v("lightType", type);
    v("color", color);
    v("intensity", intensity);
    v("range", range);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  class RenderSystem* registeredIn_ = nullptr;
  friend class RenderSystem;
};

struct RenderSettings {
  static inline glm::vec4 ambientLight{0.42f, 0.46f, 0.55f, 1.0f};
  static inline bool fog = false;
  static inline glm::vec4 fogColor{0.7f, 0.8f, 0.9f, 1.0f};
  static inline float fogStartDistance = 20.0f;
  static inline float fogEndDistance = 80.0f;

 private:
  static inline const ProcessReset resetSettings_{[] {
    ambientLight = {0.42f, 0.46f, 0.55f, 1.0f};
    fog = false;
    fogColor = {0.7f, 0.8f, 0.9f, 1.0f};
    fogStartDistance = 20.0f;
    fogEndDistance = 80.0f;
  }};
};

}  // namespace engine
