#pragma once
// engine::Material and engine::MaterialPropertyBlock: the values a shader draws with.
//
// Usage:
//   auto m = engine::Material::Create("Lit");          // by shader name; "Unlit" when unknown
//   m->SetColor("_Color", {1, 0, 0, 1});               // m->color() is "_Color"
//   m->mainTexture(tex); m->SetTextureScale("_MainTex", {2, 2});
//   m->SetFloat("_Amount", 0.3f);
//   auto copy = m->Clone();                            // an independent instance
//
// Sharing: renderers hold shared_ptr<Material>. Renderer::sharedMaterial() is the shared one;
// Renderer::material() replaces it, on first use, by a private copy and returns that, so a
// change reaches only that renderer (as game code expects of per-renderer colours).
// A MaterialPropertyBlock set on a renderer overrides values per renderer without copying.
//
// Property names: "_Color" (colour, default white), "_MainTex" (main texture, default white),
// "_MainTex_ST" is derived from the texture's scale/offset. Unknown names read as 0 / zero /
// identity / nullptr; HasProperty tells whether a value was set.
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/shader.h"
#include "platform/render/texture.h"

namespace engine {

// The value store shared by materials and property blocks.
class ShaderProperties {
 public:
  void SetFloat(const std::string& name, float value) { floats_[name] = value; ++revision_; }
  void SetInt(const std::string& name, int value) { SetFloat(name, float(value)); }
  void SetVector(const std::string& name, const glm::vec4& value) { vectors_[name] = value; ++revision_; }
  void SetColor(const std::string& name, const glm::vec4& value) { SetVector(name, value); }
  void SetMatrix(const std::string& name, const glm::mat4& value) { matrices_[name] = value; ++revision_; }
  void SetTexture(const std::string& name, std::shared_ptr<TextureBase> value) { textures_[name] = std::move(value); ++revision_; }

  float GetFloat(const std::string& name) const;
  int GetInt(const std::string& name) const { return int(GetFloat(name)); }
  glm::vec4 GetVector(const std::string& name) const;
  glm::vec4 GetColor(const std::string& name) const { return GetVector(name); }
  glm::mat4 GetMatrix(const std::string& name) const;
  std::shared_ptr<TextureBase> GetTexture(const std::string& name) const;
  bool HasFloat(const std::string& name) const { return floats_.count(name) != 0; }
  bool HasVector(const std::string& name) const { return vectors_.count(name) != 0; }
  bool HasTexture(const std::string& name) const { return textures_.count(name) != 0; }
  bool HasMatrix(const std::string& name) const { return matrices_.count(name) != 0; }
  bool HasProperty(const std::string& name) const { return HasFloat(name) || HasVector(name) || HasTexture(name) || HasMatrix(name); }
  bool Empty() const { return floats_.empty() && vectors_.empty() && matrices_.empty() && textures_.empty(); }
  void Clear() { floats_.clear(); vectors_.clear(); matrices_.clear(); textures_.clear(); ++revision_; }
  uint32_t revision() const { return revision_; }

  const std::unordered_map<std::string, float>& floats() const { return floats_; }
  const std::unordered_map<std::string, glm::vec4>& vectors() const { return vectors_; }
  const std::unordered_map<std::string, glm::mat4>& matrices() const { return matrices_; }
  const std::unordered_map<std::string, std::shared_ptr<TextureBase>>& textures() const { return textures_; }

 private:
  std::unordered_map<std::string, float> floats_;
  std::unordered_map<std::string, glm::vec4> vectors_;
  std::unordered_map<std::string, glm::mat4> matrices_;
  std::unordered_map<std::string, std::shared_ptr<TextureBase>> textures_;
  uint32_t revision_ = 0;
};

class MaterialPropertyBlock : public ShaderProperties {};

class Material : public ShaderProperties {
 public:
  explicit Material(std::shared_ptr<Shader> shader);
  // By shader name; an unknown name logs a warning and uses "Unlit".
  static std::shared_ptr<Material> Create(const std::string& shaderName);
  static std::shared_ptr<Material> Create(std::shared_ptr<Shader> shader);
  std::shared_ptr<Material> Clone() const;

  std::shared_ptr<Shader> shader;
  std::string name;
  // -1: the shader's queue.
  int renderQueueOverride = -1;
  int renderQueue() const;

  glm::vec4 color() const;
  void color(const glm::vec4& value) { SetColor("_Color", value); }
  std::shared_ptr<TextureBase> mainTexture() const { return GetTexture("_MainTex"); }
  void mainTexture(std::shared_ptr<TextureBase> value) { SetTexture("_MainTex", std::move(value)); }
  // Texture scale (tiling) and offset per texture slot; defaults (1,1) and (0,0).
  void SetTextureScale(const std::string& name, glm::vec2 scale);
  void SetTextureOffset(const std::string& name, glm::vec2 offset);
  glm::vec2 GetTextureScale(const std::string& name) const;
  glm::vec2 GetTextureOffset(const std::string& name) const;
  glm::vec2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
  glm::vec2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void mainTextureScale(glm::vec2 v) { SetTextureScale("_MainTex", v); }
  void mainTextureOffset(glm::vec2 v) { SetTextureOffset("_MainTex", v); }
  // True for the copy a renderer made for itself.
  bool isInstance = false;
};

}  // namespace engine
