/*
 * Turns a vertex and fragment source into a linked GL program, then records its active uniforms as
 * slots grouped by how often they change: per draw, per frame or per material. Send later uploads
 * a slot's value only when it differs from the last one sent. Everything needs a current GL
 * context, and Send also needs the slot's program in use, since glUniform calls act on the bound
 * program.
 */
#include "platform/render/gl/gl_program.h"

#include <cstring>

#include "platform/render/render_log.h"

namespace engine {
namespace {

// Returns 0 and fills log on failure; on success log is untouched and the caller must delete the
// shader.
GLuint Compile(GLenum type, const std::string& src, std::string& log) {
  GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    log = buf;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

struct Builtin {
  const char* name;
  GLenum type;
  UniformKind kind;
};
// A uniform with one of these names and types gets the renderer's value; with another type it
// is an ordinary material value.
constexpr Builtin kBuiltins[] = {
    {"uModel", GL_FLOAT_MAT4, UniformKind::Model},         {"uNormalMat", GL_FLOAT_MAT3, UniformKind::NormalMat},
    {"uView", GL_FLOAT_MAT4, UniformKind::View},           {"uProj", GL_FLOAT_MAT4, UniformKind::Proj},
    {"uCameraPos", GL_FLOAT_VEC3, UniformKind::CameraPos}, {"uLightDir", GL_FLOAT_VEC3, UniformKind::LightDir},
    {"uLightColor", GL_FLOAT_VEC3, UniformKind::LightColor}, {"uAmbient", GL_FLOAT_VEC3, UniformKind::Ambient},
    {"_Time", GL_FLOAT_VEC4, UniformKind::Time},           {"uScreenSize", GL_FLOAT_VEC2, UniformKind::ScreenSize}};

}  // namespace

// Number of floats in a value of this type; 0 marks types that Send refuses, such as samplers.
int GlProgram::Components(GLenum type) {
  switch (type) {
    case GL_FLOAT: return 1;
    case GL_FLOAT_VEC2: return 2;
    case GL_FLOAT_VEC3: return 3;
    case GL_FLOAT_VEC4: return 4;
    case GL_FLOAT_MAT3: return 9;
    case GL_FLOAT_MAT4: return 16;
    default: return 0;
  }
}

// Returns true only when a GL call was made. v must hold as many floats as Components gives for
// the slot's type.
bool GlProgram::Send(UniformSlot& u, const float* v) {
  const int n = Components(u.type);
  if (n == 0) return false;
  const size_t bytes = sizeof(float) * size_t(n);
  // Compares bytes, not numbers: -0 after +0 is sent again, an identical NaN is not. The copy is
  // only right while values reach this uniform through Send.
  if (u.sentValid && std::memcmp(u.sent, v, bytes) == 0) return false;
  std::memcpy(u.sent, v, bytes);
  u.sentValid = true;
  switch (u.type) {
    case GL_FLOAT: glUniform1fv(u.location, 1, v); break;
    case GL_FLOAT_VEC2: glUniform2fv(u.location, 1, v); break;
    case GL_FLOAT_VEC3: glUniform3fv(u.location, 1, v); break;
    case GL_FLOAT_VEC4: glUniform4fv(u.location, 1, v); break;
    case GL_FLOAT_MAT3: glUniformMatrix3fv(u.location, 1, GL_FALSE, v); break;
    case GL_FLOAT_MAT4: glUniformMatrix4fv(u.location, 1, GL_FALSE, v); break;
    default: break;
  }
  return true;
}

GlProgram LinkProgram(const gl_shaders::Source& src, const std::string& name) {
  GlProgram p;
  std::string log;
  GLuint vs = Compile(GL_VERTEX_SHADER, src.vertex, log);
  // Skipped when the vertex shader failed, so log keeps that first error.
  GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, src.fragment, log) : 0;
  if (!vs || !fs) {
    render_detail::LogError("shader '" + name + "' does not compile: " + log);
    if (vs) glDeleteShader(vs);
    return p;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, vs);
  glAttachShader(p.id, fs);
  glLinkProgram(p.id);
  // GL only marks an attached shader for deletion; it goes away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetProgramInfoLog(p.id, sizeof buf, nullptr, buf);
    render_detail::LogError("shader '" + name + "' does not link: " + buf);
    glDeleteProgram(p.id);
    p.id = 0;
    return p;
  }
  // glUniform1i below needs the program bound. It is still bound on return, replacing the
  // caller's.
  glUseProgram(p.id);
  GLint count = 0;
  glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
  int nextUnit = 0;
  for (GLint i = 0; i < count; ++i) {
    char nameBuf[256];
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(p.id, GLuint(i), sizeof nameBuf, nullptr, &size, &type, nameBuf);
    UniformSlot u;
    u.name = nameBuf;
    // GL reports an array as "name[0]". The slot keeps the bare name, while the location is asked
    // for with the full one.
    if (auto b = u.name.find('['); b != std::string::npos) u.name.resize(b);
    u.type = type;
    u.location = glGetUniformLocation(p.id, nameBuf);
    // Uniforms without a location, such as members of uniform blocks, cannot be set through
    // glUniform.
    if (u.location < 0) continue;
    // The size test keeps arrays out: an array named uView stays a material value.
    for (const Builtin& b : kBuiltins)
      if (u.name == b.name && type == b.type && size == 1) u.kind = b.kind;
    u.scope = u.kind == UniformKind::Custom                                            ? UniformScope::Material
              : (u.kind == UniformKind::Model || u.kind == UniformKind::NormalMat) ? UniformScope::Draw
                                                                                    : UniformScope::Frame;
    // Read before anything is sent, so these are the shader's own initial values, zero where it
    // gives none.
    if (type == GL_FLOAT || type == GL_FLOAT_VEC2 || type == GL_FLOAT_VEC3 || type == GL_FLOAT_VEC4 || type == GL_FLOAT_MAT4)
      glGetUniformfv(p.id, u.location, u.defaults);
    // Samplers get units 0, 1, 2 in the order GL lists them. The assignment is stored in the
    // program, so once is enough.
    if (type == GL_SAMPLER_2D) {
      u.textureUnit = nextUnit++;
      glUniform1i(u.location, u.textureUnit);
    }
    // Taken before the push_back, so it is the index the uniform is about to get. Indices stay
    // valid when the vector grows; pointers would not.
    const uint16_t slot = uint16_t(p.uniforms.size());
    (u.scope == UniformScope::Draw ? p.drawSlots : u.scope == UniformScope::Frame ? p.frameSlots : p.materialSlots).push_back(slot);
    p.uniforms.push_back(std::move(u));
  }
  p.ok = true;
  return p;
}

}  // namespace engine
