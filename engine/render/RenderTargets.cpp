/*
 * Manages pairs of off-screen textures by name, one to draw into and one to show. A frame calls
 * beginFrame, then for each target bind, the drawing and finished, which swaps the pair; texture
 * then picks the one that is fit to read. The frame number stored by finished is what tells a
 * picture of this frame from an older one.
 */
#include "engine/render/RenderTargets.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace engine {

bool RenderTargets::make(Target& t, int width, int height) {
  GLuint rb = 0;
  glGenRenderbuffers(1, &rb);
  // Both framebuffers share this one depth buffer, as only one of them is drawn into at a time.
  t.depth = GlRenderbuffer(rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  bool complete = true;
  for (int i = 0; i < 2; ++i) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    t.framebuffer[i] = GlFramebuffer(fbo);
    t.colour[i] = makeTexture();
    glBindTexture(GL_TEXTURE_2D, t.colour[i].id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour[i].id(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  t.width = width;
  t.height = height;
  t.back = 0;
  // A remade target counts as never finished, so texture gives 0 until it has been drawn again.
  t.finishedCount = 0;
  t.finishedFrame[0] = t.finishedFrame[1] = -1;
  return complete;
}

bool RenderTargets::bind(const std::string& name, int width, int height) {
  // A size of 0 becomes 1, and 5000 becomes 4096.
  width = std::clamp(width, 1, 4096);
  height = std::clamp(height, 1, 4096);
  auto it = targets_.find(name);
  if (it == targets_.end()) it = targets_.emplace(name, Target{}).first;
  Target& t = it->second;
  if (t.failed) return false;
  if (t.width != width || t.height != height || !t.framebuffer[0]) {
    if (!make(t, width, height)) {
      Debug::LogError("Render: cannot make the render texture '" + name + "'; its camera is not drawn");
      // Drops the half-made GL objects. The failed mark stays, so later frames neither retry nor
      // log again.
      t = Target{};
      t.failed = true;
      bindWindow();
      return false;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer[t.back].id());
  return true;
}

void RenderTargets::finished(const std::string& name) {
  auto it = targets_.find(name);
  if (it == targets_.end() || it->second.failed) return;
  Target& t = it->second;
  t.finishedFrame[t.back] = frame_;
  t.back = 1 - t.back;
  t.finishedCount = std::min(t.finishedCount + 1, 2);
}

void RenderTargets::bindWindow() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

GLuint RenderTargets::texture(const std::string& name) const {
  auto it = targets_.find(name);
  if (it == targets_.end() || it->second.failed || it->second.finishedCount == 0) return 0;
  const Target& t = it->second;
  // After finished() flipped it, back is the texture drawn before the latest.
  const int latest = 1 - t.back;
  // Say frame 7 finished texture 0 and frame 8 finished texture 1. Later in frame 8 the latest is
  // this frame's, so texture 0 is shown. In frame 9, before any new drawing, texture 1 is shown.
  const bool latestIsThisFrames = t.finishedFrame[latest] == frame_;
  return t.colour[latestIsThisFrames && t.finishedCount == 2 ? t.back : latest].id();
}

}  // namespace engine
