/*
 * Draws a frame with OpenGL: the enabled cameras in turn, then their image effects, then the 2D
 * layer over the result. For a camera, the scene's renderers and particle systems become draw
 * items that name a binding (a program with resolved values and textures) and a range of indices,
 * and these are sorted by key and drawn. GL copies of textures, targets, meshes and programs are
 * kept by id or name and rebuilt when the version or revision of their source changes. GL state
 * goes through one cache, so code that calls GL directly must restore the state or make the cache
 * forget it.
 */
#include "platform/render/gl/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_state.h"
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

// Vertex attribute locations, which also index kAttribDefaults, GlMesh::has and the parallel
// arrays in MeshFor. A new or moved stream has to change in all of them, and in the attribute
// setup of the dynamic vertex array.
enum Attrib { kPos = 0, kNormal = 1, kUv = 2, kUv2 = 3, kColor = 4, kAttribCount = 5 };

// What an absent vertex stream reads (normal up, uv 0, colour white).
const glm::vec4 kAttribDefaults[kAttribCount] = {{0, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}};

// Interleaved vertex of the geometry built on the CPU: 14 floats. The vertex array set up in
// Impl's constructor reads it by offsetof, while AddQuad, BuildLine and DrawOverlay fill it by
// position, so the field order matters to them.
struct DynVertex {
  glm::vec3 pos;
  glm::vec3 normal;
  glm::vec2 uv;
  glm::vec2 uv2;
  glm::vec4 color;
};

// The GL copy of a Texture. TextureId uploads again when version differs from the texture's own.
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

// The GL copy of a Mesh. The entry outlives changes of the mesh: buffers are kept and grow when
// the data no longer fits, so the capacities are in bytes and can exceed what the current version
// uses.
struct GlMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  size_t vboCapacity = 0, iboCapacity = 0;
  uint32_t version = 0;
  bool valid = false;
  bool has[kAttribCount] = {};
  Bounds bounds;  // of the vertices, local space (whatever the mesh's own bounds say)
  std::vector<std::pair<uint32_t, uint32_t>> submeshes;  // first index, count
};

// The values a program takes from one material (with a renderer's property block and a main
// texture override) in one camera pass, resolved by name once. Items that share it share the
// uploads: the program re-sends them only when the previous draw used another binding.
struct MaterialBinding {
  // Programs remember the serial of the last binding they were given, and that memory outlasts the
  // pass. An index into the pass's list would repeat in the next pass and make stale values look
  // current.
  uint64_t serial = 0;             // unique for the renderer's life
  GlProgram* program = nullptr;
  const ShaderDesc* desc = nullptr;
  std::vector<float> values;       // 16 floats per material slot of the program
  std::vector<GLuint> textures;    // per material slot: the GL texture (samplers only)
};

// Identifies a binding by the addresses of its sources, not by their contents. That holds for one
// pass, since BeginPass empties the map; a material changed between passes is therefore resolved
// afresh.
struct BindingKey {
  const Shader* shader;
  const ShaderProperties* material;
  const ShaderProperties* block;
  const TextureBase* mainOverride;
  bool operator==(const BindingKey&) const = default;
};
struct BindingKeyHash {
  size_t operator()(const BindingKey& k) const {
    size_t h = std::hash<const void*>()(k.shader);
    // Multiplying before each xor makes the result depend on the order, so the same pointer as
    // material or as block hashes differently.
    for (const void* p : {static_cast<const void*>(k.material), static_cast<const void*>(k.block),
                          static_cast<const void*>(k.mainOverride)})
      h = h * 1000003u ^ std::hash<const void*>()(p);
    return h;
  }
};

// One entry of a camera's draw list.
struct DrawItem {
  // Sort key from draw_key; items are drawn in ascending order of it.
  uint64_t key = 0;
  uint32_t binding = 0;        // index into the pass's bindings
  GlMesh* mesh = nullptr;      // nullptr: the pass's dynamic geometry
  // Counted in indices, not bytes; the draw call turns first into a byte offset.
  uint32_t first = 0, count = 0;
  glm::mat4 model{1.0f};
};

// Per camera pass: the values of the frame scope.
struct FrameUniforms {
  glm::mat4 view{1.0f}, proj{1.0f};
  glm::vec3 cameraPos{0.0f};
  // Points towards the light. This direction stays when the scene has no main light, and the black
  // lightColor goes with it.
  glm::vec3 lightDir{0.3f, 0.8f, -0.5f};
  glm::vec3 lightColor{0.0f};
  glm::vec3 ambient{0.4f};
  glm::vec2 screenSize{1.0f};
  float time = 0.0f;
};

Bounds VertexBounds(const std::vector<glm::vec3>& v) {
  if (v.empty()) return Bounds{};
  // Start from an inverted box so that the first point sets both corners. The low end is -max()
  // because numeric_limits<float>::min() is the smallest positive value, not the most negative.
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const glm::vec3& p : v) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Bounds::FromMinMax(lo, hi);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

struct GlRenderer::Impl {
  std::unordered_map<uint64_t, GlTexture> textures;
  std::unordered_map<uint64_t, GlRenderTarget> targets;
  std::unordered_map<uint64_t, GlMesh> meshes;
  struct ProgramSlot {
    // MaterialBinding holds a pointer to this program. An unordered_map keeps its elements in
    // place when it grows, so building another program during a pass leaves those pointers valid.
    GlProgram program;
    bool plainOnly = false;  // a white-texture slot of a shader without that variant
  };
  std::unordered_map<std::string, ProgramSlot> programs[2];  // by shader name; [1]: white main texture
  // Ids of meshes whose problem was logged, so that a mesh drawn each frame is reported once.
  // ReleaseDead removes an id when its mesh is gone.
  std::unordered_set<uint64_t> reportedBadMeshes;
  GlProgram overlay;
  GlStateCache state;
  GLuint emptyVao = 0;
  GLuint dynVao = 0, dynVbo = 0, dynIbo = 0;
  size_t dynVboCap = 0, dynIboCap = 0;
  std::shared_ptr<Texture> softDot;
  // The screen as a texture: what post effects read and write. When the window takes the
  // cameras' drawing directly, this is a copy made only when something samples the screen.
  std::shared_ptr<RenderTexture> screen;
  std::shared_ptr<RenderTexture> effectTemp;   // OnCameraImage destination
  std::shared_ptr<RenderTexture> blitTemp;     // copy when a blit reads and writes one texture
  // While a camera's image effects run, the texture they are meant to write; otherwise null.
  // DoBlit compares its output with it and sets effectWritten, which tells RenderFrame whether
  // there is a result to copy back.
  RenderTexture* effectDst = nullptr;
  bool effectWritten = false;
  bool drawToWindow = false;      // the window has a depth buffer: cameras draw straight into it
  bool screenCopyStale = false;   // the window holds drawing the screen texture lacks
  int screenW = 0, screenH = 0;
  // CPU side of the dynamic geometry, shared by sprites, lines, text and particles of one camera
  // and reused by the 2D layer. Items refer to it by index, so it can grow while the list is
  // built.
  std::vector<DynVertex> dynVerts;
  std::vector<uint32_t> dynIdx;
  std::vector<DrawItem> items;
  std::vector<MaterialBinding> bindings;
  std::unordered_map<BindingKey, uint32_t, BindingKeyHash> bindingIndex;
  // Starts at 1 because a new program's materialBinding is 0, which must match no binding.
  uint64_t nextBindingSerial = 1;
  // Raised by BeginPass before use, so the first pass is 1 and differs from the framePass of 0 in
  // a new program.
  uint64_t passSerial = 0;
  uint32_t nextProgramIndex = 0;
  float time = 0.0f;
  RenderStats* stats = nullptr;

  // Needs a current GL context. It runs before the renderer sets stats, so nothing called from
  // here may count uploads or draws.
  explicit Impl(const GlRendererOptions& options) {
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &dynVao);
    glGenBuffers(1, &dynVbo);
    glGenBuffers(1, &dynIbo);
    glBindVertexArray(dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo);
    const GLsizei stride = sizeof(DynVertex);
    // The vertex array records the attribute layout together with the buffers bound above, so
    // later draws just bind dynVao. UploadDynamic can resize the buffers without repeating this,
    // as their names stay the same.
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
    overlay = LinkProgram(gl_shaders::Overlay2D(), "overlay");
    // The window's own buffer takes the cameras' drawing when it has a depth buffer (the
    // window asks for 24 bits); otherwise they draw into the screen texture, copied at the end.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Drop errors left by earlier calls, so that the check after the depth query sees that query's
    // own result. The count bounds the loop if errors keep coming.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    GLint depthBits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    // A failed query counts as no depth buffer, which selects the screen texture path.
    if (glGetError() != GL_NO_ERROR) depthBits = 0;
    // Fixed for the renderer's life. With 24 depth bits and screenTexture off the cameras draw
    // into the window; with 0 bits, or with screenTexture on, they draw into the screen texture
    // and RenderFrame copies it at the end.
    drawToWindow = depthBits >= 16 && !options.screenTexture;
    // A soft round dot: the default particle picture.
    softDot = std::make_shared<Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        // Pixel centres mapped to -1..1 across the picture: x = 0 gives -0.984 and x = 63 gives
        // 0.984.
        const float dx = (float(x) + 0.5f) / 32.0f - 1.0f, dy = (float(y) + 0.5f) / 32.0f - 1.0f;
        const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        // White with a smoothed falloff in the low byte, the alpha. Halfway to the rim a is 0.5,
        // so the alpha is 0.25 * 2 * 255, rounded to 128; in the corners the distance exceeds 1
        // and a is clamped to 0.
        softDot->SetPixelRGBA(x, y, 0xFFFFFF00u | uint32_t(std::lround(a * a * (3.0f - 2.0f * a) * 255.0f)));
      }
    softDot->Apply();
    // The calls above went to GL directly, so the cache must not assume anything about the state.
    state.Invalidate();
  }

  // The GL context must still be current here. DeleteTarget and DeleteMesh also touch the state
  // cache, which is a member and so is still alive while this body runs.
  ~Impl() {
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
    for (auto& [id, rt] : targets) DeleteTarget(rt);
    for (auto& [id, m] : meshes) DeleteMesh(m);
    for (auto& variant : programs)
      for (auto& [n, slot] : variant)
        if (slot.program.id) glDeleteProgram(slot.program.id);
    if (overlay.id) glDeleteProgram(overlay.id);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &dynVao);
    glDeleteBuffers(1, &dynVbo);
    glDeleteBuffers(1, &dynIbo);
  }

  // Deleting GL objects unbinds them and frees their names for reuse: the cache forgets all.
  void DeleteTarget(GlRenderTarget& rt) {
    if (rt.fbo) glDeleteFramebuffers(1, &rt.fbo);
    if (rt.color) glDeleteTextures(1, &rt.color);
    if (rt.depth) {
      // Textures and renderbuffers have separate name spaces in GL, so the depth name must go to
      // the delete call of its own kind.
      if (rt.depthTexture) glDeleteTextures(1, &rt.depth);
      else glDeleteRenderbuffers(1, &rt.depth);
    }
    // Back to zero names, so deleting twice is harmless and Target can call this on an entry it
    // has just created.
    rt = GlRenderTarget{};
    state.Invalidate();
  }
  void DeleteMesh(GlMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    m = GlMesh{};
    state.Invalidate();
  }

  // Frees the GL objects of resources that were released since the last call. An id is looked up
  // in the three maps in turn, since the list does not say what kind of resource it belonged to.
  void ReleaseDead() {
    for (uint64_t id : TakeReleasedGpuResources()) {
      if (auto it = textures.find(id); it != textures.end()) {
        glDeleteTextures(1, &it->second.id);
        // GL may hand the deleted name to the next texture. If the cache still believed that name
        // was bound to a unit, it would skip the bind the new texture needs.
        state.ForgetTexture(it->second.id);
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
    // A first use inserts an empty entry here. The upload below goes through unit 0, so what that
    // unit held before is lost to the caller.
    GlTexture& t = textures[tex.resourceId()];
    if (t.id == 0) glGenTextures(1, &t.id);
    if (t.version != tex.version()) {
      t.version = tex.version();
      state.BindTexture(0, t.id);
      const int w = tex.width(), h = tex.height(), bpp = tex.bytesPerPixel();
      // GL's first row is the bottom one: upload the rows flipped.
      std::vector<uint8_t> flipped(tex.pixels().size());
      // Rows are tightly packed in the source. With h = 3, source row 0 lands in row 2 and row 2
      // in row 0.
      const size_t row = size_t(w) * size_t(bpp);
      for (int y = 0; y < h; ++y)
        std::memcpy(flipped.data() + size_t(h - 1 - y) * row, tex.pixels().data() + size_t(y) * row, row);
      // GL assumes rows padded to 4 bytes by default. An Alpha8 texture 3 pixels wide has rows of
      // 3 bytes and would be read askew.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      if (tex.format() == TextureFormat::Alpha8) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, flipped.data());
        // One stored channel that shaders read as white with the stored value as alpha, so Alpha8
        // and RGBA textures can go through the same shader.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
      } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
      }
      // The minifying filter must agree with this: a mipmapped filter on a texture without its mip
      // levels makes the texture incomplete, and it would then not sample as intended.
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

  // Returns the framebuffer for a render texture, building it anew when the version or size
  // differs. A rebuild leaves the new framebuffer bound and changes unit 0, so callers bind their
  // output after the last call that may come here. The reference stays valid until ReleaseDead
  // erases the entry.
  GlRenderTarget& Target(RenderTexture& rt) {
    GlRenderTarget& t = targets[rt.resourceId()];
    if (t.fbo != 0 && t.version == rt.version() && t.width == rt.width() && t.height == rt.height()) return t;
    DeleteTarget(t);
    t.version = rt.version();
    t.width = rt.width();
    t.height = rt.height();
    glGenFramebuffers(1, &t.fbo);
    state.BindFramebuffer(t.fbo);
    // There are no mip levels here, and GL's default minifying filter expects them, so the filter
    // must be set explicitly below.
    const GLint filter = rt.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = rt.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    if (rt.format() == RenderTextureFormat::Depth) {
      t.depthTexture = true;
      glGenTextures(1, &t.depth);
      state.BindTexture(0, t.depth);
      glTexImage2D(GL_TEXTURE_2D, 0, rt.depth() >= 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, t.width, t.height, 0,
                   GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
      // A depth-only framebuffer has no colour attachment to write or read, so both buffers are
      // switched off for it to be complete.
      glDrawBuffer(GL_NONE);
      glReadBuffer(GL_NONE);
    } else {
      glGenTextures(1, &t.color);
      state.BindTexture(0, t.color);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
      // Any positive depth gives the same 24-bit depth with 8-bit stencil; 0 leaves the target
      // without either, as for the temporary textures of effects and blits.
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

  // The screen texture catches up with the window (only when the window took the drawing).
  void RefreshScreenCopy() {
    // The copy is made lazily: SampleId and ReadRenderTexture ask for it just before they read the
    // screen, and frames that never sample it pay nothing.
    if (!drawToWindow || !screenCopyStale || !screen) return;
    screenCopyStale = false;
    GlRenderTarget& t = Target(*screen);
    // Blitting between framebuffers obeys the scissor test, so a scissor left on would copy only
    // part of the picture.
    state.Scissor(false);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
    glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Read and draw framebuffers were bound separately and directly, so the cache no longer knows
    // the binding. The caller has to bind its output afterwards, or it would draw into the screen
    // texture.
    state.ForgetFramebuffer();
    ++stats->screenCopies;
  }

  // The GL texture a sampler reads for tex (white when none). Uploads what changed.
  GLuint SampleId(const TextureBase* tex) {
    if (!tex) return TextureId(*Texture::White());
    if (auto* t = dynamic_cast<const Texture*>(tex)) return TextureId(*t);
    if (auto* rt = dynamic_cast<const RenderTexture*>(tex)) {
      if (rt == screen.get()) RefreshScreenCopy();
      // Target records on the texture that the backend created it, hence the const_cast. Sampling
      // a render texture nobody has drawn into yet also creates it here.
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
      // A mesh rejected before it got a vertex array fails the version test above and is validated
      // again on every call, so the set keeps the message to one per mesh.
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
    g.bounds = VertexBounds(mesh.vertices);
    g.has[kPos] = true;
    // An optional stream counts only when it has one entry per vertex; otherwise the draw uses the
    // constant from kAttribDefaults.
    g.has[kNormal] = mesh.normals.size() == n;
    g.has[kUv] = mesh.uv.size() == n;
    g.has[kUv2] = mesh.uv2.size() == n;
    g.has[kColor] = mesh.colors.size() == n;
    size_t offsets[kAttribCount] = {};
    size_t bytes = 0;
    const size_t sizes[kAttribCount] = {sizeof(glm::vec3), sizeof(glm::vec3), sizeof(glm::vec2), sizeof(glm::vec2), sizeof(glm::vec4)};
    // The streams lie one after another in a single buffer. With 4 vertices that have positions
    // and uv, positions take bytes 0 to 47, uv starts at 48 and the total is 80. An absent stream
    // takes no room, and its offset is not used.
    for (int a = 0; a < kAttribCount; ++a) {
      offsets[a] = bytes;
      if (g.has[a]) bytes += sizes[a] * n;
    }
    // Must come before the buffer work: attribute settings and the index buffer binding are
    // recorded in whichever vertex array is bound.
    state.BindVertexArray(g.vao);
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
        // The earlier version of this mesh may have had the stream, and the vertex array would go
        // on reading it from bytes that now hold something else.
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
      // Submeshes share one index buffer, each as a start and a count. Triangle lists of 6 and 3
      // indices become {0, 6} and {6, 3}. An empty submesh keeps its place with count 0, so
      // material numbers still match.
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
    g.valid = !all.empty();
    return g.valid ? &g : nullptr;
  }

  // --- programs -------------------------------------------------------------------------------

  // The program for a shader; whiteMainTex asks for the variant without the main texture fetch
  // (built-in shaders that have one; the others give their one program).
  GlProgram* ProgramFor(const Shader& shader, bool whiteMainTex) {
    // A shader counts as custom only with both stages given. It has no white-texture variant, so
    // it uses the first map whatever the caller asked for.
    const bool custom = !shader.desc().vertexSource.empty() && !shader.desc().fragmentSource.empty();
    if (custom) whiteMainTex = false;
    ProgramSlot& slot = programs[whiteMainTex ? 1 : 0][shader.name()];
    GlProgram& p = slot.program;
    // A failed link stores the revision too, so a broken shader is compiled and logged once and
    // tried again only when its revision changes.
    if (p.revision != shader.revision()) {
      gl_shaders::Source src;
      // A name that is not built in and brings no source of its own falls back to the built-in Lit
      // or Unlit, by the shader's lit flag.
      if (custom) src = {shader.desc().vertexSource, shader.desc().fragmentSource, false};
      else if (!gl_shaders::BuiltIn(shader.name(), src, whiteMainTex))
        gl_shaders::BuiltIn(shader.desc().lit ? "Lit" : "Unlit", src, whiteMainTex);
      // Remembers that no white-texture variant exists. Later requests go straight to the plain
      // program below, without compiling the same source twice.
      slot.plainOnly = whiteMainTex && !src.whiteMainTexVariant;
      if (p.id) glDeleteProgram(p.id);
      // Also clears framePass, materialBinding and the sent values, so the new program receives
      // everything again.
      p = GlProgram{};
      if (!slot.plainOnly) {
        p = LinkProgram(src, shader.name());
        p.index = nextProgramIndex++;
        state.Invalidate();  // linking made the new program current
      }
      p.revision = shader.revision();
    }
    // Recurses once at most, since plainOnly can be set only when the white variant was asked for.
    if (slot.plainOnly) return ProgramFor(shader, false);
    return p.ok ? &p : nullptr;
  }

  // --- uniforms -------------------------------------------------------------------------------

  // The texture a sampler named `name` reads: the override (main texture only), the block,
  // the material, the global value; nullptr (white) when none has it.
  static const TextureBase* ResolveTexture(const std::string& name, const ShaderProperties* block,
                                           const ShaderProperties* material, const TextureBase* mainOverride) {
    // The override beats even the property block. Sprites, text and blits rely on this to show
    // their own picture through whatever material they use.
    if (name == "_MainTex" && mainOverride) return mainOverride;
    if (block && block->HasTexture(name)) return block->GetTexture(name).get();
    if (material && material->HasTexture(name)) return material->GetTexture(name).get();
    return Shader::GetGlobalTexture(name).get();
  }

  // The types a material value can have (others keep what the GLSL gives them).
  static bool IsMaterialValue(GLenum type) {
    return type == GL_FLOAT || type == GL_FLOAT_VEC2 || type == GL_FLOAT_VEC3 || type == GL_FLOAT_VEC4 || type == GL_FLOAT_MAT4;
  }

  // A value by name: the block, the material, the global value, else the GLSL default.
  static void ResolveValue(const UniformSlot& u, const ShaderProperties* block, const ShaderProperties* material, float* out) {
    switch (u.type) {
      case GL_FLOAT: {
        float value = u.defaults[0];
        bool found = false;
        for (const ShaderProperties* src : {block, material})
          if (!found && src && src->HasFloat(u.name)) {
            value = src->GetFloat(u.name);
            found = true;
          }
        if (!found) {
          const float g = Shader::GetGlobalFloat(u.name);
          // Globals are read without asking whether they exist, so 0 is taken as unset and the
          // GLSL default stays, unless the global vector of that name is nonzero. With a default
          // of 0.5 and a global of 0 the result is 0.5.
          if (g != 0.0f || Shader::GetGlobalVector(u.name) != glm::vec4(0.0f)) value = g;
        }
        out[0] = value;
        return;
      }
      case GL_FLOAT_VEC2:
      case GL_FLOAT_VEC3:
      case GL_FLOAT_VEC4: {
        glm::vec4 v(0.0f);
        bool found = false;
        for (const ShaderProperties* src : {block, material})
          if (!found && src && src->HasVector(u.name)) {
            v = src->GetVector(u.name);
            found = true;
          }
        // Vectors are searched in both sources before any float, so a vector in the material beats
        // a float in the block. A lone float fills all four components: 2 gives (2, 2, 2, 2).
        for (const ShaderProperties* src : {block, material})
          if (!found && src && src->HasFloat(u.name)) {
            v = glm::vec4(src->GetFloat(u.name));
            found = true;
          }
        if (!found) {
          v = Shader::GetGlobalVector(u.name);
          if (v == glm::vec4(0.0f)) v = glm::vec4(u.defaults[0], u.defaults[1], u.defaults[2], u.defaults[3]);
        }
        std::memcpy(out, glm::value_ptr(v), sizeof(float) * 4);
        return;
      }
      case GL_FLOAT_MAT4: {
        // Starts from the global matrix and lets later sources overwrite it, hence material before
        // block, the reverse of the order above; the block still wins. The GLSL default is not
        // used for matrices.
        glm::mat4 m = Shader::GetGlobalMatrix(u.name);
        for (const ShaderProperties* src : {material, block})
          if (src && src->HasMatrix(u.name)) m = src->GetMatrix(u.name);
        std::memcpy(out, glm::value_ptr(m), sizeof(float) * 16);
        return;
      }
      default: return;
    }
  }

  // The pass's binding for a shader drawn with a material (nullptr when the program does not
  // build). Resolves every value and texture by name once; uploads the textures it reads.
  const MaterialBinding* Bind(const Shader& shader, const ShaderProperties* material, const ShaderProperties* block,
                              const TextureBase* mainOverride, uint32_t* outIndex) {
    const BindingKey key{&shader, material, block, mainOverride};
    if (auto it = bindingIndex.find(key); it != bindingIndex.end()) {
      *outIndex = it->second;
      return &bindings[it->second];
    }
    const TextureBase* main = ResolveTexture("_MainTex", block, material, mainOverride);
    // No main texture, or the plain white one, selects the variant without the fetch, as
    // multiplying by white would change nothing.
    GlProgram* program = ProgramFor(shader, main == nullptr || main == Texture::White().get());
    // Nothing is stored for a program that fails to build; ProgramFor keeps the failure, so asking
    // again is cheap.
    if (!program) return nullptr;
    MaterialBinding b;
    b.serial = nextBindingSerial++;
    b.program = program;
    b.desc = &shader.desc();
    b.values.assign(program->materialSlots.size() * 16, 0.0f);
    b.textures.assign(program->materialSlots.size(), 0);
    for (size_t i = 0; i < program->materialSlots.size(); ++i) {
      // Values and textures are filled in the order of materialSlots, and UseBinding reads them
      // back with the same index i.
      const UniformSlot& u = program->uniforms[program->materialSlots[i]];
      if (u.type == GL_SAMPLER_2D) b.textures[i] = SampleId(ResolveTexture(u.name, block, material, mainOverride));
      else ResolveValue(u, block, material, &b.values[i * 16]);
    }
    *outIndex = uint32_t(bindings.size());
    bindingIndex.emplace(key, *outIndex);
    bindings.push_back(std::move(b));
    return &bindings.back();
  }

  void SendCounted(UniformSlot& u, const float* v) {
    if (GlProgram::Send(u, v)) ++stats->uniformUploads;
  }

  // Makes the binding's program current with the pass's frame values and the binding's
  // material values and textures (each sent only when the program lacks it).
  void UseBinding(const MaterialBinding& b, const FrameUniforms& f) {
    GlProgram& p = *b.program;
    state.UseProgram(p.id);
    // The program has had this pass's values already. This relies on f being the same for all
    // draws of a pass, so different frame values need a new BeginPass.
    if (p.framePass != passSerial) {
      p.framePass = passSerial;
      for (uint16_t s : p.frameSlots) {
        UniformSlot& u = p.uniforms[s];
        switch (u.kind) {
          case UniformKind::View: SendCounted(u, glm::value_ptr(f.view)); break;
          case UniformKind::Proj: SendCounted(u, glm::value_ptr(f.proj)); break;
          case UniformKind::CameraPos: SendCounted(u, glm::value_ptr(f.cameraPos)); break;
          case UniformKind::LightDir: SendCounted(u, glm::value_ptr(f.lightDir)); break;
          case UniformKind::LightColor: SendCounted(u, glm::value_ptr(f.lightColor)); break;
          case UniformKind::Ambient: SendCounted(u, glm::value_ptr(f.ambient)); break;
          case UniformKind::ScreenSize: SendCounted(u, glm::value_ptr(f.screenSize)); break;
          case UniformKind::Time: {
            // Four speeds of the same clock: at 10 seconds this is (0.5, 10, 20, 30).
            const float t[4] = {f.time / 20.0f, f.time, f.time * 2.0f, f.time * 3.0f};
            SendCounted(u, t);
            break;
          }
          default: break;
        }
      }
    }
    if (p.materialBinding != b.serial) {
      p.materialBinding = b.serial;
      for (size_t i = 0; i < p.materialSlots.size(); ++i) {
        UniformSlot& u = p.uniforms[p.materialSlots[i]];
        // Samplers and types that ResolveValue leaves alone are skipped, so their zero-filled
        // values do not overwrite what the GLSL set.
        if (IsMaterialValue(u.type)) SendCounted(u, &b.values[i * 16]);
      }
    }
    // Texture units are context state, not program state: bind on every use (the cache skips
    // units that hold the texture already).
    for (size_t i = 0; i < p.materialSlots.size(); ++i) {
      const UniformSlot& u = p.uniforms[p.materialSlots[i]];
      if (u.type == GL_SAMPLER_2D) state.BindTexture(u.textureUnit, b.textures[i]);
    }
  }

  // Sends the per-item matrices. The program must be current, so this comes after UseBinding.
  void SendDrawValues(GlProgram& p, const glm::mat4& model) {
    for (uint16_t s : p.drawSlots) {
      UniformSlot& u = p.uniforms[s];
      if (u.kind == UniformKind::Model) {
        SendCounted(u, glm::value_ptr(model));
      } else if (u.kind == UniformKind::NormalMat) {
        // Keeps normals perpendicular to surfaces under uneven scale: scaling x by 2 gives 0.5 for
        // the normal's x. It is worked out only for programs that have this uniform.
        const glm::mat3 n = glm::inverseTranspose(glm::mat3(model));
        SendCounted(u, glm::value_ptr(n));
      }
    }
  }

  // --- dynamic geometry -----------------------------------------------------------------------

  void AddQuad(const glm::vec3 c[4], const glm::vec2 uv[4], const glm::vec4& color, const glm::vec3& normal) {
    const uint32_t base = uint32_t(dynVerts.size());
    for (int i = 0; i < 4; ++i) dynVerts.push_back({c[i], normal, uv[i], glm::vec2(0.0f), color});
    // c[] is bottom-left, bottom-right, top-right, top-left seen from the front.
    for (uint32_t i : {0u, 3u, 2u, 0u, 2u, 1u}) dynIdx.push_back(base + i);
  }

  // Appends the sprite as one quad in world space, so its item is drawn with an identity model
  // matrix.
  void BuildSprite(const SpriteRenderer& sr, const glm::vec3& toCamera) {
    const Sprite& s = *sr.sprite;
    const glm::vec2 size = s.worldSize();
    const glm::vec2 pv = s.pivot();
    // The pivot becomes the local origin, with its y counted from the top. A 2 by 4 sprite with
    // pivot (0.5, 0.25) spans x from -1 to 1 and y from -3 to 1.
    const float x0 = -pv.x * size.x, x1 = (1.0f - pv.x) * size.x;
    const float y0 = -(1.0f - pv.y) * size.y, y1 = pv.y * size.y;
    const Rect uv = s.uvRect();
    float u0 = uv.xMin(), u1 = uv.xMax();
    float tb = 1.0f - uv.yMax(), tt = 1.0f - uv.yMin();  // picture space -> GL texture space
    // Flipping swaps texture coordinates, not corners, so the quad keeps its place and winding and
    // is not culled.
    if (sr.flipX) std::swap(u0, u1);
    if (sr.flipY) std::swap(tb, tt);
    const glm::mat4& m = sr.transform().localToWorldMatrix();
    const glm::vec3 c[4] = {glm::vec3(m * glm::vec4(x0, y0, 0, 1)), glm::vec3(m * glm::vec4(x1, y0, 0, 1)),
                            glm::vec3(m * glm::vec4(x1, y1, 0, 1)), glm::vec3(m * glm::vec4(x0, y1, 0, 1))};
    const glm::vec2 uvs[4] = {{u0, tb}, {u1, tb}, {u1, tt}, {u0, tt}};
    AddQuad(c, uvs, sr.color, toCamera);
  }

  void BuildParticles(const ParticleSystem& ps, const glm::vec3& camRight, const glm::vec3& camUp, const glm::vec3& toCamera) {
    // Particles simulated in local space still need the system's matrix for their position. Their
    // size does not go through it.
    const bool local = ps.main.simulationSpace == ParticleSystemSimulationSpace::Local;
    const glm::mat4& m = ps.transform().localToWorldMatrix();
    static const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Particle& p : ps.particles()) {
      const glm::vec3 pos = local ? glm::vec3(m * glm::vec4(p.position, 1.0f)) : p.position;
      const float half = ps.CurrentSize(p) * 0.5f;
      const float a = glm::radians(p.rotation);
      // The camera's axes turned by the particle's angle, so the quad faces the camera. At 90
      // degrees r points along the camera's up and u along its negative right.
      const glm::vec3 r = (camRight * std::cos(a) + camUp * std::sin(a)) * half;
      const glm::vec3 u = (camUp * std::cos(a) - camRight * std::sin(a)) * half;
      const glm::vec3 c[4] = {pos - r - u, pos + r - u, pos + r + u, pos - r + u};
      AddQuad(c, uvs, ps.CurrentColor(p), toCamera);
    }
  }

  // Builds a ribbon that turns its width towards the camera: two vertices per point and two
  // triangles per segment. Fewer than two points add nothing, and addDynamic then drops the item
  // for its zero count.
  void BuildLine(const LineRenderer& lr, const glm::vec3& cameraPos) {
    std::vector<glm::vec3> pts = lr.WorldPositions();
    if (pts.size() < 2) return;
    // Repeating the first point closes the line with an ordinary segment: 3 points become 4, and t
    // runs 0, 1/3, 2/3, 1.
    if (lr.loop) pts.push_back(pts.front());
    const size_t n = pts.size();
    const uint32_t base = uint32_t(dynVerts.size());
    for (size_t i = 0; i < n; ++i) {
      const float t = float(i) / float(n - 1);
      const glm::vec3 prev = pts[i == 0 ? 0 : i - 1], next = pts[i + 1 < n ? i + 1 : n - 1];
      // Direction from the previous to the next point, one-sided at the ends. Coinciding points
      // would give a zero vector that cannot be normalized, so x stands in for it.
      glm::vec3 tangent = next - prev;
      if (glm::length(tangent) < 1e-6f) tangent = glm::vec3(1, 0, 0);
      glm::vec3 side = glm::cross(glm::normalize(tangent), cameraPos - pts[i]);
      // The cross product vanishes when the line runs straight at the camera; a fixed side avoids
      // dividing by zero.
      side = glm::length(side) > 1e-6f ? glm::normalize(side) : glm::vec3(0, 1, 0);
      // Half the width, since the vertices go to both sides of the point. From 0.2 to 0.4, the
      // middle (t = 0.5) gets 0.3 * 0.5 = 0.15 each way.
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

  // Lays the text out in local units around the anchor, then moves each glyph quad to world space.
  // An empty line still takes its height, and the list starts with one line so that back() is
  // valid.
  void BuildText(const TextMesh& tm, const GlyphAtlas& atlas) {
    std::vector<std::string> lines(1);
    for (char c : tm.text) {
      if (c == '\n') lines.emplace_back();
      else lines.back() += c;
    }
    const float scale = tm.lineHeight() / std::max(1.0f, atlas.lineHeight());
    const float lineH = tm.lineHeight();
    const float blockH = lineH * float(lines.size());
    // The anchor's value encodes column and row in a 3 by 3 grid. Value 5 gives column 2 and row
    // 1: the block ends at the origin on the right and is centred vertically.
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
      // Baselines go down from the block's top by one line height each, the first one an ascender
      // below the top.
      const float baseline = top - atlas.ascender() * scale - lineH * float(li);
      for (uint32_t cp : GlyphAtlas::DecodeUtf8(lines[li])) {
        const GlyphAtlas::Glyph* g = atlas.Find(cp);
        if (!g) continue;
        // Glyphs without a picture, such as a space, add no quad but still move the pen.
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
    state.BindVertexArray(dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
    const size_t vb = dynVerts.size() * sizeof(DynVertex), ib = dynIdx.size() * sizeof(uint32_t);
    if (vb > dynVboCap) {
      // At least doubling keeps a slowly growing scene from reallocating each frame: a capacity of
      // 1000 bytes that needs 1200 becomes 2000, and one that needs 5000 becomes 5000.
      dynVboCap = std::max(vb, dynVboCap * 2);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(dynVboCap), nullptr, GL_STREAM_DRAW);
    }
    if (vb) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vb), dynVerts.data());
    // The binding belongs to the bound vertex array, so dynVao has to be bound by now, or another
    // mesh would lose its index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo);
    if (ib > dynIboCap) {
      dynIboCap = std::max(ib, dynIboCap * 2);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(dynIboCap), nullptr, GL_STREAM_DRAW);
    }
    if (ib) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ib), dynIdx.data());
  }

  // Bounds of the dynamic vertices from `first` on.
  Bounds DynamicBounds(size_t first) const {
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (size_t i = first; i < dynVerts.size(); ++i) {
      lo = glm::min(lo, dynVerts[i].pos);
      hi = glm::max(hi, dynVerts[i].pos);
    }
    return first < dynVerts.size() ? Bounds::FromMinMax(lo, hi) : Bounds{};
  }

  // Starts a new scope for frame values and bindings. It invalidates the binding indices held by
  // items, so it must not run between building a camera's list and drawing it.
  void BeginPass() {
    ++passSerial;
    bindings.clear();
    bindingIndex.clear();
  }

  // The pixels a camera covers in a target `targetHeight` high, GL's y up: x, y, width, height.
  static std::array<GLint, 4> CameraViewport(const Camera& cam, int targetHeight) {
    const Rect pr = cam.pixelRect();
    const GLint vx = GLint(std::lround(pr.x)), vw = GLint(std::lround(pr.width)), vh = GLint(std::lround(pr.height));
    // pixelRect counts y from the top and GL from the bottom. In a target 600 high, a rectangle at
    // y = 0 with height 300 gets GL y = 600 - 0 - 300 = 300, the upper half.
    return {vx, GLint(targetHeight) - GLint(std::lround(pr.y)) - vh, vw, vh};
  }

  // --- one camera -----------------------------------------------------------------------------
  //
  // Builds the draw list (culled by the view volume, each item with its binding and sort key),
  // sorts it, then clears the target as the camera asks and draws the items in key order.

  void RenderCamera(RenderSystem& system, Camera& cam) {
    const bool toWindow = drawToWindow && !cam.targetTexture;
    RenderTexture* targetRt = cam.targetTexture ? cam.targetTexture.get() : screen.get();
    const int targetHeight = toWindow ? screenH : Target(*targetRt).height;
    const auto [vx, vy, vw, vh] = CameraViewport(cam, targetHeight);
    // A camera without area stops here, before it clears anything or is counted.
    if (vw <= 0 || vh <= 0) return;

    FrameUniforms f;
    f.view = cam.worldToCameraMatrix();
    f.proj = cam.projectionMatrix();
    f.cameraPos = cam.transform().position();
    f.screenSize = glm::vec2(float(vw), float(vh));
    f.ambient = glm::vec3(RenderSettings::ambientLight);
    f.time = time;
    if (Light* light = system.MainLight()) {
      // The light shines along its forward axis, while shaders get the direction towards the
      // light.
      f.lightDir = -light->transform().forward();
      f.lightColor = glm::vec3(light->color) * light->intensity;
    }
    const glm::quat camRot = cam.transform().rotation();
    const glm::vec3 camRight = camRot * glm::vec3(1, 0, 0), camUp = camRot * glm::vec3(0, 1, 0);
    const glm::vec3 camFwd = camRot * glm::vec3(0, 0, 1);
    const Frustum frustum = Frustum::FromClipMatrix(f.proj * f.view);

    BeginPass();
    items.clear();
    dynVerts.clear();
    dynIdx.clear();
    const Shader* replacement = cam.replacementShader().get();
    const std::string& replacementTag = cam.replacementTag();
    // Chooses the shader for a material. A replacement with an empty tag is used for everything,
    // even without a material; with a tag it is used only where the material's shader has the same
    // tag, and other objects get nullptr and are not drawn.
    auto pick = [&](const Material* m) -> const Shader* {
      const Shader* s = m && m->shader ? m->shader.get() : nullptr;
      if (!replacement) return s;
      if (replacementTag.empty()) return replacement;
      return s && s->desc().tag == replacementTag ? replacement : nullptr;
    };
    auto visible = [&](const Component& c) {
      // Bit n of the mask stands for layer n; masking with 31 keeps the shift within 32 bits.
      return c.isActiveAndEnabled() && ((cam.cullingMask >> (c.gameObject().layer() & 31)) & 1u);
    };
    auto inView = [&](Bounds b, const Shader& s) {
      // The box is a copy and is widened by the distance the shader may move vertices, so that a
      // displaced surface is not culled while part of it shows.
      b.extents += glm::vec3(s.desc().vertexDisplacement);
      if (frustum.Intersects(b)) return true;
      ++stats->culled;
      return false;
    };
    // Distance along the view direction, not in a straight line, so objects in a plane facing the
    // camera get equal depth.
    auto depthOf = [&](const glm::vec3& p) { return glm::dot(p - f.cameraPos, camFwd); };
    auto push = [&](const Shader& s, const Material* m, const ShaderProperties* block, const TextureBase* mainOverride,
                    int queue, int sortingOrder, float depth, GlMesh* mesh, uint32_t first, uint32_t count,
                    const glm::mat4& model) {
      DrawItem it;
      // No item is made when the program did not build; LinkProgram has logged the reason.
      if (!Bind(s, m, block, mainOverride, &it.binding)) return;
      it.key = queue <= draw_key::kLastOpaqueQueue
                   ? draw_key::Opaque(queue, depth, bindings[it.binding].program->index, it.binding)
                   : draw_key::Transparent(queue, sortingOrder, depth);
      it.mesh = mesh;
      it.first = first;
      it.count = count;
      it.model = model;
      items.push_back(it);
    };
    // Dynamic geometry built from firstVertex / firstIndex on: an item, or dropped when unseen.
    auto addDynamic = [&](const Renderer& r, const TextureBase* tex, size_t firstVertex, uint32_t firstIndex) {
      const Material* m = r.sharedMaterial().get();
      const uint32_t count = uint32_t(dynIdx.size()) - firstIndex;
      const Shader* s = pick(m);
      if (count == 0 || !s || !inView(DynamicBounds(firstVertex), *s)) {
        // Undoes the builder's work. This is valid because the rejected geometry is the last in
        // both arrays; anything appended in between would be cut off too.
        dynVerts.resize(firstVertex);
        dynIdx.resize(firstIndex);
        return;
      }
      const int queue = m ? m->renderQueue() : s->renderQueue();
      push(*s, m, r.propertyBlock(), tex, queue, r.sortingOrder, depthOf(r.transform().position()), nullptr, firstIndex,
           count, glm::mat4(1.0f));
    };

    for (Renderer* r : system.renderers()) {
      if (!visible(*r)) continue;
      // Taken before a builder runs: these marks say where this renderer's geometry starts, for
      // its bounds, its index range and the rollback.
      const size_t firstVertex = dynVerts.size();
      const uint32_t firstIndex = uint32_t(dynIdx.size());
      if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
        MeshFilter* mf = mr->gameObject().GetComponent<MeshFilter>();
        if (!mf || !mf->resolvedMesh()) continue;
        GlMesh* gm = MeshFor(*mf->sharedMesh);
        if (!gm || gm->submeshes.empty()) continue;
        const glm::mat4& model = mr->transform().localToWorldMatrix();
        const Bounds world = TransformBounds(gm->bounds, model);
        // Opaque draws sort by their bounds' centre (front to back); blended ones keep the
        // object's origin, as they always did.
        const float opaqueDepth = depthOf(world.center), blendedDepth = depthOf(glm::vec3(model[3]));
        for (size_t i = 0; i < mr->sharedMaterials.size(); ++i) {
          const Material* m = mr->sharedMaterials[i].get();
          if (!m) continue;
          const Shader* s = pick(m);
          if (!s) continue;
          // Materials beyond the last submesh draw that submesh again: with 3 materials and 2
          // submeshes the ranges are 0, 1, 1.
          const auto& sub = gm->submeshes[std::min(i, gm->submeshes.size() - 1)];
          if (sub.second == 0 || !inView(world, *s)) continue;
          const int queue = m->renderQueue();
          push(*s, m, mr->propertyBlock(i), nullptr, queue, mr->sortingOrder,
               queue <= draw_key::kLastOpaqueQueue ? opaqueDepth : blendedDepth, gm, sub.first, sub.second, model);
        }
      } else if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
        if (!sr->sprite) continue;
        BuildSprite(*sr, -camFwd);
        addDynamic(*sr, sr->sprite->texture().get(), firstVertex, firstIndex);
      } else if (auto* lr = dynamic_cast<LineRenderer*>(r)) {
        BuildLine(*lr, f.cameraPos);
        const Material* m = lr->sharedMaterial().get();
        // Without a texture in the material the line draws plain white times its colours; with
        // one, nullptr lets the normal lookup find it.
        addDynamic(*lr, m && m->mainTexture() ? nullptr : Texture::White().get(), firstVertex, firstIndex);
      } else if (auto* tm = dynamic_cast<TextMesh*>(r)) {
        auto atlas = GlyphAtlas::Default();
        if (!atlas || tm->text.empty()) continue;
        BuildText(*tm, *atlas);
        addDynamic(*tm, atlas->texture().get(), firstVertex, firstIndex);
      }
    }
    for (ParticleSystem* ps : system.particleSystems()) {
      if (!visible(*ps) || ps->particleCount() == 0) continue;
      const size_t firstVertex = dynVerts.size();
      const uint32_t firstIndex = uint32_t(dynIdx.size());
      BuildParticles(*ps, camRight, camUp, -camFwd);
      const uint32_t count = uint32_t(dynIdx.size()) - firstIndex;
      const Material* m = ps->material.get();
      const Shader* s = pick(m);
      if (!s || count == 0 || !inView(DynamicBounds(firstVertex), *s)) {
        dynVerts.resize(firstVertex);
        dynIdx.resize(firstIndex);
        continue;
      }
      // Reached without a material only when a replacement shader was picked; the queue then
      // defaults to transparent. The soft dot stands in when the material has no main texture.
      push(*s, m, nullptr, m && m->mainTexture() ? nullptr : softDot.get(), m ? m->renderQueue() : Shader::kQueueTransparent,
           0, depthOf(ps->transform().position()), nullptr, firstIndex, count, glm::mat4(1.0f));
    }
    // Once for all items, after the arrays have stopped growing.
    UploadDynamic();
    // Stable, so items with equal keys are drawn in the order they were collected and do not swap
    // from frame to frame.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) { return a.key < b.key; });

    // Target, viewport and the camera's clear.
    state.BindFramebuffer(toWindow ? 0 : Target(*targetRt).fbo);
    if (toWindow) screenCopyStale = true;
    state.Viewport(vx, vy, vw, vh);
    if (cam.clearFlags != CameraClearFlags::Nothing) {
      // glClear ignores the viewport but obeys the scissor, so this keeps the clear inside the
      // camera's rectangle. It obeys the depth mask as well, which a previous draw may have left
      // off.
      state.Scissor(true);
      glScissor(vx, vy, vw, vh);
      state.DepthMask(true);
      if (cam.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      } else {
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      }
      ++stats->clears;
      state.Scissor(false);
    }

    for (const DrawItem& it : items) {
      const MaterialBinding& b = bindings[it.binding];
      UseBinding(b, f);
      // Applied per item, since items next to each other can differ in blending, culling or depth
      // settings.
      state.Apply(*b.desc);
      SendDrawValues(*b.program, it.model);
      if (it.mesh) {
        state.BindVertexArray(it.mesh->vao);
        // Starts at the normal because each valid mesh has positions. These constants are context
        // state, not part of the vertex array, so they are set for the draw.
        for (int a = kNormal; a < kAttribCount; ++a)
          if (!it.mesh->has[a]) state.ConstantAttrib(a, kAttribDefaults[a]);
      } else {
        state.BindVertexArray(dynVao);
      }
      // The offset is in bytes: an item that starts at index 6 reads from byte 24.
      glDrawElements(GL_TRIANGLES, GLsizei(it.count), GL_UNSIGNED_INT, reinterpret_cast<void*>(size_t(it.first) * sizeof(uint32_t)));
      ++stats->drawCalls;
      stats->triangles += it.count / 3;
    }
    ++stats->cameras;
  }

  // Copies src into dst (nullptr dst: the screen) through a blit-style program.
  void DoBlit(RenderTexture* src, RenderTexture* dst, Material* material) {
    RenderTexture* out = dst ? dst : screen.get();
    // Noted for any blit into the effect's destination, including those a camera component starts
    // through GlRenderer::Blit.
    if (out == effectDst) effectWritten = true;
    const bool toWindow = drawToWindow && out == screen.get();
    // When the window takes the drawing, source and output are different storage even for the
    // screen itself: the copy is sampled and the window is written.
    if (src == out && !toWindow) {
      // Reading and writing one texture is undefined: go through a copy.
      if (!blitTemp || blitTemp->width() != src->width() || blitTemp->height() != src->height())
        blitTemp = std::make_shared<RenderTexture>(src->width(), src->height(), 0);
      // The inner call cannot recurse again, as blitTemp is both new to the chain and different
      // from src.
      DoBlit(src, blitTemp.get(), nullptr);
      src = blitTemp.get();
    }
    const Shader* shader = nullptr;
    // A material whose shader tests depth is not used as a blit shader; the plain Blit shader
    // takes over, still with the material's values.
    if (material && material->shader && !material->shader->desc().depthTest) shader = material->shader.get();
    static const std::shared_ptr<Shader> blit = Shader::Find("Blit");
    if (!shader) shader = blit.get();
    // Resolved before the output is bound: sampling the screen may first copy the window.
    BeginPass();
    uint32_t index = 0;
    const MaterialBinding* b = Bind(*shader, material, nullptr, src, &index);
    if (!b) return;
    int w = screenW, h = screenH;
    if (toWindow) {
      state.BindFramebuffer(0);
      screenCopyStale = true;
    } else {
      GlRenderTarget& t = Target(*out);
      state.BindFramebuffer(t.fbo);
      w = t.width;
      h = t.height;
    }
    state.Viewport(0, 0, w, h);
    state.DepthTest(false);
    state.DepthMask(false);
    state.Cull(CullMode::Off);
    state.Blend(BlendMode::Opaque);
    FrameUniforms f;
    f.screenSize = glm::vec2(float(w), float(h));
    f.time = time;
    UseBinding(*b, f);
    SendDrawValues(*b->program, glm::mat4(1.0f));
    // No vertex buffers feed this draw, so the vertex shader has to place the three vertices by
    // their number. A vertex array must be bound even so in a core profile.
    state.BindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }

  // Draws the 2D layer into the window in batch order. It overwrites the dynamic arrays and
  // buffers, so it must come after the last camera.
  void DrawOverlay(const Renderer2D& r, int width, int height) {
    if (r.indices().empty() || !overlay.ok) return;
    // Textures first: an upload (or a copy of the screen) binds what it needs.
    std::vector<GLuint> batchTextures;
    batchTextures.reserve(r.batches().size());
    for (const Batch2D& b : r.batches()) batchTextures.push_back(SampleId(b.texture));
    dynVerts.clear();
    dynVerts.reserve(r.vertices().size());
    for (const Vertex2D& v : r.vertices()) dynVerts.push_back({glm::vec3(v.position, 0.0f), glm::vec3(0, 0, -1), v.uv, glm::vec2(0), v.colour});
    dynIdx = r.indices();
    UploadDynamic();
    state.BindFramebuffer(0);
    state.Viewport(0, 0, width, height);
    state.DepthTest(false);
    state.DepthMask(false);
    state.Cull(CullMode::Off);
    state.Blend(BlendMode::Alpha);
    state.UseProgram(overlay.id);
    int unit = 0;
    for (UniformSlot& u : overlay.uniforms) {
      if (u.kind == UniformKind::ScreenSize) {
        const float size[2] = {float(width), float(height)};
        SendCounted(u, size);
      }
      if (u.type == GL_SAMPLER_2D) unit = u.textureUnit;
    }
    for (size_t i = 0; i < r.batches().size(); ++i) {
      const Batch2D& b = r.batches()[i];
      state.BindTexture(unit, batchTextures[i]);
      if (b.scissor) {
        state.Scissor(true);
        // Rounded outwards so that partly covered pixels stay, then turned to GL's y. In a window
        // 600 high, a clip from y 10.5 to 50.2 becomes rows 10 to 51, height 41, and starts at 600
        // - 10 - 41 = 549.
        const GLint sx = GLint(std::floor(b.clip.xMin())), sw = GLint(std::ceil(b.clip.xMax())) - sx;
        const GLint sh = GLint(std::ceil(b.clip.yMax())) - GLint(std::floor(b.clip.yMin()));
        glScissor(sx, height - GLint(std::floor(b.clip.yMin())) - sh, std::max(0, sw), std::max(0, sh));
      } else {
        state.Scissor(false);
      }
      glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT, reinterpret_cast<void*>(size_t(b.firstIndex) * sizeof(uint32_t)));
      ++stats->drawCalls;
    }
    stats->overlayTriangles = int(r.triangleCount());
    state.Scissor(false);
  }
};

// ---------------------------------------------------------------------------------------------

GlRenderer::GlRenderer(const GlRendererOptions& options) : impl_(std::make_unique<Impl>(options)) { impl_->stats = &stats_; }
// Defined here, where Impl is a complete type, as the unique_ptr needs to delete it.
GlRenderer::~GlRenderer() = default;

void GlRenderer::RenderFrame(RenderSystem& system) {
  Impl& m = *impl_;
  stats_ = RenderStats{};
  // Other code may have changed GL state since the last frame, so the cache starts from nothing
  // known.
  m.state.Invalidate();
  // The cache's counter runs on from frame to frame; the difference at the end is this frame's
  // share.
  const long long changesBefore = m.state.changes();
  m.ReleaseDead();
  m.time = system.world().time().time();
  const int W = Screen::width(), H = Screen::height();
  m.screenW = W;
  m.screenH = H;
  if (!m.screen) {
    m.screen = std::make_shared<RenderTexture>(W, H, 24);
    m.screen->name = "screen";
  }
  m.screen->SetSize(W, H);
  m.screenCopyStale = false;
  // Accepts equal depth, so a second material drawn over the same submesh is not rejected by the
  // first one's depth.
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);  // front faces wind clockwise in this left-handed world
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  const std::vector<Camera*> cameras = system.SortedCameras();
  // Nothing drawn stays black rather than showing the last frame: the screen is cleared unless
  // the first camera that draws on it clears all of it anyway.
  bool covered = false;
  for (Camera* cam : cameras) {
    if (!cam->isActiveAndEnabled() || cam->targetTexture) continue;
    const auto [vx, vy, vw, vh] = Impl::CameraViewport(*cam, H);
    // Only the first enabled camera without a target texture decides. In an 800 by 600 window, one
    // that covers 800 by 300 leaves the rest untouched, so the full clear below is needed.
    covered = (cam->clearFlags == CameraClearFlags::Skybox || cam->clearFlags == CameraClearFlags::SolidColor) &&
              vx <= 0 && vy <= 0 && vx + vw >= W && vy + vh >= H;
    break;
  }
  if (!covered) {
    m.state.BindFramebuffer(m.drawToWindow ? 0 : m.Target(*m.screen).fbo);
    m.state.Viewport(0, 0, W, H);
    m.state.Scissor(false);
    m.state.DepthMask(true);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    ++stats_.clears;
  }

  // Each camera finishes its effects before the next one draws, so a later camera draws over the
  // processed picture.
  for (Camera* cam : cameras) {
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
    // Reset so that blits made outside the effect callbacks are not taken for an effect's result.
    m.effectDst = nullptr;
    // Brings the result back to where the camera drew, the window included. If no component wrote
    // the temporary texture, the camera's picture stays as it is.
    if (m.effectWritten) m.DoBlit(m.effectTemp.get(), src, nullptr);
  }

  // Present: the cameras drew into the window already, or the screen texture is copied there;
  // then the 2D layer on top.
  if (!m.drawToWindow) {
    GlRenderTarget& screen = m.Target(*m.screen);
    m.state.Scissor(false);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, W, H, 0, 0, W, H, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    m.state.ForgetFramebuffer();
    ++stats_.screenCopies;
  }
  Renderer2D overlay;
  overlay.RunDrawers({W, H});
  m.DrawOverlay(overlay, W, H);
  stats_.stateChanges = m.state.changes() - changesBefore;

  // After the 2D layer, so that screenshots include it.
  for (const std::string& path : ScreenCapture::TakeRequests()) {
    std::string error;
    if (!CaptureScreenshot(path, &error)) render_detail::LogError("screenshot failed: " + error);
  }
}

// A null src means the screen, which exists from the first RenderFrame on; before that the call
// does nothing.
void GlRenderer::Blit(RenderTexture* src, RenderTexture* dst, Material* material) {
  if (!src) src = impl_->screen.get();
  if (!src) return;
  impl_->DoBlit(src, dst, material);
}

// Reads the window's back buffer as RGBA with the top row first. w and h are set in any case,
// while out is changed only on success.
bool GlRenderer::ReadPixels(std::vector<uint8_t>& out, int& w, int& h) {
  w = Screen::width();
  h = Screen::height();
  std::vector<uint8_t> raw(size_t(w) * size_t(h) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  impl_->state.ForgetFramebuffer();
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  if (glGetError() != GL_NO_ERROR) return false;
  out.resize(raw.size());
  const size_t row = size_t(w) * 4;
  // GL delivers the bottom row first: with h = 600, output row 0 comes from raw row 599.
  for (int y = 0; y < h; ++y) std::memcpy(out.data() + size_t(y) * row, raw.data() + size_t(h - 1 - y) * row, row);
  for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;  // the window is opaque
  return true;
}

// Like ReadPixels, but for a colour render texture and with its alpha kept; depth textures are
// refused. Reading the screen texture first brings it up to date with the window.
bool GlRenderer::ReadRenderTexture(RenderTexture& rt, std::vector<uint8_t>& out) {
  if (rt.format() != RenderTextureFormat::ARGB32) return false;
  if (&rt == impl_->screen.get()) impl_->RefreshScreenCopy();
  GlRenderTarget& t = impl_->Target(rt);
  std::vector<uint8_t> raw(size_t(t.width) * size_t(t.height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  impl_->state.ForgetFramebuffer();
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
