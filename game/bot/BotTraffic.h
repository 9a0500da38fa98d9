#pragma once

#include "engine/core/Math.h"

/// How a careful pedestrian deals with a car driving by: the geometry only, from what a player
/// sees of the car (where it is and how it moves), so each case can be checked on its own.
namespace bottraffic {

enum class Move {
  Go,         // the car is no concern: walk on
  Wait,       // walking on would meet the car: stand still until it has passed
  StepAside,  // standing in the car's way: leave its lane along `away`
};

struct Advice {
  Move move = Move::Go;
  engine::Vector3 away;  // flat unit direction out of the lane, for StepAside
};

/// What the hero at `heroAt`, about to walk with the flat velocity `heroVelocity` (metres a
/// second), does about the car at `carAt` moving with `carVelocity`, looking `horizon` seconds
/// ahead and keeping `clearance` metres from the car's body. A car standing still is no concern:
/// it is held by someone touching it and stays there.
Advice adviseOnCar(engine::Vector3 heroAt, engine::Vector3 heroVelocity, engine::Vector3 carAt,
                   engine::Vector3 carVelocity, float clearance, float horizon);

}  // namespace bottraffic
