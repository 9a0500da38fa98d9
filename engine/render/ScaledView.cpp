/*
 * Gives the 3D view its own colour texture and depth buffer, then copies the texture to the window
 * as one triangle. init runs once; after that a frame calls bind, draws, and calls present, which
 * reads the texture bind made. bind reuses the framebuffer while the size stays the same. The
 * first failure, in init or bind, sets failed_ for good, so later calls to bind return false at
 * once.
 */
#include "engine/render/ScaledView.h"

#include "engine/core/Debug.h"

namespace engine {

namespace {

// One triangle over the whole window, its texture coordinates from its clip position.
constexpr const char* kStretchVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Alpha is written as 1 because blended draws can leave other values in the view's own alpha.
constexpr const char* kStretchFragment = R"(
in vec2 vUv;
uniform sampler2D uView;
out vec4 fragColor;
void main() {
  fragColor = vec4(texture(uView, vUv).rgb, 1.0);
}
)";

}  // namespace

bool ScaledView::init(GlslDialect dialect) {
  if (!program_.build("scaled view", dialect, kStretchVertex, kStretchFragment)) {
    failed_ = true;
    return false;
  }
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);  // the triangle has no attributes, but GL wants a bound array
  vao_ = GlVertexArray(vao);
  program_.use();
  glUniform1i(program_.uniform("uView"), 0);
  glUseProgram(0);
  return true;
}

bool ScaledView::bind(int width, int height) {
  if (failed_) return false;
  if (!framebuffer_ || width != width_ || height != height_) {
    GLuint texture = 0, depth = 0;
    glGenTextures(1, &texture);
    colour_ = GlTexture(texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter wants mipmaps, and a texture with level 0 alone would then be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &depth);
    depth_ = GlRenderbuffer(depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    framebuffer_ = GlFramebuffer(fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Debug::LogError("Render: cannot make the scaled view's framebuffer; drawing at full resolution");
      // failed_ prevents a new attempt, and a new log line, every frame. The window is bound again
      // below because the setup left the unusable framebuffer bound.
      failed_ = true;
      framebuffer_.reset();
      colour_.reset();
      depth_.reset();
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return false;
    }
    width_ = width;
    height_ = height;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
  return true;
}

void ScaledView::present(int windowWidth, int windowHeight) const {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, windowWidth, windowHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  program_.use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, colour_.id());
  glBindVertexArray(vao_.id());
  // Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3) in clip space, so clipping leaves
  // exactly the window, with texture coordinates running from 0 to 1 across it.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);  // the next frame draws into it
  glDepthMask(GL_TRUE);
}

}  // namespace engine
