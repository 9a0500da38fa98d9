#pragma once

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "sdk/vehicles/WaypointFollower.h"
#include "sdk/vehicles/WaypointRoute.h"

namespace scenario {

/// A traffic car with a long straight stretch ahead of it (other than `other`, when a case has
/// already taken one); nullptr when no car is on one.
inline WaypointFollower* carOnAStraight(engine::World& world, const WaypointFollower* other = nullptr) {
  auto flat = [](engine::Vector3 v) { return engine::Vector3{v.x, 0, v.z}; };
  for (WaypointFollower* f : world.findObjectsOfType<WaypointFollower>()) {
    const WaypointRoute* route = f->route.get();
    if (!route || f == other) continue;
    const engine::Vector3 ahead = flat(route->point(f->targetIndex()) - f->transform().position());
    if (ahead.magnitude() > 25 && engine::Vector3::dot(ahead.normalized(), flat(f->transform().forward())) > 0.99f)
      return f;
  }
  return nullptr;
}

}  // namespace scenario
