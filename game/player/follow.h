#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"

/// Keeps its object at the offset from `player` it had before the first frame (a follow camera
/// or a marker). A marker never turns. A camera also turns round the hero with the player's
/// look (axes "Look X"/"Look Y" at `turnSpeed`, drags "Look Drag X"/"Look Drag Y" at
/// `dragTurn`), comes in front of a building that would stand between it and the hero and rises
/// to look over an enemy that would, so the hero stays in sight; untouched and with nothing in
/// the way it is exactly at the offset. When the hero's flight camera (its child "FlightCamera")
/// goes in at a flight's end, the camera takes over the heading it looked along, as if the player
/// had turned it there: the view goes on where the flight left it (swung clear of the wall the
/// hero flew at) instead of jumping back behind the hero, facing that wall.
class follow : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> player;
  /// Degrees per second at a full look axis.
  float turnSpeed = 150;
  /// Degrees per screen height dragged.
  float dragTurn = 220;
  /// How far, in degrees, the camera may tilt from where it started: down towards the street
  /// (negative, a flatter view) and up over the hero (positive, looking more steeply down).
  float lowestTilt = -18;
  float highestTilt = 35;
  /// The point of the hero kept in sight and turned round, above its feet (metres).
  float pivotHeight = 1.2f;
  /// Room the camera keeps from a wall (metres).
  float wallClearance = 0.3f;
  /// How fast the camera goes back out once a wall or an enemy no longer stands in the way
  /// (m/s); it comes in at once.
  float returnSpeed = 10;
  /// An enemy on the line from the camera to the hero's hips lifts the camera round the hero
  /// until it looks over the enemy's head: by at most this many degrees, at this many a second.
  float maxLift = 40;
  float liftSpeed = 120;

  void Start() override;
  void LateUpdate() override;

  engine::Vector3 measuredOffset() const { return offset; }
  /// The player's turn so far, in degrees: round the hero (to the right positive) and the tilt
  /// (the camera higher positive).
  float yaw() const { return yaw_; }
  float tilt() const { return tilt_; }
  /// How far the camera is lifted now to look over an enemy (degrees).
  float lift() const { return lift_; }
  /// Adds to the turn, keeping the tilt in its range.
  void turn(float yawDegrees, float tiltDegrees);
  /// Turns round the hero until the camera looks along `forward` seen from above.
  void faceHeading(engine::Vector3 forward);
  /// How far the camera now stands from the hero's pivot, and how far it would in the open.
  float distance() const { return distance_; }
  float openDistance() const;

 private:
  void readLook();
  void takeOverFromFlight();
  /// The lift that would show the hero's hips over the first enemy on the line `dir` from them.
  float liftOver(engine::Vector3 hero, engine::Vector3 dir);

  engine::Vector3 offset;
  engine::Quaternion startRotation_;
  engine::Vector3 tiltAxis_ = engine::Vector3::right();
  bool isCamera_ = false;
  bool rotated_ = false;  // the last frame left the camera turned
  float yaw_ = 0, tilt_ = 0, lift_ = 0;
  float distance_ = -1;  // below 0 until the first frame places it
  std::vector<engine::RaycastHit> hits_;
  engine::Ref<engine::GameObject> flightCamera_;
  bool flightOut_ = false;
};
