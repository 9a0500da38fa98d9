#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

/// Where a camera that wants to stand at `wanted` while keeping `pivot` (a point of the hero)
/// in sight can stand: the first place along the line from pivot to wanted where a sphere of
/// `radius` meets a collider on `mask`, or wanted itself when nothing is in the way. Triggers
/// never count. The result is never nearer the pivot than `nearest`.
engine::Vector3 clearCameraSpot(engine::Vector3 pivot, engine::Vector3 wanted, float radius, int mask, float nearest);

/// The nearest a camera comes to the hero's chest: nearer, it would stand inside the hero and
/// show nothing but a limb. With the hero's back at a wall it stays that far, inside the wall,
/// whose faces are not drawn from behind, so the hero is still seen.
inline constexpr float kCameraNearest = 2.0f;

/// The first enemy's body (the capsule of an object tagged "Target") on the ray from `from`
/// along `dir` (a unit vector), no farther than `length`: where its object stands.
struct EnemyOnLine {
  bool found = false;
  engine::Vector3 at;
};
/// `hits` is the caller's, kept between calls so that a frame allocates nothing.
EnemyOnLine firstEnemyAlong(engine::Vector3 from, engine::Vector3 dir, float length,
                            std::vector<engine::RaycastHit>& hits);

/// Colliders that stand between a camera and the hero: the city's buildings.
inline constexpr int kCameraObstacles = 1 << 9;
