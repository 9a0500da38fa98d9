#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class WaypointFollower;
namespace engine {
class NavMeshAgent;
}

/// What a figure on foot does about one car: the geometry only, so each case can be checked.
namespace trafficlane {

/// A flat unit direction out of the lane of the car at `carAt` driving with the flat
/// `carVelocity`, when `at` stands in that lane ahead of the car and the car reaches it within
/// `horizon` seconds (keeping `clearance` metres from its body); zero otherwise. A car standing
/// still is no danger.
engine::Vector3 wayOut(engine::Vector3 at, engine::Vector3 carAt, engine::Vector3 carVelocity, float clearance,
                       float horizon);

}  // namespace trafficlane

/// The traffic cars an enemy keeps out of the way of. They are found once (objects tagged
/// "Traffic" and the follower that drives each); each frame reads only their places and headings.
class TrafficLanes {
 public:
  /// Collects the world's traffic cars; a scene without traffic leaves the list empty.
  void find();
  /// The way out of the lane of the first moving car coming at `at`; zero when no car is.
  engine::Vector3 wayOut(engine::Vector3 at) const;
  /// Takes the agent's steering for this frame when a car is coming: out of the lane at
  /// `runSpeed` when it stands in one, held at the kerb when its next stride enters one. False
  /// (the agent is left to its owner) when no car is a danger.
  bool steerClear(engine::NavMeshAgent& agent, float runSpeed) const;
  bool empty() const { return cars_.empty(); }

  /// Metres kept from a car's body, and seconds looked ahead of a car coming on.
  static constexpr float kClearance = 0.8f;
  static constexpr float kHorizon = 2.0f;

 private:
  std::vector<engine::Ref<WaypointFollower>> cars_;
};
