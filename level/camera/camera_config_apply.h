#pragma once
// Applying the camera's CameraConfig data asset (fieldOfView, skyBackGrounScale, xRange).
//
//   CameraConfig config = Tavik::LoadCameraConfig(originCameraConfig);   // code defaults when unset
//   Tavik::CameraConfigResult r = Tavik::ApplyCameraConfig(config, camera, skyTransform);
//   xRange = r.xRange;  fieldOfViewOrigin = r.fieldOfView;  fieldOfViewShake = r.fieldOfView - 1;
//
// LoadCameraConfig: an empty reference gives the code defaults (33, 31, 10); a reference that
// does not load (missing, wrong type, broken file) logs an error naming it and gives the
// defaults too, so a bad asset never leaves the camera without values. Non-finite or non-positive
// values of fieldOfView and skyBackGrounScale, and a negative or non-finite xRange, are replaced
// by the defaults with a warning (a field of view of 0 would collapse the projection).
// ApplyCameraConfig: the sky backdrop's local scale becomes skyBackGrounScale on all three axes,
// the camera's field of view the config's; either may be null. Main thread only.
#include "framework/core/game_configs.h"
#include "platform/data/fields.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace Tavik {

struct CameraConfigResult {
  float fieldOfView = 33.0f;  // the camera's field of view after the config (fieldOfViewOrigin)
  float xRange = 10.0f;
};

CameraConfig LoadCameraConfig(const engine::ResourceRef& asset);
CameraConfig SanitisedCameraConfig(const CameraConfig& config);
CameraConfigResult ApplyCameraConfig(const CameraConfig& config, engine::Camera* camera, engine::Transform* sky);

}  // namespace Tavik
