#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"
#include "engine/render/DrawList.h"

namespace engine {

class Camera;
class DebugDraw;
class World;

/// One segment of the debug overlay, in world space.
struct DebugLine {
  Vector3 from;
  Vector3 to;
  Color color;
};

/// Something that shows helpers (radii, paths) in the debug overlay. It joins the world's
/// DebugDraw when enabled and leaves it when disabled; drawDebug is only asked while the
/// overlay is on.
class DebugDrawSource {
 public:
  virtual ~DebugDrawSource() = default;
  /// Adds this frame's helpers to draw.
  virtual void drawDebug(DebugDraw& draw) const = 0;
};

/// The world's wire overlay: lines and wire spheres drawn over the windowed scene for cameras
/// that draw to the screen. Off by default; while off, collect records nothing and the sources
/// are never asked.
class DebugDraw : public WorldSystem {
 public:
  /// Segments in each of a wire sphere's three circles.
  static constexpr int kCircleSegments = 24;
  /// How wide an overlay line is, in metres.
  static constexpr float kLineWidth = 0.04f;

  explicit DebugDraw(World&);

  void setEnabled(bool on);
  bool enabled() const { return enabled_; }

  /// Adds a source; it is asked on each collect while the overlay is on.
  void join(const DebugDrawSource& source);
  /// Removes a source (a source that never joined is ignored).
  void leave(const DebugDrawSource& source);
  size_t sourceCount() const { return sources_.size(); }

  /// Starts the frame's overlay afresh and, when on, asks every source to add its helpers.
  void collect();
  /// One segment (ignored while off).
  void line(Vector3 from, Vector3 to, Color color);
  /// Three circles of radius round centre, one in each axis plane (ignored while off).
  void wireSphere(Vector3 centre, float radius, Color color);

  /// What the last collect recorded.
  const std::vector<DebugLine>& lines() const { return lines_; }
  /// The recorded lines as ribbons facing camera, appended to out.
  void appendDraws(std::vector<EffectVertex>& out, const Camera& camera) const;

 private:
  bool enabled_ = false;
  std::vector<const DebugDrawSource*> sources_;
  std::vector<DebugLine> lines_;
};

}  // namespace engine
