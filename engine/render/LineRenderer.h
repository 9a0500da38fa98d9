#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

/// A ribbon through points (the rope), facing the camera, its width going from startWidth at
/// the first point to endWidth at the last.
class LineRenderer : public Renderer {
 public:
  std::vector<Vector3> positions;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  bool useWorldSpace = true;  // false: points are in the object's local space

  int positionCount() const { return static_cast<int>(positions.size()); }
  /// Resizes the point list; new points sit at the origin. Negative counts read as 0.
  void setPositionCount(int count);
  /// Sets one point; an index outside the list is logged and changes nothing.
  void setPosition(int index, Vector3 position);
  /// One point, or zero (logged) for an index outside the list.
  Vector3 getPosition(int index) const;
  void setPositions(std::vector<Vector3> points) { positions = std::move(points); }
  /// Point index (0 to positionCount() - 1) in world space, whichever space it is kept in.
  /// Drawing reads points one by one, so no list is built each frame.
  Vector3 worldPosition(size_t index) const;
  /// The width at a fraction 0..1 along the line.
  float widthAt(float t) const { return mathf::lerp(startWidth, endWidth, t); }

  void worldBounds(Vector3& centre, float& radius) const override;
  void appendDraws(DrawList& out, const Camera& camera) const override;
};

}  // namespace engine
