#pragma once
// engine::Shader: a named way of drawing, and the global shader values.
//
// Usage:
//   auto lit = engine::Shader::Find("Lit");          // nullptr (and a warning) for unknown names
//   material->shader = lit;
//   engine::Shader::SetGlobalTexture("_ShadowTex", depthTarget);
//   engine::Shader::SetGlobalMatrix("_ShadowMatrix", m);
//
// Built-in shaders (the GL backend has their programs):
//   "Unlit"        colour x main texture, no lighting
//   "Lit"          directional light + ambient, a soft toon-like ramp and a rim light
//   "Transparent"  like "Lit", alpha blended, drawn after opaque objects, no depth write
//   "UnlitTransparent"  like "Unlit", alpha blended
//   "Additive"     unlit, added onto the picture (glows, sparks)
//   "VertexColor"  vertex colour x colour, unlit
//   "Grass"        lit grass: uv2.x is a per-tuft noise value that drives wind sway and
//                  colour variation between "_Color" and "_Color2"; reads "_WindStrength",
//                  "_WindSpeed" and the global "_Time". Lit per vertex (both faces; a blade is
//                  a few pixels wide), the main texture multiplies the lit colour per fragment
//   "Sprite"       sprites: alpha blended, unlit, vertex colour
//   "Particle"     particles: alpha blended, unlit, vertex colour, soft round default texture
//   "Depth"        writes the view depth 0..1 into colour (replacement shader for shadow maps)
//   "Blit"         copies "_MainTex" (post effects start from this)
//   "Ripple"       full-screen ripple post effect: "_Amount", "_CenterX", "_CenterY"
// Game code may add its own: Shader::Register(name, desc) with GLSL sources (see ShaderDesc).
//
// Render queue: objects draw in queue order (opaque 2000 first, front to back; transparent 3000
// last, back to front); see platform/render/draw_list.h.
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace engine {

enum class BlendMode { Opaque, Alpha, Additive };
enum class CullMode { Back, Front, Off };

struct ShaderDesc {
  int renderQueue = 2000;
  BlendMode blend = BlendMode::Opaque;
  bool depthWrite = true;
  bool depthTest = true;
  CullMode cull = CullMode::Back;
  bool lit = false;
  // How far (world units) the vertex program may move a vertex away from the mesh; culling
  // widens the mesh's bounds by it (0: vertices stay where the mesh puts them).
  float vertexDisplacement = 0.0f;
  std::string tag;             // "RenderType" tag used by replacement shaders
  // Custom GLSL 3.30 sources; empty: the backend's built-in program of the same name.
  // Custom programs get the same uniforms as the built-ins (see gl/shaders.h).
  std::string vertexSource;
  std::string fragmentSource;
};

class Shader {
 public:
  static constexpr int kQueueGeometry = 2000;
  static constexpr int kQueueAlphaTest = 2450;
  static constexpr int kQueueTransparent = 3000;
  static constexpr int kQueueOverlay = 4000;

  // Built-in or registered shader by name; nullptr with a warning when unknown.
  static std::shared_ptr<Shader> Find(const std::string& name);
  // Adds (or replaces) a named shader.
  static std::shared_ptr<Shader> Register(const std::string& name, const ShaderDesc& desc);

  const std::string& name() const { return name_; }
  const ShaderDesc& desc() const { return desc_; }
  int renderQueue() const { return desc_.renderQueue; }
  // Bumped when Register() replaces the program (the backend recompiles).
  uint32_t revision() const { return revision_; }

  // --- global values (read by every shader that declares them) ---
  static void SetGlobalFloat(const std::string& name, float value);
  static void SetGlobalVector(const std::string& name, const glm::vec4& value);
  static void SetGlobalColor(const std::string& name, const glm::vec4& value) { SetGlobalVector(name, value); }
  static void SetGlobalMatrix(const std::string& name, const glm::mat4& value);
  static void SetGlobalTexture(const std::string& name, std::shared_ptr<TextureBase> value);
  static float GetGlobalFloat(const std::string& name);           // 0 when unset
  static glm::vec4 GetGlobalVector(const std::string& name);      // zero when unset
  static glm::mat4 GetGlobalMatrix(const std::string& name);      // identity when unset
  static std::shared_ptr<TextureBase> GetGlobalTexture(const std::string& name);
  static void ClearGlobals();

  Shader(std::string name, ShaderDesc desc) : name_(std::move(name)), desc_(std::move(desc)) {}

 private:
  std::string name_;
  ShaderDesc desc_;
  uint32_t revision_ = 1;
};

}  // namespace engine
