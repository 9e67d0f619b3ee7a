#pragma once
// engine::GlProgram: a linked GLSL program with its uniforms looked up once, sorted by how
// often they change, and the values the program holds remembered, so that a value is sent only
// when it differs from what the program has.
//
// Scopes (see gl/shaders.h for the names; a built-in name declared with another type is a
// material value):
//   Draw      uModel, uNormalMat: per draw item.
//   Frame     uView, uProj, uCameraPos, uLightDir, uLightColor, uAmbient, _Time, uScreenSize:
//             per camera pass.
//   Material  everything else (values and samplers), resolved by name once per material,
//             property block and pass (MaterialBinding), not per draw.
// Samplers get a fixed texture unit each at link time (their order in the uniform list), so a
// draw only binds textures.
//
// Usage:
//   GlProgram p = LinkProgram(source, "Lit");    // p.ok false: logged, never drawn
//   if (GlProgram::Send(p.uniforms[i], values)) ++uploads;
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/gl/shaders.h"

namespace engine {

enum class UniformKind { Model, NormalMat, View, Proj, CameraPos, LightDir, LightColor, Ambient, Time, ScreenSize, Custom };
enum class UniformScope { Draw, Frame, Material };

struct UniformSlot {
  std::string name;  // without an array suffix
  GLenum type = 0;
  GLint location = -1;
  UniformKind kind = UniformKind::Custom;
  UniformScope scope = UniformScope::Material;
  int textureUnit = -1;    // samplers: the unit the program reads
  float defaults[16] = {}; // the value written in the GLSL
  float sent[16] = {};     // the value the program holds (when sentValid)
  bool sentValid = false;
};

struct GlProgram {
  GLuint id = 0;
  uint32_t revision = 0;  // the Shader revision it was built from
  bool ok = false;
  uint32_t index = 0;     // small number for sort keys
  std::vector<UniformSlot> uniforms;
  std::vector<uint16_t> drawSlots, frameSlots, materialSlots;  // indices into uniforms
  uint64_t framePass = 0;        // the pass whose frame values it holds
  uint64_t materialBinding = 0;  // the MaterialBinding whose values it holds

  // Float components of a uniform type (0 for samplers and types this backend does not set).
  static int Components(GLenum type);
  // Sends value (Components(type) floats) unless the program holds it already; true when sent.
  // The program must be current.
  static bool Send(UniformSlot& slot, const float* value);
};

// Compiles and links; on failure logs the GLSL log and returns a program with ok false.
// Leaves the new program current (the caller's state cache must forget the current program).
GlProgram LinkProgram(const gl_shaders::Source& source, const std::string& name);

}  // namespace engine
