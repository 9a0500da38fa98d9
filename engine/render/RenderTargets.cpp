#include "engine/render/RenderTargets.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace engine {

bool RenderTargets::make(Target& t, int width, int height) {
  GLuint fbo = 0, rb = 0;
  glGenFramebuffers(1, &fbo);
  glGenRenderbuffers(1, &rb);
  t.framebuffer = GlFramebuffer(fbo);
  t.depth = GlRenderbuffer(rb);
  t.colour = makeTexture();
  glBindTexture(GL_TEXTURE_2D, t.colour.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth.id());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour.id(), 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth.id());
  t.width = width;
  t.height = height;
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool RenderTargets::bind(const std::string& name, int width, int height) {
  width = std::clamp(width, 1, 4096);
  height = std::clamp(height, 1, 4096);
  auto it = targets_.find(name);
  if (it == targets_.end()) it = targets_.emplace(name, Target{}).first;
  Target& t = it->second;
  if (t.failed) return false;
  if (t.width != width || t.height != height || !t.framebuffer) {
    if (!make(t, width, height)) {
      Debug::LogError("Render: cannot make the render texture '" + name + "'; its camera is not drawn");
      t = Target{};
      t.failed = true;
      bindWindow();
      return false;
    }
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer.id());
  }
  return true;
}

void RenderTargets::bindWindow() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

GLuint RenderTargets::texture(const std::string& name) const {
  auto it = targets_.find(name);
  return it == targets_.end() || it->second.failed ? 0 : it->second.colour.id();
}

}  // namespace engine
