/*
 * Turns requested GL state into calls only where it differs from what was last recorded. Setters
 * pass through Update, which stores the new value and counts the call before it is made. Apply
 * feeds a shader's settings through the same setters, so GL changes made elsewhere leave the
 * records stale until Invalidate.
 */
#include "platform/render/gl/gl_state.h"

namespace engine {

void GlStateCache::Invalidate() {
  // Emptied records match nothing, so the next use of each setter reaches GL; the running count
  // survives the reset.
  const long long changes = changes_;
  *this = GlStateCache{};
  changes_ = changes;
}

void GlStateCache::UseProgram(GLuint program) {
  if (Update(program_, program)) glUseProgram(program);
}

void GlStateCache::BindVertexArray(GLuint vao) {
  if (Update(vao_, vao)) glBindVertexArray(vao);
}

void GlStateCache::BindFramebuffer(GLuint fbo) {
  if (Update(fbo_, fbo)) glBindFramebuffer(GL_FRAMEBUFFER, fbo);
}

void GlStateCache::Viewport(GLint x, GLint y, GLsizei w, GLsizei h) {
  if (Update(viewport_, std::array<GLint, 4>{x, y, w, h})) glViewport(x, y, w, h);
}

namespace {
void Toggle(GLenum capability, bool on) {
  if (on) glEnable(capability);
  else glDisable(capability);
}
}  // namespace

void GlStateCache::DepthTest(bool on) {
  if (Update(depthTest_, on)) Toggle(GL_DEPTH_TEST, on);
}

void GlStateCache::DepthMask(bool on) {
  if (Update(depthMask_, on)) glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void GlStateCache::Scissor(bool on) {
  if (Update(scissor_, on)) Toggle(GL_SCISSOR_TEST, on);
}

void GlStateCache::Cull(CullMode mode) {
  const bool on = mode != CullMode::Off;
  if (Update(cullOn_, on)) Toggle(GL_CULL_FACE, on);
  // The face is kept while culling is off: Back, Off, Back ends with just an enable.
  if (on && Update(cullFace_, mode)) glCullFace(mode == CullMode::Back ? GL_BACK : GL_FRONT);
}

void GlStateCache::Blend(BlendMode mode) {
  const bool on = mode != BlendMode::Opaque;
  if (Update(blendOn_, on)) Toggle(GL_BLEND, on);
  if (!on || !Update(blendFunc_, mode)) return;
  // Alpha 0.5 over a destination alpha of 1 gives 0.5 + 1 * 0.5 = 1, so opaque targets stay
  // opaque.
  if (mode == BlendMode::Alpha) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
}

void GlStateCache::BindTexture(int unit, GLuint texture) {
  if (unit < 0 || unit >= kTextureUnits) return;
  // glBindTexture acts on the active unit, so the unit must be switched first.
  if (Update(activeUnit_, unit)) glActiveTexture(GLenum(GL_TEXTURE0 + unit));
  if (Update(textures_[size_t(unit)], texture)) glBindTexture(GL_TEXTURE_2D, texture);
}

// GL may reuse a deleted name, and a stale record would then suppress the new texture's bind.
void GlStateCache::ForgetTexture(GLuint texture) {
  for (auto& bound : textures_)
    if (bound == texture) bound.reset();
}

void GlStateCache::ConstantAttrib(int index, const glm::vec4& value) {
  if (index < 0 || index >= kAttribs) return;
  if (Update(attribs_[size_t(index)], value)) glVertexAttrib4f(GLuint(index), value.x, value.y, value.z, value.w);
}

void GlStateCache::Apply(const ShaderDesc& d) {
  DepthTest(d.depthTest);
  DepthMask(d.depthWrite);
  Cull(d.cull);
  Blend(d.blend);
}

}  // namespace engine
