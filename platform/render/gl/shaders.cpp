/*
 * Builds the GLSL 3.30 text of the built-in programs from shared string pieces and selects a
 * vertex and fragment pair by shader name. BuiltIn joins the pieces in a fixed order: version
 * line, optional define, texture macro, lighting function, body, because GLSL needs a name
 * declared before it is used. The 2D overlay pair is self-contained and has its own function.
 * Nothing is compiled here, so a mismatch between two pieces appears only when the program is
 * built.
 */
#include "platform/render/gl/shaders.h"

namespace engine::gl_shaders {
namespace {

// The out names must match the inputs in kHeader, or the two stages do not link. Scale applies
// before offset: uv 0.5 with scale 2 and offset 0.25 gives 1.25. The second uv set passes through
// untouched.
const char* kVertex3D = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec2 aUv2;
layout(location = 4) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProj;
uniform mat3 uNormalMat;
uniform vec4 _MainTex_ST = vec4(1.0, 1.0, 0.0, 0.0);
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec2 vUv2;
out vec4 vColor;
void main() {
  vec4 wp = uModel * vec4(aPos, 1.0);
  vWorldPos = wp.xyz;
  vNormal = normalize(uNormalMat * aNormal);
  vUv = aUv * _MainTex_ST.xy + _MainTex_ST.zw;
  vUv2 = aUv2;
  vColor = aColor;
  gl_Position = uProj * uView * wp;
}
)";

// Needs a version line before it and works in either stage: the lit programs call Shade per
// fragment, grass per vertex. With the light side-on, dot is 0, wrap and bands are both 0.5, and
// diffuse is 0.25 * 0.45 + 0.5 * 0.55 = 0.3875. A channel at 1.0 rolls off to about 0.92, and
// brighter ones approach 1.0 without passing it.
const char* kLightingLib = R"(
uniform vec3 uLightDir = vec3(0.3, 0.8, -0.5);
uniform vec3 uLightColor = vec3(1.0);
uniform vec3 uAmbient = vec3(0.4);
uniform vec3 uCameraPos;
uniform float _RimPower = 3.0;
uniform float _RimStrength = 0.3;
// Soft toon look: a wrapped diffuse term pushed toward two bands, plus a rim light.
vec3 Shade(vec3 albedo, vec3 N, vec3 P) {
  vec3 L = normalize(uLightDir);
  float wrap = clamp(dot(N, L) * 0.5 + 0.5, 0.0, 1.0);
  float bands = smoothstep(0.42, 0.58, wrap);
  float diffuse = mix(wrap * wrap, bands, 0.55);
  vec3 V = normalize(uCameraPos - P);
  float rim = pow(1.0 - clamp(dot(N, V), 0.0, 1.0), _RimPower) * _RimStrength * (0.35 + 0.65 * wrap);
  vec3 c = albedo * (uAmbient + uLightColor * diffuse) + rim * (0.5 * uLightColor + 0.5);
  // Roll highlights off softly instead of clipping, so bright surfaces keep their shading.
  vec3 over = max(c - 0.78, 0.0);
  return min(c, 0.78) + 0.22 * (1.0 - exp(-over / 0.22));
}
)";

// MAIN_TEX(uv) samples the main texture; the white-texture variant (WHITE_MAIN_TEX defined)
// reads the constant the white texture would give, without a texture fetch.
const char* kMainTexLib = R"(
#ifdef WHITE_MAIN_TEX
#define MAIN_TEX(uv) vec4(1.0)
#else
uniform sampler2D _MainTex;
#define MAIN_TEX(uv) texture(_MainTex, uv)
#endif
)";

// Must be the first piece of a fragment source, because #version has to come before any other
// statement.
const char* kHeader = R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec2 vUv2;
in vec4 vColor;
out vec4 fragColor;
uniform vec4 _Color = vec4(1.0);
)";

// Interpolation shortens normals, so they are normalised again here. Back faces flip the normal,
// which lights both sides of a thin surface from their own side. Alpha bypasses Shade.
const char* kLitBody = R"(
void main() {
  vec4 albedo = MAIN_TEX(vUv) * _Color * vColor;
  vec3 N = normalize(gl_FrontFacing ? vNormal : -vNormal);
  fragColor = vec4(Shade(albedo.rgb, N, vWorldPos), albedo.a);
}
)";

const char* kUnlitBody = R"(
void main() {
  fragColor = MAIN_TEX(vUv) * _Color * vColor;
}
)";

// Writes window-space depth as grey and samples no texture, so BuiltIn joins it to kHeader without
// the texture macro.
const char* kDepthBody = R"(
void main() {
  fragColor = vec4(gl_FragCoord.z, gl_FragCoord.z, gl_FragCoord.z, 1.0);
}
)";

// Grass is lit per vertex: a blade is a few pixels wide, so the fragment program only picks the
// colour of the face it sees and multiplies the main texture.
const char* kGrassVertexHead = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec2 aUv2;
layout(location = 4) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProj;
uniform mat3 uNormalMat;
uniform vec4 _MainTex_ST = vec4(1.0, 1.0, 0.0, 0.0);
uniform vec4 _Time;
uniform float _WindStrength = 0.12;
uniform float _WindSpeed = 1.6;
uniform float _GrassHeight = 0.35;
uniform vec4 _Color = vec4(1.0);
uniform vec4 _Color2 = vec4(0.62, 0.86, 0.32, 1.0);
out vec2 vUv;
out vec4 vFront;  // lit colour of the face whose normal the mesh gives
out vec4 vBack;   // lit colour of the other face
)";

// Height is taken in model space, while the phase uses the world position, so tufts sharing a mesh
// still sway apart. The squared height keeps roots fixed: h = 0 gives no sway, h = 0.5 a quarter,
// and the clamp at 1.5 limits it to 2.25 times. Normals lean 65% towards up, so both faces take
// most of their light like the ground.
const char* kGrassVertexMain = R"(
void main() {
  vec4 wp = uModel * vec4(aPos, 1.0);
  float n = aUv2.x;
  float h = clamp(aPos.y / max(_GrassHeight, 1e-3), 0.0, 1.5);
  // Sway grows with height; the per-tuft noise de-synchronises neighbours.
  float phase = _Time.y * _WindSpeed + n * 6.2831 + wp.x * 0.6 + wp.z * 0.35;
  float sway = (sin(phase) * 0.7 + sin(phase * 2.3 + 1.7) * 0.3) * _WindStrength * h * h;
  wp.x += sway;
  wp.z += sway * 0.45;
  vec3 normal = normalize(uNormalMat * aNormal);
  vec4 base = mix(_Color, _Color2, clamp(n, 0.0, 1.0)) * aColor;
  base.rgb *= mix(0.55, 1.08, clamp(h, 0.0, 1.0));  // darker at the root
  const vec3 up = vec3(0.0, 1.0, 0.0);
  vFront = vec4(Shade(base.rgb, normalize(mix(up, normal, 0.35)), wp.xyz), base.a);
  vBack = vec4(Shade(base.rgb, normalize(mix(up, -normal, 0.35)), wp.xyz), base.a);
  vUv = aUv * _MainTex_ST.xy + _MainTex_ST.zw;
  gl_Position = uProj * uView * wp;
}
)";

// Has no version line of its own; BuiltIn puts one in front, followed by the optional define and
// the macro. kHeader cannot be used here because its inputs differ from what the grass vertex
// stage writes.
const char* kGrassFragment = R"(
in vec2 vUv;
in vec4 vFront;
in vec4 vBack;
out vec4 fragColor;
void main() { fragColor = (gl_FrontFacing ? vFront : vBack) * MAIN_TEX(vUv); }
)";

// Makes one oversized triangle from the vertex index, without vertex attributes. Indices 0, 1 and
// 2 give p = (0,0), (2,0), (0,2), so the corners lie at (-1,-1), (3,-1), (-1,3) and the visible
// square gets uvs from 0 to 1.
const char* kBlitVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kBlitFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform vec4 _Color = vec4(1.0);
void main() { fragColor = texture(_MainTex, vUv) * _Color; }
)";

// Rings move outward from the centre and fade with distance. An _Amount of 0 leaves the picture
// unchanged, and the 1e-5 test avoids dividing by zero at the centre itself.
const char* kRippleFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform float _Amount = 0.0;
uniform float _CenterX = 0.5;
uniform float _CenterY = 0.5;
uniform vec4 _Time;
void main() {
  vec2 d = vUv - vec2(_CenterX, _CenterY);
  float dist = length(d);
  vec2 dir = dist > 1e-5 ? d / dist : vec2(0.0);
  float wave = sin(dist * 48.0 - _Time.y * 12.0) * exp(-dist * 3.0);
  fragColor = texture(_MainTex, vUv + dir * wave * _Amount * 0.03);
}
)";

}  // namespace

// For an unknown name the result is false and the strings in out keep their old contents, but the
// variant flag is already cleared.
bool BuiltIn(const std::string& name, Source& out, bool whiteMainTex) {
  // The define goes after the version line and before kMainTexLib, whose #ifdef reads it.
  const std::string header = std::string(kHeader) + (whiteMainTex ? "#define WHITE_MAIN_TEX\n" : "") + kMainTexLib;
  const std::string lit = header + kLightingLib;
  out.whiteMainTexVariant = false;
  if (name == "Lit" || name == "Transparent") {
    // The flag says that the program has a white variant, not that this text is one, so it is true
    // for both values of whiteMainTex.
    out = {kVertex3D, lit + kLitBody, true};
  } else if (name == "Unlit" || name == "UnlitTransparent" || name == "Additive" || name == "VertexColor" ||
             name == "Sprite" || name == "Particle") {
    out = {kVertex3D, header + kUnlitBody, true};
  } else if (name == "Grass") {
    const std::string fragment = std::string("#version 330 core\n") + (whiteMainTex ? "#define WHITE_MAIN_TEX\n" : "") +
                                 kMainTexLib + kGrassFragment;
    out = {std::string(kGrassVertexHead) + kLightingLib + kGrassVertexMain, fragment, true};
  } else if (name == "Depth") {
    // Leaving out the third value keeps the flag at its default of false; the sources here and in
    // the two branches below are the same whatever whiteMainTex says.
    out = {kVertex3D, std::string(kHeader) + kDepthBody};
  } else if (name == "Blit") {
    out = {kBlitVertex, kBlitFragment};
  } else if (name == "Ripple") {
    out = {kBlitVertex, kRippleFragment};
  } else {
    return false;
  }
  return true;
}

// Pixel (0,0) maps to (-1,1), the top left, and (uScreenSize.x, uScreenSize.y) to (1,-1), so y
// runs down. uScreenSize must be non-zero, since both axes divide by it.
Source Overlay2D() {
  return {R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 4) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = vec4(aPos.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPos.y / uScreenSize.y * 2.0, 0.0, 1.0);
  vUv = vec2(aUv.x, 1.0 - aUv.y);  // picture space (y down) -> GL texture space
  vColor = aColor;
}
)",
          R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)"};
}

}  // namespace engine::gl_shaders
