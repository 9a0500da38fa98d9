#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavigationWorld;

/// Moves its object along the navigation mesh towards a destination, steered together with every
/// other agent of the world (one crowd, updated once a frame after Update with the scaled frame
/// time: at time scale 0 agents hold still). The tuning fields may be changed at any time.
///
/// A speed of 0 or below means "do not steer": the agent brakes to a stand at its acceleration and
/// keeps its destination, and a velocity set by code still carries it (braking from there). The
/// field keeps the value written, so code reading it back sees its own -1.
class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;          // metres per second
  float angularSpeed = 120;    // degrees per second, turning towards the direction of travel
  float acceleration = 8;      // metres per second squared
  float stoppingDistance = 0;  // brakes once the path left is this short
  float radius = 0.5f;
  float height = 2;
  /// Brakes to a stand (at acceleration) and keeps the path; false resumes it.
  bool isStopped = false;
  /// Turns the object towards its horizontal velocity.
  bool updateRotation = true;

  /// Heads for the mesh point nearest to target. False (nothing changes) when there is no mesh,
  /// the agent is not on it, or no mesh point is near target.
  bool setDestination(Vector3 target);
  /// The destination on the mesh; the object's position when there is none.
  Vector3 destination() const;
  /// Forgets the destination; the agent brakes to a stand.
  void resetPath();
  /// True from a successful setDestination until resetPath, warp or leaving the mesh (arriving
  /// keeps the path, as the remaining distance then says how close the agent is).
  bool hasPath() const;
  /// Paths are planned within the frame; never pending.
  bool pathPending() const { return false; }
  /// Length of the path still ahead (0 without a path).
  float remainingDistance() const;
  /// The crowd's current velocity (zero when off the mesh).
  Vector3 velocity() const;
  /// Replaces the current velocity; steering resumes from it at the agent's acceleration.
  void setVelocity(Vector3 v);
  /// Moves at once to the mesh point nearest to position, dropping the path; false (the agent
  /// stays) when no mesh point is near.
  bool warp(Vector3 position);
  /// True while the agent stands on the mesh and is steered (an agent not placed yet is placed
  /// now, at the mesh point nearest to its object).
  bool isOnNavMesh();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AgentCrowd;
  struct Applied {
    float radius = -1, height = -1, acceleration = -1, maxSpeed = -1;
    unsigned char updateFlags = 0;
    bool operator==(const Applied&) const = default;
  };

  NavigationWorld* nav_ = nullptr;
  int crowdIndex_ = -1;
  bool hasDestination_ = false;
  Vector3 destination_;
  bool requestValid_ = false;  // requested_ is the target Detour currently holds
  Vector3 requested_;
  bool arrived_ = false;
  Applied applied_;
  uint32_t writtenVersion_ = 0;
  Vector3 writtenPosition_;
  bool warnedOffMesh_ = false;
  mutable float remainingCache_ = 0;
  mutable int64_t remainingStamp_ = -1;
};

}  // namespace engine
