#pragma once

#include <span>
#include <vector>

#include "engine/core/Math.h"

/// A ground area to keep out of (water, a pit), as a rectangle on the ground plane.
struct BotHazard {
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
};

/// The stick values that walk the hero along a ground direction, and the geometry the bot steers
/// by. Pure functions, so each piece can be checked on its own.
namespace botsteer {

/// Stick values (x: "Horizontal", y: "Vertical") that make a camera-relative controller move along
/// the flat world direction `dir` at `strength` (0..1): the controller adds the flattened camera
/// forward times Vertical to the camera right times Horizontal.
engine::Vector2 stickFor(engine::Vector3 dir, float strength, engine::Vector3 cameraForward,
                         engine::Vector3 cameraRight);

/// Distance on the ground plane (heights ignored).
float flatDistance(engine::Vector3 a, engine::Vector3 b);

/// The flat unit direction from `from` to `to`; zero when they stand on the same spot.
engine::Vector3 flatDirection(engine::Vector3 from, engine::Vector3 to);

/// The corner of `corners` to walk at from `at`: the first one farther than `reached` metres,
/// searching from `from` onwards; the last corner when all are near. Returns its index.
size_t nextCorner(std::span<const engine::Vector3> corners, size_t from, engine::Vector3 at, float reached);

/// `dir` bent so that walking it for `lookAhead` metres from `at` keeps `margin` metres clear of
/// every hazard: along the edge of a hazard in the way (the side nearer `dir`), out of the margin
/// when already inside it. `dir` unchanged when nothing is in the way.
engine::Vector3 avoidHazards(engine::Vector3 at, engine::Vector3 dir, std::span<const BotHazard> hazards, float margin,
                             float lookAhead);

/// True when the ground point lies within `margin` of the hazard.
bool inside(const BotHazard& h, engine::Vector3 p, float margin);

}  // namespace botsteer
