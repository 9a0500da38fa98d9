#pragma once

#include <map>
#include <string>

#include "engine/render/GlObjects.h"

namespace engine {

/// The render textures cameras draw into, by name, made on first use and remade when the size
/// changes. Each has two colour textures: a camera draws into one while the user interface
/// shows the other, drawn the frame before, so no draw waits for the texture it reads to be
/// finished (software drivers would finish the whole frame there). Needs a current GL context.
class RenderTargets {
 public:
  /// Makes the named target's back texture the framebuffer drawn into; false (logged once per
  /// name) when the driver cannot make it, and drawing then stays on the window.
  bool bind(const std::string& name, int width, int height);
  /// Marks the back texture drawn: it is shown from now on, and the other one is drawn next.
  void finished(const std::string& name);
  /// Draws into the window again.
  static void bindWindow();
  /// The colour texture last finished under this name, or 0 when there is none yet.
  GLuint texture(const std::string& name) const;

 private:
  struct Target {
    GlFramebuffer framebuffer[2];
    GlTexture colour[2];
    GlRenderbuffer depth;
    int width = 0, height = 0;
    int back = 0;
    bool shown = false;  // the front texture (1 - back) has been drawn
    bool failed = false;
  };
  static bool make(Target& target, int width, int height);

  std::map<std::string, Target, std::less<>> targets_;
};

}  // namespace engine
