#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// A looped route: its points are the route object's children, in order; after the last comes
/// the first again. A route with no children has no points and followers on it stand still.
class WaypointRoute : public engine::Component {
 public:
  /// How many points the route has now.
  int pointCount() const;
  /// The world position of point index (taken modulo the count, negatives wrap); the route's own
  /// position when it has no points.
  engine::Vector3 point(int index) const;
  /// The point after index, wrapping past the last.
  int next(int index) const;
};
