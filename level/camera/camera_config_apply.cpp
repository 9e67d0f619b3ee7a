/*
 * Turns a reference to a camera data asset into checked values and puts them on the scene.
 * Loading, checking and applying are separate steps, and both loading and applying go through the
 * same check, so a config built in code gets the same treatment as a loaded one.
 */
#include "level/camera/camera_config_apply.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/data/content.h"
#include "platform/render/camera.h"

namespace Tavik {

CameraConfig LoadCameraConfig(const engine::ResourceRef& asset) {
  if (asset.empty()) return {};
  engine::Content* content = engine::Content::Current();
  std::shared_ptr<const CameraConfig> loaded = content ? content->LoadData<CameraConfig>(asset.id) : nullptr;
  if (!loaded) {
    engine::Log::Error("CameraConfig '" + asset.id + "' did not load; using the defaults");
    return {};
  }
  return SanitisedCameraConfig(*loaded);
}

CameraConfig SanitisedCameraConfig(const CameraConfig& config) {
  const CameraConfig defaults;
  CameraConfig out = config;
  auto fix = [](float& value, float fallback, bool ok, const char* name) {
    if (ok) return;
    engine::Log::Warning(std::string("CameraConfig: bad ") + name + "; using " + std::to_string(fallback));
    value = fallback;
  };
  // The isfinite tests are needed for infinity, which would pass a plain lower bound. Both ends
  // are excluded here: 179.9 stays, 180 becomes 33.
  fix(out.fieldOfView, defaults.fieldOfView, std::isfinite(out.fieldOfView) && out.fieldOfView > 0.0f && out.fieldOfView < 180.0f, "fieldOfView");
  fix(out.skyBackGrounScale, defaults.skyBackGrounScale, std::isfinite(out.skyBackGrounScale) && out.skyBackGrounScale > 0.0f, "skyBackGrounScale");
  fix(out.xRange, defaults.xRange, std::isfinite(out.xRange) && out.xRange >= 0.0f, "xRange");
  return out;
}

CameraConfigResult ApplyCameraConfig(const CameraConfig& config, engine::Camera* camera, engine::Transform* sky) {
  const CameraConfig c = SanitisedCameraConfig(config);
  if (sky != nullptr) sky->SetLocalScale(glm::vec3(c.skyBackGrounScale));
  if (camera != nullptr) camera->fieldOfView = c.fieldOfView;
  // With no camera the checked value is returned, so the caller's fields are still filled in.
  return {camera != nullptr ? camera->fieldOfView : c.fieldOfView, c.xRange};
}

}  // namespace Tavik
