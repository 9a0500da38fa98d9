#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class WaypointRoute;

/// Drives its object round a WaypointRoute at a set speed on level ground, turning towards the
/// next point at a limited rate so corners are rounded, not snapped. A paused follower stands
/// where it stopped and goes on from there; the route is followed from the point nearest to
/// where the object starts.
class WaypointFollower : public engine::Behaviour {
 public:
  engine::Ref<WaypointRoute> route;
  /// Metres per second along the route.
  float speed = 8;
  /// Degrees per second the heading may turn.
  float turnSpeed = 90;
  /// A point counts as reached within this distance (metres, on the ground plane).
  float reachDistance = 2;

  void Start() override;
  void Update() override;

  /// Stops for duration seconds of game time; 0 (or less) stops until resume(). A second pause
  /// replaces the first.
  void pause(float duration);
  /// Drives on at once, whatever paused it.
  void resume();
  bool isPaused() const { return paused_; }
  /// The point it is heading for now.
  int targetIndex() const { return target_; }

 private:
  void steer(const WaypointRoute& r, float dt);
  bool outOfTurn(engine::Vector3 toTarget) const;
  void faceYaw();

  int target_ = 0;
  float yaw_ = 0;        // degrees about y, the way it drives
  float cachedYaw_ = 0;  // the yaw sinYaw_ and cosYaw_ belong to
  float sinYaw_ = 0;
  float cosYaw_ = 1;
  bool headingKnown_ = false;
  bool paused_ = false;
  bool timed_ = false;
  float resumeAt_ = 0;
};
