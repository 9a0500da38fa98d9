#pragma once

#include <vector>

#include "engine/render/GlObjects.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/UiDrawList.h"

namespace engine {

struct RenderStats;

/// Draws a frame's user interface in one call from the atlas texture. Needs a current GL
/// context.
class UiRenderer {
 public:
  /// Builds the shader and uploads the atlas; false (logged) when the driver refuses.
  bool init(GlslDialect dialect, const UiAtlas& atlas);
  void draw(const std::vector<UiVertex>& vertices, int screenWidth, int screenHeight, RenderStats& stats);

 private:
  ShaderProgram program_;
  GLint screenAt_ = -1;
  GlTexture atlas_;
  GlVertexArray vao_;
  GlBuffer buffer_;
};

}  // namespace engine
