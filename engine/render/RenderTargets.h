#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/render/GlObjects.h"

namespace engine {

/// The render textures cameras draw into, by name, made on first use and remade when the size
/// changes. Each has two colour textures used in turn: the user interface shows the one drawn
/// the frame before while this frame's is drawn, so no draw reads a texture the same frame
/// wrote (software drivers finish the whole frame's drawing before such a read). What is shown
/// is one frame old, the same for the map and everything on it. Needs a current GL context.
class RenderTargets {
 public:
  /// Starts a frame: textures finished from now on belong to it.
  void beginFrame(int64_t frame) { frame_ = frame; }
  /// Makes the named target's back texture the framebuffer drawn into; false (logged once per
  /// name) when the driver cannot make it, and drawing then stays on the window.
  bool bind(const std::string& name, int width, int height);
  /// Marks the back texture drawn; the other one is drawn into next.
  void finished(const std::string& name);
  /// Draws into the window again.
  static void bindWindow();
  /// The texture to show: the latest finished, unless it was finished in this frame; then the
  /// one before it (the latest while there is only one). 0 when none is finished yet.
  GLuint texture(const std::string& name) const;

 private:
  struct Target {
    GlFramebuffer framebuffer[2];
    GlTexture colour[2];
    GlRenderbuffer depth;
    int width = 0, height = 0;
    int back = 0;
    int finishedCount = 0;  // up to 2
    int64_t finishedFrame[2] = {-1, -1};
    bool failed = false;
  };
  static bool make(Target& target, int width, int height);

  std::map<std::string, Target, std::less<>> targets_;
  int64_t frame_ = 0;
};

}  // namespace engine
