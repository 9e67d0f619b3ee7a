#pragma once
// GLSL 3.30 sources of the built-in shaders.
//
// Every 3D program gets these inputs and uniforms (custom shaders registered with
// Shader::Register may use any of them):
//   in  aPos (location 0), aNormal (1), aUv (2), aUv2 (3), aColor (4, white when absent)
//   uModel, uView, uProj (mat4), uNormalMat (mat3), uCameraPos (vec3),
//   uLightDir (vec3, unit, toward the light), uLightColor (vec3, colour x intensity),
//   uAmbient (vec3), _Time (vec4: t/20, t, 2t, 3t in scaled seconds).
// Any other uniform is looked up BY NAME in the renderer's property block, then the material,
// then the global shader values; when none has it, the default written in the GLSL applies.
// Samplers bind the named texture (white when missing). "<name>_ST" holds scale.xy/offset.zw.
// "Grass" lights each vertex (both faces) and only picks the face's colour per fragment.
#include <string>

namespace engine::gl_shaders {

struct Source {
  std::string vertex;
  std::string fragment;
  // The sources honour whiteMainTex below (a program that does not sample "_MainTex").
  bool whiteMainTexVariant = false;
};

// The built-in program for a shader name; false when there is none. whiteMainTex: the variant
// for draws whose main texture is the white default, which reads white without sampling (the
// same picture, one texture fetch less per fragment).
bool BuiltIn(const std::string& name, Source& out, bool whiteMainTex = false);
// The 2D batch program (screen pixels, picture-space uvs).
Source Overlay2D();

}  // namespace engine::gl_shaders
