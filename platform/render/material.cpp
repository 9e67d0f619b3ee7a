/*
 * Looks up named shader values, with a neutral fallback for names not set, and builds materials on
 * top of that store. Construction replaces a null shader by "Unlit" and sets "_Color" to white.
 * Tiling and offset share one vector per texture slot, so each setter reads it, changes its half
 * and writes it back.
 */
#include "platform/render/material.h"

#include "platform/render/render_log.h"

namespace engine {

float ShaderProperties::GetFloat(const std::string& name) const {
  // find, unlike operator[], adds no entry, so a read leaves HasFloat and the revision as they
  // were.
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}
glm::vec4 ShaderProperties::GetVector(const std::string& name) const {
  auto it = vectors_.find(name);
  return it == vectors_.end() ? glm::vec4(0.0f) : it->second;
}
glm::mat4 ShaderProperties::GetMatrix(const std::string& name) const {
  auto it = matrices_.find(name);
  return it == matrices_.end() ? glm::mat4(1.0f) : it->second;
}
std::shared_ptr<TextureBase> ShaderProperties::GetTexture(const std::string& name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second;
}

Material::Material(std::shared_ptr<Shader> inShader) : shader(std::move(inShader)) {
  if (!shader) shader = Shader::Find("Unlit");
  SetColor("_Color", glm::vec4(1.0f));
}

std::shared_ptr<Material> Material::Create(const std::string& shaderName) {
  auto s = Shader::Find(shaderName);
  if (!s) render_detail::LogWarning("Material: shader '" + shaderName + "' unknown, using Unlit");
  return std::make_shared<Material>(std::move(s));
}

std::shared_ptr<Material> Material::Create(std::shared_ptr<Shader> s) { return std::make_shared<Material>(std::move(s)); }

std::shared_ptr<Material> Material::Clone() const {
  // The copy constructor runs, so set values and the revision carry over, while the shader and
  // textures stay shared through their pointers.
  auto m = std::make_shared<Material>(*this);
  m->isInstance = false;
  return m;
}

int Material::renderQueue() const {
  // Zero counts as an override; any negative value defers to the shader.
  if (renderQueueOverride >= 0) return renderQueueOverride;
  return shader ? shader->renderQueue() : Shader::kQueueGeometry;
}

glm::vec4 Material::color() const { return HasVector("_Color") ? GetVector("_Color") : glm::vec4(1.0f); }

void Material::SetTextureScale(const std::string& name, glm::vec2 scale) {
  // The vector holds scale in xy and offset in zw: with offset (0.5, 0) stored, scale (2, 2)
  // writes (2, 2, 0.5, 0).
  glm::vec4 st = HasVector(name + "_ST") ? GetVector(name + "_ST") : glm::vec4(1, 1, 0, 0);
  SetVector(name + "_ST", glm::vec4(scale, st.z, st.w));
}
void Material::SetTextureOffset(const std::string& name, glm::vec2 offset) {
  glm::vec4 st = HasVector(name + "_ST") ? GetVector(name + "_ST") : glm::vec4(1, 1, 0, 0);
  SetVector(name + "_ST", glm::vec4(st.x, st.y, offset));
}
glm::vec2 Material::GetTextureScale(const std::string& name) const {
  return HasVector(name + "_ST") ? glm::vec2(GetVector(name + "_ST")) : glm::vec2(1, 1);
}
glm::vec2 Material::GetTextureOffset(const std::string& name) const {
  if (!HasVector(name + "_ST")) return {0, 0};
  const glm::vec4 st = GetVector(name + "_ST");
  return {st.z, st.w};
}

}  // namespace engine
