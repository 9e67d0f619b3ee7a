#include "platform/render/gl/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/gl/shaders.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_log.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderer_2d.h"
#include "platform/render/renderers.h"
#include "platform/render/screen.h"
#include "platform/render/screen_capture.h"
#include "platform/render/text_mesh.h"

namespace engine {
namespace {

enum Attrib { kPos = 0, kNormal = 1, kUv = 2, kUv2 = 3, kColor = 4, kAttribCount = 5 };

struct DynVertex {
  glm::vec3 pos;
  glm::vec3 normal;
  glm::vec2 uv;
  glm::vec2 uv2;
  glm::vec4 color;
};

struct GlTexture {
  GLuint id = 0;
  uint32_t version = 0;
};

struct GlRenderTarget {
  GLuint fbo = 0, color = 0, depth = 0;  // depth: renderbuffer (ARGB32) or texture (Depth)
  uint32_t version = 0;
  int width = 0, height = 0;
  bool depthTexture = false;
};

struct GlMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  size_t vboCapacity = 0, iboCapacity = 0;
  uint32_t version = 0;
  bool valid = false;
  bool has[kAttribCount] = {};
  std::vector<std::pair<uint32_t, uint32_t>> submeshes;  // first index, count
};

enum class UniformKind { Model, View, Proj, NormalMat, CameraPos, LightDir, LightColor, Ambient, Time, ScreenSize, Custom };

struct UniformInfo {
  std::string name;
  GLenum type = 0;
  GLint location = -1;
  UniformKind kind = UniformKind::Custom;
  float defaults[16] = {};
};

struct Program {
  GLuint id = 0;
  uint32_t revision = 0;
  bool ok = false;
  std::vector<UniformInfo> uniforms;
};

struct Item {
  int queue = 2000;
  int sortingOrder = 0;
  float depth = 0.0f;
  const Material* material = nullptr;
  const Shader* shader = nullptr;
  const ShaderProperties* block = nullptr;
  const TextureBase* mainTexture = nullptr;  // overrides _MainTex (sprites, particles, text)
  GlMesh* mesh = nullptr;                    // nullptr: dynamic geometry
  uint32_t first = 0, count = 0;
  glm::mat4 model{1.0f};
};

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

Program Link(const gl_shaders::Source& src, const std::string& name) {
  Program p;
  std::string log;
  GLuint vs = Compile(GL_VERTEX_SHADER, src.vertex, log);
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
  GLint count = 0;
  glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char nameBuf[256];
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(p.id, GLuint(i), sizeof nameBuf, nullptr, &size, &type, nameBuf);
    UniformInfo u;
    u.name = nameBuf;
    if (auto b = u.name.find('['); b != std::string::npos) u.name.resize(b);
    u.type = type;
    u.location = glGetUniformLocation(p.id, nameBuf);
    if (u.location < 0) continue;
    static const std::pair<const char*, UniformKind> kBuiltins[] = {
        {"uModel", UniformKind::Model},         {"uView", UniformKind::View},
        {"uProj", UniformKind::Proj},           {"uNormalMat", UniformKind::NormalMat},
        {"uCameraPos", UniformKind::CameraPos}, {"uLightDir", UniformKind::LightDir},
        {"uLightColor", UniformKind::LightColor}, {"uAmbient", UniformKind::Ambient},
        {"_Time", UniformKind::Time},           {"uScreenSize", UniformKind::ScreenSize}};
    for (const auto& [n, k] : kBuiltins)
      if (u.name == n) u.kind = k;
    if (type == GL_FLOAT || type == GL_FLOAT_VEC2 || type == GL_FLOAT_VEC3 || type == GL_FLOAT_VEC4 ||
        type == GL_FLOAT_MAT4)
      glGetUniformfv(p.id, u.location, u.defaults);
    p.uniforms.push_back(u);
  }
  p.ok = true;
  return p;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

struct GlRenderer::Impl {
  std::unordered_map<uint64_t, GlTexture> textures;
  std::unordered_map<uint64_t, GlRenderTarget> targets;
  std::unordered_map<uint64_t, GlMesh> meshes;
  std::unordered_map<std::string, Program> programs;
  std::unordered_set<uint64_t> reportedBadMeshes;
  Program overlay;
  GLuint emptyVao = 0;
  GLuint dynVao = 0, dynVbo = 0, dynIbo = 0;
  size_t dynVboCap = 0, dynIboCap = 0;
  std::shared_ptr<Texture> softDot;
  std::shared_ptr<RenderTexture> screen;       // what cameras without a target draw into
  std::shared_ptr<RenderTexture> effectTemp;   // OnCameraImage destination
  std::shared_ptr<RenderTexture> blitTemp;     // copy when a blit reads and writes one texture
  RenderTexture* effectDst = nullptr;
  bool effectWritten = false;
  std::vector<DynVertex> dynVerts;
  std::vector<uint32_t> dynIdx;
  std::vector<Item> items;
  float time = 0.0f;
  RenderStats* stats = nullptr;

  Impl() {
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &dynVao);
    glGenBuffers(1, &dynVbo);
    glGenBuffers(1, &dynIbo);
    glBindVertexArray(dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo);
    const GLsizei stride = sizeof(DynVertex);
    glEnableVertexAttribArray(kPos);
    glVertexAttribPointer(kPos, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynVertex, pos)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynVertex, normal)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynVertex, uv)));
    glEnableVertexAttribArray(kUv2);
    glVertexAttribPointer(kUv2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynVertex, uv2)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynVertex, color)));
    glBindVertexArray(0);
    overlay = Link(gl_shaders::Overlay2D(), "overlay");
    // A soft round dot: the default particle picture.
    softDot = std::make_shared<Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const float dx = (float(x) + 0.5f) / 32.0f - 1.0f, dy = (float(y) + 0.5f) / 32.0f - 1.0f;
        const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        softDot->SetPixelRGBA(x, y, 0xFFFFFF00u | uint32_t(std::lround(a * a * (3.0f - 2.0f * a) * 255.0f)));
      }
    softDot->Apply();
  }

  ~Impl() {
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
    for (auto& [id, rt] : targets) DeleteTarget(rt);
    for (auto& [id, m] : meshes) DeleteMesh(m);
    for (auto& [n, p] : programs)
      if (p.id) glDeleteProgram(p.id);
    if (overlay.id) glDeleteProgram(overlay.id);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &dynVao);
    glDeleteBuffers(1, &dynVbo);
    glDeleteBuffers(1, &dynIbo);
  }

  static void DeleteTarget(GlRenderTarget& rt) {
    if (rt.fbo) glDeleteFramebuffers(1, &rt.fbo);
    if (rt.color) glDeleteTextures(1, &rt.color);
    if (rt.depth) {
      if (rt.depthTexture) glDeleteTextures(1, &rt.depth);
      else glDeleteRenderbuffers(1, &rt.depth);
    }
    rt = GlRenderTarget{};
  }
  static void DeleteMesh(GlMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    m = GlMesh{};
  }

  void ReleaseDead() {
    for (uint64_t id : TakeReleasedGpuResources()) {
      if (auto it = textures.find(id); it != textures.end()) {
        glDeleteTextures(1, &it->second.id);
        textures.erase(it);
      }
      if (auto it = targets.find(id); it != targets.end()) {
        DeleteTarget(it->second);
        targets.erase(it);
      }
      if (auto it = meshes.find(id); it != meshes.end()) {
        DeleteMesh(it->second);
        meshes.erase(it);
      }
      reportedBadMeshes.erase(id);
    }
  }

  // --- textures and targets -----------------------------------------------------------------

  GLuint TextureId(const Texture& tex) {
    GlTexture& t = textures[tex.resourceId()];
    if (t.id == 0) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    if (t.version != tex.version()) {
      t.version = tex.version();
      const int w = tex.width(), h = tex.height(), bpp = tex.bytesPerPixel();
      // GL's first row is the bottom one: upload the rows flipped.
      std::vector<uint8_t> flipped(tex.pixels().size());
      const size_t row = size_t(w) * size_t(bpp);
      for (int y = 0; y < h; ++y)
        std::memcpy(flipped.data() + size_t(h - 1 - y) * row, tex.pixels().data() + size_t(y) * row, row);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      if (tex.format() == TextureFormat::Alpha8) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, flipped.data());
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
      } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
      }
      const bool mips = tex.filterMode == FilterMode::Bilinear && tex.format() == TextureFormat::RGBA32 && w > 4 && h > 4;
      if (mips) glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                      tex.filterMode == FilterMode::Point ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, tex.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
      const GLint wrap = tex.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    return t.id;
  }

  GlRenderTarget& Target(RenderTexture& rt) {
    GlRenderTarget& t = targets[rt.resourceId()];
    if (t.fbo != 0 && t.version == rt.version() && t.width == rt.width() && t.height == rt.height()) return t;
    DeleteTarget(t);
    t.version = rt.version();
    t.width = rt.width();
    t.height = rt.height();
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    const GLint filter = rt.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = rt.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    if (rt.format() == RenderTextureFormat::Depth) {
      t.depthTexture = true;
      glGenTextures(1, &t.depth);
      glBindTexture(GL_TEXTURE_2D, t.depth);
      glTexImage2D(GL_TEXTURE_2D, 0, rt.depth() >= 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, t.width, t.height, 0,
                   GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
      glDrawBuffer(GL_NONE);
      glReadBuffer(GL_NONE);
    } else {
      glGenTextures(1, &t.color);
      glBindTexture(GL_TEXTURE_2D, t.color);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
      if (rt.depth() > 0) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
      }
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      render_detail::LogError("render texture '" + rt.name + "' framebuffer incomplete");
    rt.SetCreatedByBackend(true);
    return t;
  }

  GLuint SampleId(const TextureBase* tex) {
    if (!tex) return TextureId(*Texture::White());
    if (auto* t = dynamic_cast<const Texture*>(tex)) return TextureId(*t);
    if (auto* rt = dynamic_cast<const RenderTexture*>(tex)) {
      GlRenderTarget& target = Target(const_cast<RenderTexture&>(*rt));
      return target.depthTexture ? target.depth : target.color;
    }
    return TextureId(*Texture::White());
  }

  // --- meshes ---------------------------------------------------------------------------------

  GlMesh* MeshFor(const Mesh& mesh) {
    GlMesh& g = meshes[mesh.resourceId()];
    if (g.version == mesh.version() && g.vao) return g.valid ? &g : nullptr;
    g.version = mesh.version();
    const std::string problem = mesh.Validate();
    g.valid = problem.empty() && !mesh.vertices.empty();
    if (!problem.empty()) {
      if (reportedBadMeshes.insert(mesh.resourceId()).second)
        render_detail::LogError("mesh '" + mesh.name + "' not drawn: " + problem);
      return nullptr;
    }
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
    }
    const size_t n = mesh.vertices.size();
    g.has[kPos] = true;
    g.has[kNormal] = mesh.normals.size() == n;
    g.has[kUv] = mesh.uv.size() == n;
    g.has[kUv2] = mesh.uv2.size() == n;
    g.has[kColor] = mesh.colors.size() == n;
    size_t offsets[kAttribCount] = {};
    size_t bytes = 0;
    const size_t sizes[kAttribCount] = {sizeof(glm::vec3), sizeof(glm::vec3), sizeof(glm::vec2), sizeof(glm::vec2), sizeof(glm::vec4)};
    for (int a = 0; a < kAttribCount; ++a) {
      offsets[a] = bytes;
      if (g.has[a]) bytes += sizes[a] * n;
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    // Reuse the buffer while the data fits (meshes are replaced whole, often with the same size).
    if (bytes > g.vboCapacity) {
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), nullptr, GL_DYNAMIC_DRAW);
      g.vboCapacity = bytes;
    }
    const void* data[kAttribCount] = {mesh.vertices.data(), mesh.normals.data(), mesh.uv.data(), mesh.uv2.data(), mesh.colors.data()};
    const GLint comps[kAttribCount] = {3, 3, 2, 2, 4};
    for (int a = 0; a < kAttribCount; ++a) {
      if (!g.has[a]) {
        glDisableVertexAttribArray(GLuint(a));
        continue;
      }
      glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offsets[a]), GLsizeiptr(sizes[a] * n), data[a]);
      glEnableVertexAttribArray(GLuint(a));
      glVertexAttribPointer(GLuint(a), comps[a], GL_FLOAT, GL_FALSE, 0, reinterpret_cast<void*>(offsets[a]));
    }
    std::vector<uint32_t> all;
    all.reserve(mesh.indexCount());
    g.submeshes.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
      const auto& tri = mesh.GetTriangles(s);
      g.submeshes.emplace_back(uint32_t(all.size()), uint32_t(tri.size()));
      all.insert(all.end(), tri.begin(), tri.end());
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    const size_t ib = all.size() * sizeof(uint32_t);
    if (ib > g.iboCapacity) {
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ib), nullptr, GL_DYNAMIC_DRAW);
      g.iboCapacity = ib;
    }
    if (ib) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ib), all.data());
    glBindVertexArray(0);
    g.valid = !all.empty();
    return g.valid ? &g : nullptr;
  }

  // --- programs -------------------------------------------------------------------------------

  Program* ProgramFor(const Shader& shader) {
    Program& p = programs[shader.name()];
    if (p.revision == shader.revision() && (p.ok || p.revision != 0)) return p.ok ? &p : nullptr;
    if (p.id) glDeleteProgram(p.id);
    gl_shaders::Source src;
    if (!shader.desc().vertexSource.empty() && !shader.desc().fragmentSource.empty()) {
      src = {shader.desc().vertexSource, shader.desc().fragmentSource};
    } else if (!gl_shaders::BuiltIn(shader.name(), src)) {
      gl_shaders::BuiltIn(shader.desc().lit ? "Lit" : "Unlit", src);
    }
    p = Link(src, shader.name());
    p.revision = shader.revision();
    return p.ok ? &p : nullptr;
  }

  struct FrameUniforms {
    glm::mat4 view{1.0f}, proj{1.0f};
    glm::vec3 cameraPos{0.0f};
    glm::vec3 lightDir{0.3f, 0.8f, -0.5f};
    glm::vec3 lightColor{0.0f};
    glm::vec3 ambient{0.4f};
    glm::vec2 screenSize{1.0f};
  };

  void SetUniforms(const Program& p, const FrameUniforms& f, const glm::mat4& model, const ShaderProperties* block,
                   const ShaderProperties* material, const TextureBase* mainOverride) {
    int unit = 0;
    for (const UniformInfo& u : p.uniforms) {
      switch (u.kind) {
        case UniformKind::Model: glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(model)); continue;
        case UniformKind::View: glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(f.view)); continue;
        case UniformKind::Proj: glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(f.proj)); continue;
        case UniformKind::NormalMat: {
          const glm::mat3 n = glm::inverseTranspose(glm::mat3(model));
          glUniformMatrix3fv(u.location, 1, GL_FALSE, glm::value_ptr(n));
          continue;
        }
        case UniformKind::CameraPos: glUniform3fv(u.location, 1, glm::value_ptr(f.cameraPos)); continue;
        case UniformKind::LightDir: glUniform3fv(u.location, 1, glm::value_ptr(f.lightDir)); continue;
        case UniformKind::LightColor: glUniform3fv(u.location, 1, glm::value_ptr(f.lightColor)); continue;
        case UniformKind::Ambient: glUniform3fv(u.location, 1, glm::value_ptr(f.ambient)); continue;
        case UniformKind::Time: glUniform4f(u.location, time / 20.0f, time, time * 2.0f, time * 3.0f); continue;
        case UniformKind::ScreenSize: glUniform2fv(u.location, 1, glm::value_ptr(f.screenSize)); continue;
        case UniformKind::Custom: break;
      }
      if (u.type == GL_SAMPLER_2D) {
        const TextureBase* tex = nullptr;
        if (u.name == "_MainTex" && mainOverride) {
          tex = mainOverride;
        } else if (block && block->HasTexture(u.name)) {
          tex = block->GetTexture(u.name).get();
        } else if (material && material->HasTexture(u.name)) {
          tex = material->GetTexture(u.name).get();
        } else {
          tex = Shader::GetGlobalTexture(u.name).get();
        }
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, SampleId(tex));
        glUniform1i(u.location, unit);
        ++unit;
        continue;
      }
      // Values by name: block, material, globals, else the GLSL default.
      auto vec = [&](glm::vec4& out) {
        for (const ShaderProperties* src : {block, material})
          if (src && src->HasVector(u.name)) { out = src->GetVector(u.name); return true; }
        for (const ShaderProperties* src : {block, material})
          if (src && src->HasFloat(u.name)) { out = glm::vec4(src->GetFloat(u.name)); return true; }
        return false;
      };
      glm::vec4 v;
      switch (u.type) {
        case GL_FLOAT: {
          float value = u.defaults[0];
          bool found = false;
          for (const ShaderProperties* src : {block, material})
            if (!found && src && src->HasFloat(u.name)) { value = src->GetFloat(u.name); found = true; }
          if (!found) {
            const float g = Shader::GetGlobalFloat(u.name);
            if (g != 0.0f || Shader::GetGlobalVector(u.name) != glm::vec4(0.0f)) value = g;
          }
          glUniform1f(u.location, value);
          break;
        }
        case GL_FLOAT_VEC2:
        case GL_FLOAT_VEC3:
        case GL_FLOAT_VEC4: {
          if (!vec(v)) {
            v = Shader::GetGlobalVector(u.name);
            if (v == glm::vec4(0.0f)) v = glm::vec4(u.defaults[0], u.defaults[1], u.defaults[2], u.defaults[3]);
          }
          if (u.type == GL_FLOAT_VEC2) glUniform2f(u.location, v.x, v.y);
          else if (u.type == GL_FLOAT_VEC3) glUniform3f(u.location, v.x, v.y, v.z);
          else glUniform4f(u.location, v.x, v.y, v.z, v.w);
          break;
        }
        case GL_FLOAT_MAT4: {
          glm::mat4 m = Shader::GetGlobalMatrix(u.name);
          for (const ShaderProperties* src : {material, block})
            if (src && src->HasMatrix(u.name)) m = src->GetMatrix(u.name);
          glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(m));
          break;
        }
        default: break;
      }
    }
    glActiveTexture(GL_TEXTURE0);
  }

  static void ApplyState(const ShaderDesc& d) {
    if (d.depthTest) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    glDepthMask(d.depthWrite ? GL_TRUE : GL_FALSE);
    if (d.cull == CullMode::Off) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(d.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    switch (d.blend) {
      case BlendMode::Opaque: glDisable(GL_BLEND); break;
      case BlendMode::Alpha:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
      case BlendMode::Additive:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    }
  }

  // --- dynamic geometry -----------------------------------------------------------------------

  void AddQuad(const glm::vec3 c[4], const glm::vec2 uv[4], const glm::vec4& color, const glm::vec3& normal) {
    const uint32_t base = uint32_t(dynVerts.size());
    for (int i = 0; i < 4; ++i) dynVerts.push_back({c[i], normal, uv[i], glm::vec2(0.0f), color});
    // c[] is bottom-left, bottom-right, top-right, top-left seen from the front.
    for (uint32_t i : {0u, 3u, 2u, 0u, 2u, 1u}) dynIdx.push_back(base + i);
  }

  void BuildSprite(const SpriteRenderer& sr, const glm::vec3& toCamera) {
    const Sprite& s = *sr.sprite;
    const glm::vec2 size = s.worldSize();
    const glm::vec2 pv = s.pivot();
    const float x0 = -pv.x * size.x, x1 = (1.0f - pv.x) * size.x;
    const float y0 = -(1.0f - pv.y) * size.y, y1 = pv.y * size.y;
    const Rect uv = s.uvRect();
    float u0 = uv.xMin(), u1 = uv.xMax();
    float tb = 1.0f - uv.yMax(), tt = 1.0f - uv.yMin();  // picture space -> GL texture space
    if (sr.flipX) std::swap(u0, u1);
    if (sr.flipY) std::swap(tb, tt);
    const glm::mat4& m = sr.transform().localToWorldMatrix();
    const glm::vec3 c[4] = {glm::vec3(m * glm::vec4(x0, y0, 0, 1)), glm::vec3(m * glm::vec4(x1, y0, 0, 1)),
                            glm::vec3(m * glm::vec4(x1, y1, 0, 1)), glm::vec3(m * glm::vec4(x0, y1, 0, 1))};
    const glm::vec2 uvs[4] = {{u0, tb}, {u1, tb}, {u1, tt}, {u0, tt}};
    AddQuad(c, uvs, sr.color, toCamera);
  }

  void BuildParticles(const ParticleSystem& ps, const glm::vec3& camRight, const glm::vec3& camUp, const glm::vec3& toCamera) {
    const bool local = ps.main.simulationSpace == ParticleSystemSimulationSpace::Local;
    const glm::mat4& m = ps.transform().localToWorldMatrix();
    static const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Particle& p : ps.particles()) {
      const glm::vec3 pos = local ? glm::vec3(m * glm::vec4(p.position, 1.0f)) : p.position;
      const float half = ps.CurrentSize(p) * 0.5f;
      const float a = glm::radians(p.rotation);
      const glm::vec3 r = (camRight * std::cos(a) + camUp * std::sin(a)) * half;
      const glm::vec3 u = (camUp * std::cos(a) - camRight * std::sin(a)) * half;
      const glm::vec3 c[4] = {pos - r - u, pos + r - u, pos + r + u, pos - r + u};
      AddQuad(c, uvs, ps.CurrentColor(p), toCamera);
    }
  }

  void BuildLine(const LineRenderer& lr, const glm::vec3& cameraPos) {
    std::vector<glm::vec3> pts = lr.WorldPositions();
    if (pts.size() < 2) return;
    if (lr.loop) pts.push_back(pts.front());
    const size_t n = pts.size();
    const uint32_t base = uint32_t(dynVerts.size());
    for (size_t i = 0; i < n; ++i) {
      const float t = float(i) / float(n - 1);
      const glm::vec3 prev = pts[i == 0 ? 0 : i - 1], next = pts[i + 1 < n ? i + 1 : n - 1];
      glm::vec3 tangent = next - prev;
      if (glm::length(tangent) < 1e-6f) tangent = glm::vec3(1, 0, 0);
      glm::vec3 side = glm::cross(glm::normalize(tangent), cameraPos - pts[i]);
      side = glm::length(side) > 1e-6f ? glm::normalize(side) : glm::vec3(0, 1, 0);
      const float w = (lr.startWidth + (lr.endWidth - lr.startWidth) * t) * 0.5f;
      const glm::vec4 col = lr.startColor + (lr.endColor - lr.startColor) * t;
      const glm::vec3 normal = glm::normalize(cameraPos - pts[i] + glm::vec3(1e-6f));
      dynVerts.push_back({pts[i] - side * w, normal, {t, 0}, {0, 0}, col});
      dynVerts.push_back({pts[i] + side * w, normal, {t, 1}, {0, 0}, col});
    }
    for (uint32_t i = 0; i + 1 < uint32_t(n); ++i) {
      const uint32_t a = base + i * 2;
      for (uint32_t k : {a, a + 1, a + 3, a, a + 3, a + 2}) dynIdx.push_back(k);
    }
  }

  void BuildText(const TextMesh& tm, const GlyphAtlas& atlas) {
    std::vector<std::string> lines(1);
    for (char c : tm.text) {
      if (c == '\n') lines.emplace_back();
      else lines.back() += c;
    }
    const float scale = tm.lineHeight() / std::max(1.0f, atlas.lineHeight());
    const float lineH = tm.lineHeight();
    const float blockH = lineH * float(lines.size());
    const int col = int(tm.anchor) % 3, row = int(tm.anchor) / 3;
    const float top = row == 0 ? 0.0f : row == 1 ? blockH * 0.5f : blockH;
    float blockW = 0.0f;
    for (const auto& l : lines) blockW = std::max(blockW, atlas.MeasureLine(l) * scale);
    const float left = col == 0 ? 0.0f : col == 1 ? -blockW * 0.5f : -blockW;
    const glm::mat4& m = tm.transform().localToWorldMatrix();
    const glm::vec3 normal = glm::normalize(glm::vec3(m * glm::vec4(0, 0, -1, 0)));
    for (size_t li = 0; li < lines.size(); ++li) {
      const float w = atlas.MeasureLine(lines[li]) * scale;
      float pen = left + (tm.alignment == TextAlignment::Left ? 0.0f : tm.alignment == TextAlignment::Center ? (blockW - w) * 0.5f : blockW - w);
      const float baseline = top - atlas.ascender() * scale - lineH * float(li);
      for (uint32_t cp : GlyphAtlas::DecodeUtf8(lines[li])) {
        const GlyphAtlas::Glyph* g = atlas.Find(cp);
        if (!g) continue;
        if (g->size.x > 0 && g->size.y > 0) {
          const float x0 = pen + g->bearing.x * scale, x1 = x0 + g->size.x * scale;
          const float y1 = baseline + g->bearing.y * scale, y0 = y1 - g->size.y * scale;
          const glm::vec3 c[4] = {glm::vec3(m * glm::vec4(x0, y0, 0, 1)), glm::vec3(m * glm::vec4(x1, y0, 0, 1)),
                                  glm::vec3(m * glm::vec4(x1, y1, 0, 1)), glm::vec3(m * glm::vec4(x0, y1, 0, 1))};
          const float tb = 1.0f - g->uv.yMax(), tt = 1.0f - g->uv.yMin();
          const glm::vec2 uvs[4] = {{g->uv.xMin(), tb}, {g->uv.xMax(), tb}, {g->uv.xMax(), tt}, {g->uv.xMin(), tt}};
          AddQuad(c, uvs, tm.color, normal);
        }
        pen += g->advance * scale;
      }
    }
  }

  void UploadDynamic() {
    glBindVertexArray(dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
    const size_t vb = dynVerts.size() * sizeof(DynVertex), ib = dynIdx.size() * sizeof(uint32_t);
    if (vb > dynVboCap) {
      dynVboCap = std::max(vb, dynVboCap * 2);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(dynVboCap), nullptr, GL_STREAM_DRAW);
    }
    if (vb) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vb), dynVerts.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo);
    if (ib > dynIboCap) {
      dynIboCap = std::max(ib, dynIboCap * 2);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(dynIboCap), nullptr, GL_STREAM_DRAW);
    }
    if (ib) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ib), dynIdx.data());
  }

  // --- one camera -----------------------------------------------------------------------------

  void RenderCamera(RenderSystem& system, Camera& cam) {
    RenderTexture* targetRt = cam.targetTexture ? cam.targetTexture.get() : screen.get();
    GlRenderTarget& target = Target(*targetRt);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    const Rect pr = cam.pixelRect();
    const GLint vx = GLint(std::lround(pr.x)), vw = GLint(std::lround(pr.width)), vh = GLint(std::lround(pr.height));
    const GLint vy = GLint(target.height) - GLint(std::lround(pr.y)) - vh;
    if (vw <= 0 || vh <= 0) return;
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (cam.clearFlags) {
      case CameraClearFlags::Skybox:
      case CameraClearFlags::SolidColor:
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
      case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
      case CameraClearFlags::Nothing: break;
    }
    glDisable(GL_SCISSOR_TEST);

    FrameUniforms f;
    f.view = cam.worldToCameraMatrix();
    f.proj = cam.projectionMatrix();
    f.cameraPos = cam.transform().position();
    f.screenSize = glm::vec2(float(vw), float(vh));
    f.ambient = glm::vec3(RenderSettings::ambientLight);
    if (Light* light = system.MainLight()) {
      f.lightDir = -light->transform().forward();
      f.lightColor = glm::vec3(light->color) * light->intensity;
    }
    const glm::quat camRot = cam.transform().rotation();
    const glm::vec3 camRight = camRot * glm::vec3(1, 0, 0), camUp = camRot * glm::vec3(0, 1, 0);
    const glm::vec3 camFwd = camRot * glm::vec3(0, 0, 1);

    items.clear();
    dynVerts.clear();
    dynIdx.clear();
    const Shader* replacement = cam.replacementShader().get();
    const std::string& replacementTag = cam.replacementTag();
    auto pick = [&](const Material* m) -> const Shader* {
      const Shader* s = m && m->shader ? m->shader.get() : nullptr;
      if (!replacement) return s;
      if (replacementTag.empty()) return replacement;
      return s && s->desc().tag == replacementTag ? replacement : nullptr;
    };
    auto visible = [&](const Component& c) {
      return c.isActiveAndEnabled() && ((cam.cullingMask >> (c.gameObject().layer() & 31)) & 1u);
    };
    auto depthOf = [&](const glm::vec3& p) { return glm::dot(p - f.cameraPos, camFwd); };
    auto addDynamic = [&](const Renderer& r, const TextureBase* tex, uint32_t firstIndex) {
      const uint32_t count = uint32_t(dynIdx.size()) - firstIndex;
      if (count == 0) return;
      const Material* m = r.sharedMaterial().get();
      const Shader* s = pick(m);
      if (!s) return;
      Item it;
      it.queue = m ? m->renderQueue() : s->renderQueue();
      it.sortingOrder = r.sortingOrder;
      it.depth = depthOf(r.transform().position());
      it.material = m;
      it.shader = s;
      it.block = r.propertyBlock();
      it.mainTexture = tex;
      it.first = firstIndex;
      it.count = count;
      items.push_back(it);
    };

    for (Renderer* r : system.renderers()) {
      if (!visible(*r)) continue;
      if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
        MeshFilter* mf = mr->gameObject().GetComponent<MeshFilter>();
        if (!mf || !mf->resolvedMesh()) continue;
        GlMesh* gm = MeshFor(*mf->sharedMesh);
        if (!gm || gm->submeshes.empty()) continue;
        const glm::mat4& model = mr->transform().localToWorldMatrix();
        const float d = depthOf(glm::vec3(model[3]));
        for (size_t i = 0; i < mr->sharedMaterials.size(); ++i) {
          const Material* m = mr->sharedMaterials[i].get();
          if (!m) continue;
          const Shader* s = pick(m);
          if (!s) continue;
          const auto& sub = gm->submeshes[std::min(i, gm->submeshes.size() - 1)];
          if (sub.second == 0) continue;
          Item it;
          it.queue = m->renderQueue();
          it.sortingOrder = mr->sortingOrder;
          it.depth = d;
          it.material = m;
          it.shader = s;
          it.block = mr->propertyBlock(i);
          it.mesh = gm;
          it.first = sub.first;
          it.count = sub.second;
          it.model = model;
          items.push_back(it);
        }
      } else if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
        if (!sr->sprite) continue;
        const uint32_t first = uint32_t(dynIdx.size());
        BuildSprite(*sr, -camFwd);
        addDynamic(*sr, sr->sprite->texture().get(), first);
      } else if (auto* lr = dynamic_cast<LineRenderer*>(r)) {
        const uint32_t first = uint32_t(dynIdx.size());
        BuildLine(*lr, f.cameraPos);
        const Material* m = lr->sharedMaterial().get();
        addDynamic(*lr, m && m->mainTexture() ? nullptr : Texture::White().get(), first);
      } else if (auto* tm = dynamic_cast<TextMesh*>(r)) {
        auto atlas = GlyphAtlas::Default();
        if (!atlas || tm->text.empty()) continue;
        const uint32_t first = uint32_t(dynIdx.size());
        BuildText(*tm, *atlas);
        addDynamic(*tm, atlas->texture().get(), first);
      }
    }
    for (ParticleSystem* ps : system.particleSystems()) {
      if (!visible(*ps) || ps->particleCount() == 0) continue;
      const uint32_t first = uint32_t(dynIdx.size());
      BuildParticles(*ps, camRight, camUp, -camFwd);
      const uint32_t count = uint32_t(dynIdx.size()) - first;
      const Material* m = ps->material.get();
      const Shader* s = pick(m);
      if (!s || count == 0) continue;
      Item it;
      it.queue = m ? m->renderQueue() : Shader::kQueueTransparent;
      it.depth = depthOf(ps->transform().position());
      it.material = m;
      it.shader = s;
      it.mainTexture = m && m->mainTexture() ? nullptr : softDot.get();
      it.first = first;
      it.count = count;
      items.push_back(it);
    }
    UploadDynamic();

    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      if (a.queue != b.queue) return a.queue < b.queue;
      const bool transparent = a.queue > 2500;
      if (transparent) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.depth > b.depth;
      }
      if (a.shader != b.shader) return a.shader < b.shader;
      return a.depth < b.depth;
    });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // front faces wind clockwise in this left-handed world
    const Program* current = nullptr;
    for (const Item& it : items) {
      Program* p = ProgramFor(*it.shader);
      if (!p) continue;
      if (p != current) {
        glUseProgram(p->id);
        current = p;
      }
      ApplyState(it.shader->desc());
      SetUniforms(*p, f, it.model, it.block, it.material, it.mainTexture);
      if (it.mesh) {
        glBindVertexArray(it.mesh->vao);
        // Absent streams read constant defaults (global state, so set them each draw).
        if (!it.mesh->has[kNormal]) glVertexAttrib3f(kNormal, 0, 1, 0);
        if (!it.mesh->has[kUv]) glVertexAttrib2f(kUv, 0, 0);
        if (!it.mesh->has[kUv2]) glVertexAttrib2f(kUv2, 0, 0);
        if (!it.mesh->has[kColor]) glVertexAttrib4f(kColor, 1, 1, 1, 1);
      } else {
        glBindVertexArray(dynVao);
      }
      glDrawElements(GL_TRIANGLES, GLsizei(it.count), GL_UNSIGNED_INT, reinterpret_cast<void*>(size_t(it.first) * sizeof(uint32_t)));
      ++stats->drawCalls;
      stats->triangles += it.count / 3;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    ++stats->cameras;
  }

  // Copies src into dst (nullptr dst: the screen buffer) through a blit-style program.
  void DoBlit(RenderTexture* src, RenderTexture* dst, Material* material) {
    RenderTexture* out = dst ? dst : screen.get();
    if (out == effectDst) effectWritten = true;
    if (src == out) {
      // Reading and writing one texture is undefined: go through a copy.
      if (!blitTemp || blitTemp->width() != src->width() || blitTemp->height() != src->height())
        blitTemp = std::make_shared<RenderTexture>(src->width(), src->height(), 0);
      DoBlit(src, blitTemp.get(), nullptr);
      src = blitTemp.get();
    }
    const Shader* shader = nullptr;
    if (material && material->shader && !material->shader->desc().depthTest) shader = material->shader.get();
    static const std::shared_ptr<Shader> blit = Shader::Find("Blit");
    if (!shader) shader = blit.get();
    Program* p = ProgramFor(*shader);
    if (!p) return;
    GlRenderTarget& t = Target(*out);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, t.width, t.height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(p->id);
    FrameUniforms f;
    f.screenSize = glm::vec2(float(t.width), float(t.height));
    SetUniforms(*p, f, glm::mat4(1.0f), nullptr, material, src);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
  }

  void DrawOverlay(const Renderer2D& r, int width, int height) {
    if (r.indices().empty() || !overlay.ok) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    dynVerts.clear();
    dynVerts.reserve(r.vertices().size());
    for (const Vertex2D& v : r.vertices()) dynVerts.push_back({glm::vec3(v.position, 0.0f), glm::vec3(0, 0, -1), v.uv, glm::vec2(0), v.colour});
    dynIdx = r.indices();
    UploadDynamic();
    glUseProgram(overlay.id);
    for (const UniformInfo& u : overlay.uniforms) {
      if (u.name == "uScreenSize") glUniform2f(u.location, float(width), float(height));
      if (u.name == "uTex") glUniform1i(u.location, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    for (const Batch2D& b : r.batches()) {
      glBindTexture(GL_TEXTURE_2D, SampleId(b.texture));
      if (b.scissor) {
        glEnable(GL_SCISSOR_TEST);
        const GLint sx = GLint(std::floor(b.clip.xMin())), sw = GLint(std::ceil(b.clip.xMax())) - sx;
        const GLint sh = GLint(std::ceil(b.clip.yMax())) - GLint(std::floor(b.clip.yMin()));
        glScissor(sx, height - GLint(std::floor(b.clip.yMin())) - sh, std::max(0, sw), std::max(0, sh));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT, reinterpret_cast<void*>(size_t(b.firstIndex) * sizeof(uint32_t)));
      ++stats->drawCalls;
    }
    stats->overlayTriangles = int(r.triangleCount());
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
};

// ---------------------------------------------------------------------------------------------

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) { impl_->stats = &stats_; }
GlRenderer::~GlRenderer() = default;

void GlRenderer::RenderFrame(RenderSystem& system) {
  Impl& m = *impl_;
  stats_ = RenderStats{};
  m.ReleaseDead();
  m.time = system.world().time().time();
  const int W = Screen::width(), H = Screen::height();
  if (!m.screen) {
    m.screen = std::make_shared<RenderTexture>(W, H, 24);
    m.screen->name = "screen";
  }
  m.screen->SetSize(W, H);
  // Nothing drawn stays black rather than showing the last frame.
  glBindFramebuffer(GL_FRAMEBUFFER, m.Target(*m.screen).fbo);
  glViewport(0, 0, W, H);
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  for (Camera* cam : system.SortedCameras()) {
    if (!cam->isActiveAndEnabled()) continue;
    m.RenderCamera(system, *cam);
    GameObject& obj = cam->gameObject();
    SendCameraRendered(obj, *cam);
    // Post effects: components on the camera copy src to dst through their materials.
    RenderTexture* src = cam->targetTexture ? cam->targetTexture.get() : m.screen.get();
    if (!m.effectTemp || m.effectTemp->width() != src->width() || m.effectTemp->height() != src->height())
      m.effectTemp = std::make_shared<RenderTexture>(src->width(), src->height(), 0);
    m.effectDst = m.effectTemp.get();
    m.effectWritten = false;
    SendCameraImage(obj, src, m.effectTemp.get());
    m.effectDst = nullptr;
    if (m.effectWritten) m.DoBlit(m.effectTemp.get(), src, nullptr);
  }

  // Present: the screen buffer to the window, then the 2D layer on top.
  GlRenderTarget& screen = m.Target(*m.screen);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, screen.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, W, H, 0, 0, W, H, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  Renderer2D overlay;
  overlay.RunDrawers({W, H});
  m.DrawOverlay(overlay, W, H);

  for (const std::string& path : ScreenCapture::TakeRequests()) {
    std::string error;
    if (!CaptureScreenshot(path, &error)) render_detail::LogError("screenshot failed: " + error);
  }
}

void GlRenderer::Blit(RenderTexture* src, RenderTexture* dst, Material* material) {
  if (!src) src = impl_->screen.get();
  if (!src) return;
  impl_->DoBlit(src, dst, material);
}

bool GlRenderer::ReadPixels(std::vector<uint8_t>& out, int& w, int& h) {
  w = Screen::width();
  h = Screen::height();
  std::vector<uint8_t> raw(size_t(w) * size_t(h) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  if (glGetError() != GL_NO_ERROR) return false;
  out.resize(raw.size());
  const size_t row = size_t(w) * 4;
  for (int y = 0; y < h; ++y) std::memcpy(out.data() + size_t(y) * row, raw.data() + size_t(h - 1 - y) * row, row);
  for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;  // the window is opaque
  return true;
}

bool GlRenderer::ReadRenderTexture(RenderTexture& rt, std::vector<uint8_t>& out) {
  if (rt.format() != RenderTextureFormat::ARGB32) return false;
  GlRenderTarget& t = impl_->Target(rt);
  std::vector<uint8_t> raw(size_t(t.width) * size_t(t.height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  out.resize(raw.size());
  const size_t row = size_t(t.width) * 4;
  for (int y = 0; y < t.height; ++y) std::memcpy(out.data() + size_t(y) * row, raw.data() + size_t(t.height - 1 - y) * row, row);
  return true;
}

bool GlRenderer::CaptureScreenshot(const std::string& path, std::string* outError) {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  if (!ReadPixels(px, w, h)) {
    if (outError) *outError = "cannot read the window's pixels";
    return false;
  }
  return WritePng(path, w, h, px, outError);
}

}  // namespace engine
