#pragma once

#include "engine/render/ShaderProgram.h"

namespace engine {

/// What the renderer draws into: a GL context that is current on this thread and the size of
/// its default framebuffer. The window layer provides one; the renderer never sees the system
/// window or its events.
class RenderSurface {
 public:
  virtual ~RenderSurface() = default;
  virtual bool isOpen() const = 0;
  virtual int pixelWidth() const = 0;
  virtual int pixelHeight() const = 0;
  /// The shading language the context takes.
  virtual GlslDialect dialect() const = 0;
};

}  // namespace engine
