#pragma once
// engine::GlStateCache: the GL context state the renderer sets, remembered so that a call that
// would set what is already set is not made (GL drivers revalidate on every state call, Mesa's
// software rasteriser included).
//
// Usage: every state change of the backend goes through the cache; Invalidate() after code that
// may have changed state behind its back (and at the start of each frame, so a context shared
// with other code starts from a known state).
//   state.UseProgram(p);  state.Apply(shader.desc());  state.BindTexture(unit, id);
//   state.BindVertexArray(vao);  state.ConstantAttrib(kColor, {1, 1, 1, 1});
// Counts every call it made (changes()) so tests can see that repeated draws change nothing.
#include <epoxy/gl.h>

#include <array>
#include <optional>

#include <glm/vec4.hpp>

#include "platform/render/shader.h"

namespace engine {

class GlStateCache {
 public:
  static constexpr int kTextureUnits = 8;
  static constexpr int kAttribs = 8;

  void Invalidate();

  void UseProgram(GLuint program);
  void BindVertexArray(GLuint vao);
  void BindFramebuffer(GLuint fbo);
  void Viewport(GLint x, GLint y, GLsizei w, GLsizei h);
  void DepthTest(bool on);
  void DepthMask(bool on);
  void Cull(CullMode mode);
  void Blend(BlendMode mode);
  void Scissor(bool on);
  // Binds a 2D texture to a unit (and makes that unit the active one).
  void BindTexture(int unit, GLuint texture);
  // Forgets the binding of a texture that is being deleted.
  void ForgetTexture(GLuint texture);
  // After code bound framebuffers itself (read/draw blits).
  void ForgetFramebuffer() { fbo_.reset(); }
  // The value a vertex attribute reads when its stream is off (global, not per vertex array).
  void ConstantAttrib(int index, const glm::vec4& value);
  // Depth test, depth writes, face culling and blending as a shader asks.
  void Apply(const ShaderDesc& desc);

  // GL calls made so far.
  long long changes() const { return changes_; }

 private:
  // Records value as the current one; true when it differs from what is known, so GL must be told.
  template <class T>
  bool Update(std::optional<T>& current, const T& value) {
    if (current && *current == value) return false;
    current = value;
    ++changes_;
    return true;
  }

  std::optional<GLuint> program_, vao_, fbo_;
  std::optional<std::array<GLint, 4>> viewport_;
  std::optional<bool> depthTest_, depthMask_, cullOn_, blendOn_, scissor_;
  std::optional<CullMode> cullFace_;
  std::optional<BlendMode> blendFunc_;
  std::optional<int> activeUnit_;
  std::array<std::optional<GLuint>, kTextureUnits> textures_{};
  std::array<std::optional<glm::vec4>, kAttribs> attribs_{};
  long long changes_ = 0;
};

}  // namespace engine
