#include "platform/render/gl/gl_state.h"

namespace engine {

void GlStateCache::Invalidate() {
  const long long changes = changes_;
  *this = GlStateCache{};
  changes_ = changes;
}

void GlStateCache::UseProgram(GLuint program) {
  if (programKnown_ && program_ == program) return;
  glUseProgram(program);
  program_ = program;
  programKnown_ = true;
  ++changes_;
}

void GlStateCache::BindVertexArray(GLuint vao) {
  if (vaoKnown_ && vao_ == vao) return;
  glBindVertexArray(vao);
  vao_ = vao;
  vaoKnown_ = true;
  ++changes_;
}

void GlStateCache::BindFramebuffer(GLuint fbo) {
  if (fboKnown_ && fbo_ == fbo) return;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  fbo_ = fbo;
  fboKnown_ = true;
  ++changes_;
}

void GlStateCache::Viewport(GLint x, GLint y, GLsizei w, GLsizei h) {
  const std::array<GLint, 4> v{x, y, w, h};
  if (v == viewport_) return;
  glViewport(x, y, w, h);
  viewport_ = v;
  ++changes_;
}

void GlStateCache::DepthTest(bool on) {
  if (depthTest_ == (on ? kOn : kOff)) return;
  if (on) glEnable(GL_DEPTH_TEST);
  else glDisable(GL_DEPTH_TEST);
  depthTest_ = on ? kOn : kOff;
  ++changes_;
}

void GlStateCache::DepthMask(bool on) {
  if (depthMask_ == (on ? kOn : kOff)) return;
  glDepthMask(on ? GL_TRUE : GL_FALSE);
  depthMask_ = on ? kOn : kOff;
  ++changes_;
}

void GlStateCache::Cull(CullMode mode) {
  const bool on = mode != CullMode::Off;
  if (cullOn_ != (on ? kOn : kOff)) {
    if (on) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
    cullOn_ = on ? kOn : kOff;
    ++changes_;
  }
  if (!on) return;
  const int face = mode == CullMode::Back ? 0 : 1;
  if (cullFace_ == face) return;
  glCullFace(face == 0 ? GL_BACK : GL_FRONT);
  cullFace_ = face;
  ++changes_;
}

void GlStateCache::Blend(BlendMode mode) {
  const bool on = mode != BlendMode::Opaque;
  if (blendOn_ != (on ? kOn : kOff)) {
    if (on) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    blendOn_ = on ? kOn : kOff;
    ++changes_;
  }
  if (!on || blendFunc_ == int(mode)) return;
  if (mode == BlendMode::Alpha) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  blendFunc_ = int(mode);
  ++changes_;
}

void GlStateCache::Scissor(bool on) {
  if (scissor_ == (on ? kOn : kOff)) return;
  if (on) glEnable(GL_SCISSOR_TEST);
  else glDisable(GL_SCISSOR_TEST);
  scissor_ = on ? kOn : kOff;
  ++changes_;
}

void GlStateCache::BindTexture(int unit, GLuint texture) {
  if (unit < 0 || unit >= kTextureUnits) return;
  if (activeUnit_ != unit) {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    activeUnit_ = unit;
    ++changes_;
  }
  if (textureKnown_[size_t(unit)] && textures_[size_t(unit)] == texture) return;
  glBindTexture(GL_TEXTURE_2D, texture);
  textures_[size_t(unit)] = texture;
  textureKnown_[size_t(unit)] = true;
  ++changes_;
}

void GlStateCache::ForgetTexture(GLuint texture) {
  for (size_t u = 0; u < textures_.size(); ++u)
    if (textures_[u] == texture) textureKnown_[u] = false;
}

void GlStateCache::ConstantAttrib(int index, const glm::vec4& value) {
  if (index < 0 || index >= kAttribs) return;
  if (attribKnown_[size_t(index)] && attribs_[size_t(index)] == value) return;
  glVertexAttrib4f(GLuint(index), value.x, value.y, value.z, value.w);
  attribs_[size_t(index)] = value;
  attribKnown_[size_t(index)] = true;
  ++changes_;
}

void GlStateCache::Apply(const ShaderDesc& d) {
  DepthTest(d.depthTest);
  DepthMask(d.depthWrite);
  Cull(d.cull);
  Blend(d.blend);
}

}  // namespace engine
