/*
 * Renders the scene from a light's camera into a texture and hands the result to other shaders
 * through global values. UpdateResources prepares the camera and the class's shared texture on
 * enable; OnCameraRendered then publishes after the render. Both classes write the same matrix and
 * texture names, so if both are in use, the camera rendered last decides what shaders read.
 */
#include "level/camera/shadow_caster.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/render_texture.h"
#include "platform/render/shader.h"

namespace shadow_detail {

glm::mat4 ClipToTextureBias() {
  // Rows (0.5,0,0,0.5) (0,0.5,0,0.5) (0,0,0.5,0.5) (0,0,0,1); GLM is column-major.
  glm::mat4 m(0.5f);
  // Index 3 is the fourth column, the translation. On x, -1 becomes -0.5 + 0.5 = 0 and 1 becomes
  // 1. The offset is multiplied by w, so the mapping still holds after a perspective divide.
  m[3] = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
  return m;
}

namespace {

// Binds the replacement shader and the shared texture to the camera; makes the texture when
// there is none or its width is wrong.
template <class Make>
engine::Camera* Prepare(engine::Component& self, engine::ComponentHandle<engine::Camera>& cam,
                        const std::string& shaderName, std::shared_ptr<engine::RenderTexture>& target, int width,
                        Make make) {
  // The replacement shader is set only while the handle is empty, so changing the shader name
  // later has no effect on a camera already bound. Without a camera the handle stays empty and the
  // next enable tries again.
  if (!cam) {
    engine::Camera* c = self.gameObject().GetComponent<engine::Camera>();
    if (c == nullptr) {
      engine::Log::Warning(self.TypeName() + " on '" + self.gameObject().path() + "' has no camera on its object");
      return nullptr;
    }
    cam = engine::MakeHandle(c);
    if (std::shared_ptr<engine::Shader> s = engine::Shader::Find(shaderName)) c->SetReplacementShader(s, "");
    else engine::Log::Error(self.TypeName() + ": no shader '" + shaderName + "'; the light camera draws normally");
  }
  // The target refers to the class's static texture, so a texture made here serves later instances
  // too. Only the width is compared.
  if (!target || target->width() != width) target = make();
  engine::Camera* c = cam.get();
  if (c != nullptr && c->targetTexture != target) c->targetTexture = target;
  return c;
}

}  // namespace
}  // namespace shadow_detail

// Built during static initialisation, so static initialisers in other source files must not rely
// on it.
const glm::mat4 ShadowCaster::bias = shadow_detail::ClipToTextureBias();
const glm::mat4 SimpleShadowCaster::bias = shadow_detail::ClipToTextureBias();

void ShadowCaster::UpdateResources() {
  shadow_detail::Prepare(*this, cam_, shader, depthTarget, kWidth, [] {
    auto t = std::make_shared<engine::RenderTexture>(kWidth, kHeight, 16, engine::RenderTextureFormat::Depth);
    t->filterMode = engine::FilterMode::Point;
    t->wrapMode = engine::TextureWrapMode::Clamp;
    t->name = "ShadowCaster.depthTarget";
    return t;
  });
}

glm::mat4 ShadowCaster::ShadowMatrix(const engine::Camera& camera) const {
  // Read from right to left: world to camera, camera to clip space, clip space to texture space.
  return bias * camera.projectionMatrix() * camera.worldToCameraMatrix();
}

void ShadowCaster::OnCameraRendered(engine::Camera& camera) {
  if (!isActiveAndEnabled()) return;
  engine::Shader::SetGlobalMatrix("_ShadowMatrix", ShadowMatrix(camera));
  engine::Shader::SetGlobalTexture("_ShadowTex", depthTarget);
  engine::Shader::SetGlobalFloat("_ShadowBias", shadowBias);
  // The default strength of 0.5 gives 0.75, and full strength gives 0.5, so the published factor
  // does not reach 0 for strengths up to 1.
  engine::Shader::SetGlobalFloat("_OneMinusShadowStrength", 1.0f - 0.5f * shadowStrength);
}

void SimpleShadowCaster::UpdateResources() {
  shadow_detail::Prepare(*this, cam_, shader, depthTarget, kWidth, [] {
    auto t = std::make_shared<engine::RenderTexture>(kWidth, kHeight, 0, engine::RenderTextureFormat::ARGB32);
    t->filterMode = engine::FilterMode::Bilinear;
    t->wrapMode = engine::TextureWrapMode::Clamp;
    t->name = "SimpleShadowCaster.depthTarget";
    return t;
  });
}

void SimpleShadowCaster::OnCameraRendered(engine::Camera& camera) {
  if (!isActiveAndEnabled()) return;
  engine::Shader::SetGlobalMatrix("_ShadowMatrix", bias * camera.projectionMatrix() * camera.worldToCameraMatrix());
  engine::Shader::SetGlobalTexture("_ShadowTex", depthTarget);
  // Half the strength is sent directly here, not subtracted from 1: the default 0.5 gives 0.25.
  engine::Shader::SetGlobalFloat("_ShadowStrength", 0.5f * shadowStrength);
}
