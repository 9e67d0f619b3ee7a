/*
 * Holds the process-wide table of named shaders and the global values set for them. The first call
 * to Registry() fills the table with the built-in entries; Find then reads it, and Register adds
 * an entry or overwrites one in place. Global values live in a separate store with one map per
 * type, so ClearGlobals empties them without touching the shaders.
 */
#include "platform/render/shader.h"

#include <unordered_map>

#include "platform/core/process_reset.h"
#include "platform/render/render_log.h"

namespace engine {
namespace {

struct Globals {
  std::unordered_map<std::string, float> floats;
  std::unordered_map<std::string, glm::vec4> vectors;
  std::unordered_map<std::string, glm::mat4> matrices;
  std::unordered_map<std::string, std::shared_ptr<TextureBase>> textures;
};
// Created on first call, so it is ready even when used during the start-up of other static
// objects.
Globals& G() {
  static Globals g;
  return g;
}
// The values a game's cameras published (the shadow texture among them) go with the game.
const ProcessReset resetGlobals{&Shader::ClearGlobals};

std::unordered_map<std::string, std::shared_ptr<Shader>>& Registry() {
  // The lambda runs once, on the first call; later calls return the same table with whatever
  // Register changed.
  static std::unordered_map<std::string, std::shared_ptr<Shader>> reg = [] {
    std::unordered_map<std::string, std::shared_ptr<Shader>> r;
    auto add = [&](const char* name, ShaderDesc d) { r[name] = std::make_shared<Shader>(name, d); };
    ShaderDesc opaque;
    opaque.tag = "Opaque";
    ShaderDesc lit = opaque;
    lit.lit = true;
    // The descriptions below are built by copying, so order matters: a field set on alpha reaches
    // litAlpha, additive, sprite and particle, including the queue, the disabled depth write and
    // the "Transparent" tag.
    ShaderDesc alpha;
    alpha.renderQueue = Shader::kQueueTransparent;
    alpha.blend = BlendMode::Alpha;
    alpha.depthWrite = false;
    alpha.tag = "Transparent";
    ShaderDesc litAlpha = alpha;
    litAlpha.lit = true;
    ShaderDesc additive = alpha;
    additive.blend = BlendMode::Additive;
    ShaderDesc sprite = alpha;
    sprite.cull = CullMode::Off;
    ShaderDesc grass = lit;
    grass.cull = CullMode::Off;
    grass.tag = "Grass";
    // Wind sway moves a blade's tip at most _WindStrength x 1.5^2 sideways (0.27 at the default
    // 0.12); the margin covers strengths up to 0.2.
    grass.vertexDisplacement = 0.45f;
    // Ignores depth and facing, so a full-screen pass covers the picture whatever was drawn
    // before; its tag stays empty.
    ShaderDesc blit;
    blit.depthTest = false;
    blit.depthWrite = false;
    blit.cull = CullMode::Off;
    blit.renderQueue = Shader::kQueueOverlay;
    add("Unlit", opaque);
    add("Lit", lit);
    add("Transparent", litAlpha);
    add("UnlitTransparent", alpha);
    add("Additive", additive);
    add("VertexColor", opaque);
    add("Grass", grass);
    add("Sprite", sprite);
    ShaderDesc particle = sprite;
    add("Particle", particle);
    add("Depth", opaque);
    add("Blit", blit);
    add("Ripple", blit);
    return r;
  }();
  return reg;
}

}  // namespace

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
  auto& reg = Registry();
  auto it = reg.find(name);
  if (it == reg.end()) {
    render_detail::LogWarning("Shader not found: '" + name + "'");
    return nullptr;
  }
  return it->second;
}

std::shared_ptr<Shader> Shader::Register(const std::string& name, const ShaderDesc& desc) {
  auto& reg = Registry();
  auto it = reg.find(name);
  if (it != reg.end()) {
    // Keep the object so materials that hold it see the new program.
    it->second->desc_ = desc;
    // Revisions start at 1, so the first replacement gives 2. Registering over a built-in name
    // such as "Lit" takes this path too.
    ++it->second->revision_;
    return it->second;
  }
  auto s = std::make_shared<Shader>(name, desc);
  reg[name] = s;
  return s;
}

// Each type has its own map, so a float and a vector may share a name without overwriting each
// other.
void Shader::SetGlobalFloat(const std::string& name, float value) { G().floats[name] = value; }
void Shader::SetGlobalVector(const std::string& name, const glm::vec4& value) { G().vectors[name] = value; }
void Shader::SetGlobalMatrix(const std::string& name, const glm::mat4& value) { G().matrices[name] = value; }
void Shader::SetGlobalTexture(const std::string& name, std::shared_ptr<TextureBase> value) { G().textures[name] = std::move(value); }
float Shader::GetGlobalFloat(const std::string& name) {
  // Uses find rather than operator[], so reading an unset name does not add an entry.
  auto it = G().floats.find(name);
  return it == G().floats.end() ? 0.0f : it->second;
}
glm::vec4 Shader::GetGlobalVector(const std::string& name) {
  auto it = G().vectors.find(name);
  return it == G().vectors.end() ? glm::vec4(0.0f) : it->second;
}
glm::mat4 Shader::GetGlobalMatrix(const std::string& name) {
  auto it = G().matrices.find(name);
  return it == G().matrices.end() ? glm::mat4(1.0f) : it->second;
}
std::shared_ptr<TextureBase> Shader::GetGlobalTexture(const std::string& name) {
  auto it = G().textures.find(name);
  return it == G().textures.end() ? nullptr : it->second;
}
// Replacing the whole store also releases the texture references it held.
void Shader::ClearGlobals() { G() = Globals{}; }

}  // namespace engine
