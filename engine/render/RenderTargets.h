#pragma once

#include <map>
#include <string>

#include "engine/render/GlObjects.h"

namespace engine {

/// The render textures cameras draw into, by name: a colour texture and a depth buffer each,
/// made on first use and remade when the size changes. Needs a current GL context.
class RenderTargets {
 public:
  /// Makes the named target the framebuffer drawn into; false (logged once per name) when the
  /// driver cannot make it, and drawing then stays on the window.
  bool bind(const std::string& name, int width, int height);
  /// Draws into the window again.
  static void bindWindow();
  /// The colour texture of a target drawn into this run, or 0 for an unknown name.
  GLuint texture(const std::string& name) const;

 private:
  struct Target {
    GlFramebuffer framebuffer;
    GlTexture colour;
    GlRenderbuffer depth;
    int width = 0, height = 0;
    bool failed = false;
  };
  bool make(Target& target, int width, int height);

  std::map<std::string, Target, std::less<>> targets_;
};

}  // namespace engine
