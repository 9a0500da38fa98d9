#pragma once

#include <vector>

#include "engine/render/GlObjects.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/UiDrawList.h"

namespace engine {

struct RenderStats;

class RenderTargets;

/// Draws a frame's user interface: the atlas, the sprite sheet and one render texture bound
/// together, so the whole interface is one call, and one more for each change of render
/// texture (a second RawImage source). Needs a current GL context.
class UiRenderer {
 public:
  /// Builds the shader and uploads the atlas; false (logged) when the driver refuses.
  bool init(GlslDialect dialect, const UiAtlas& atlas, const SpriteSheet* sheet = nullptr);
  /// Raw images whose render texture was never drawn are left out.
  void draw(const UiDrawList& list, const RenderTargets& targets, int screenWidth, int screenHeight,
            RenderStats& stats);

 private:
  ShaderProgram program_;
  GLint screenAt_ = -1;
  GLint viewShownAt_ = -1;
  GlTexture atlas_;
  GlTexture sheet_;  // none when there are no pictures
  GlVertexArray vao_;
  GlBuffer buffer_;
};

}  // namespace engine
