#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

/// Where a camera that wants to stand at `wanted` while keeping `pivot` (a point of the hero)
/// in sight can stand: the first place along the line from pivot to wanted where a sphere of
/// `radius` meets a collider on `mask`, or wanted itself when nothing is in the way. Triggers
/// never count. The result is never nearer the pivot than `nearest`.
engine::Vector3 clearCameraSpot(engine::Vector3 pivot, engine::Vector3 wanted, float radius, int mask, float nearest);

/// How the flight camera frames the end of a flight: the hero closing on the spot it aimed at,
/// most often a building's front. From `swingFrom` metres out the camera swings round the hero
/// (up to `swing` degrees, to whichever side has more room), backs off and rises, so the flight
/// ends with the wall at one side and the city beside it rather than a wall filling the screen.
struct FlightFraming {
  float swingFrom = 14;
  float swing = 55;
  float backOff = 4;
  float rise = 10;
  /// Where it looks once swung: this far out from the wall past the hero and this far below it,
  /// so the view takes in the street under the hero as well as the wall.
  float lookOut = 2;
  float lookDown = 4;
};
struct CameraPose {
  engine::Vector3 position;
  engine::Quaternion rotation;
};
/// The flight camera's pose: `place` and `turn` are where it stands and how it is turned in the
/// open (its place on the hero), `goal` the flight's end, `pivot` the point of the hero it keeps
/// in sight. Kept clear of walls like the follow camera (`radius`, `mask`, never nearer than
/// `nearest`); swinging, it turns from `turn` towards the look point `FlightFraming` places.
CameraPose flightCameraPose(engine::Vector3 pivot, engine::Vector3 place, engine::Quaternion turn, engine::Vector3 goal,
                            float radius, int mask, float nearest, const FlightFraming& framing = {});
/// How far the swing has come, 0 (far from the goal) to 1 (at it), from the level distance.
float flightSwingShare(float levelDistanceToGoal, const FlightFraming& framing = {});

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
