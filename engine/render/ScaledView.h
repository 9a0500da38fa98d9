#pragma once

#include "engine/render/GlObjects.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

/// The framebuffer the 3D view is drawn into when it is drawn at a fraction of the screen's
/// pixels (a phone's browser at a high device pixel ratio is bound by filling pixels), then
/// stretched over the window before the user interface is drawn at full resolution on top.
/// Needs a current GL context.
class ScaledView {
 public:
  /// Builds the program that stretches the view; false (logged) when it cannot, and the view is
  /// then drawn at full resolution.
  bool init(GlslDialect dialect);
  /// Draws into a width x height framebuffer from now on (made or remade to that size); false
  /// when the driver cannot make it (drawing then stays on the window).
  bool bind(int width, int height);
  /// Stretches what was drawn over the window's windowWidth x windowHeight and draws into the
  /// window again. Drawn as one textured triangle: a software driver (a browser's without a GPU)
  /// fills that at the speed of any triangle, where its scaled framebuffer blit is a slow path.
  void present(int windowWidth, int windowHeight) const;

 private:
  ShaderProgram program_;
  GlVertexArray vao_;
  GlFramebuffer framebuffer_;
  GlTexture colour_;
  GlRenderbuffer depth_;
  int width_ = 0, height_ = 0;
  bool failed_ = false;
};

}  // namespace engine
