/*
 * Reads the points from the object's children on each call, so a child added or removed changes
 * the route at once.
 */
#include "sdk/vehicles/WaypointRoute.h"

#include "engine/core/TypeBuilder.h"

using namespace engine;

int WaypointRoute::pointCount() const { return transform().childCount(); }

Vector3 WaypointRoute::point(int index) const {
  const int count = pointCount();
  if (count == 0) return transform().position();
  // The remainder of a negative index is negative: with 4 points, -1 gives -1, then 3.
  const int wrapped = ((index % count) + count) % count;
  return transform().getChild(wrapped)->position();
}

int WaypointRoute::next(int index) const {
  const int count = pointCount();
  return count == 0 ? 0 : (index + 1) % count;
}

SC_COMPONENT(WaypointRoute) {}
