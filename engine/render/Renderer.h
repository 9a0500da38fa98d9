#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// The concrete kind of a renderer, so drawing can sort them without casts.
enum class RendererKind { Mesh, Stickman, Line, Particles };

/// What every drawn component shares: whether some camera saw it in the last visibility pass.
/// Behaviours on the same object hear OnBecameVisible / OnBecameInvisible when that changes.
class Renderer : public Component {
 public:
  /// Seen by at least one enabled camera in the last pass (false before the first pass).
  bool isVisible() const { return visible_; }
  /// A sphere around what is drawn, in world space, for culling and visibility.
  virtual void worldBounds(Vector3& centre, float& radius) const = 0;
  virtual RendererKind rendererKind() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderScene;
  /// Records the pass's answer and tells the object's behaviours when it changed.
  void setVisible(bool visible);
  bool visible_ = false;
};

}  // namespace engine
