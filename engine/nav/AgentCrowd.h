#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/DetourPtr.h"

struct dtCrowdAgentParams;

namespace engine {

class NavMeshAgent;
class NavMeshInstance;

/// Every enabled NavMeshAgent of a world in one Detour crowd. The crowd is re-created when the
/// mesh changes or it runs out of room; agents are then placed again where their objects stand
/// and keep their destinations.
class AgentCrowd {
 public:
  AgentCrowd() = default;
  ~AgentCrowd();
  AgentCrowd(const AgentCrowd&) = delete;
  AgentCrowd& operator=(const AgentCrowd&) = delete;

  /// Steers on this mesh from now on (nullptr: no mesh, every agent leaves the crowd).
  void setMesh(NavMeshInstance* mesh);
  void add(NavMeshAgent& agent);
  void remove(NavMeshAgent& agent);
  size_t agentCount() const { return agents_.size(); }
  /// Paths planned from scratch so far (a new destination, an agent placed again after a
  /// teleport); a destination slid along its path and a push do not plan.
  int64_t pathsPlanned() const { return pathsPlanned_; }

  /// Puts the agent into the crowd at the mesh point nearest to its object (no-op when it is in
  /// already); false when there is no mesh or no mesh point near.
  bool place(NavMeshAgent& agent);
  bool setDestination(NavMeshAgent& agent, Vector3 target);
  void resetPath(NavMeshAgent& agent);
  bool hasPath(const NavMeshAgent& agent) const;
  float remainingDistance(const NavMeshAgent& agent) const;
  Vector3 velocity(const NavMeshAgent& agent) const;
  void setVelocity(NavMeshAgent& agent, Vector3 v);
  bool warp(NavMeshAgent& agent, Vector3 position);

  /// One step: places waiting agents, takes small moves of objects (a contact's push) along the
  /// mesh and larger ones as teleports, applies tuning,
  /// steers (not at dt 0) and writes positions and rotations back to the objects.
  void update(float dt);

  /// The Detour parameters an agent is steered with, given its effective top speed.
  static void fillParams(const NavMeshAgent& agent, float maxSpeed, float maxRadius, dtCrowdAgentParams& out);
  /// The avoidance settings every crowd of ours uses (the benchmark's bare crowd too).
  static void configureAvoidance(dtCrowd& crowd);

 private:
  bool rebuild(int capacity);
  void prepare(NavMeshAgent& agent);
  bool push(NavMeshAgent& agent, Vector3 to);
  void syncParams(NavMeshAgent& agent);
  void writeBack(NavMeshAgent& agent, float dt);
  bool retarget(NavMeshAgent& agent);
  bool request(NavMeshAgent& agent, Vector3 target, uint64_t ref);
  void leaveCrowd(NavMeshAgent& agent);
  float pathLength(const NavMeshAgent& agent) const;
  bool nearestDestination(Vector3 target, Vector3& snapped, uint64_t& ref);

  NavMeshInstance* mesh_ = nullptr;
  navdetail::CrowdPtr crowd_;
  int capacity_ = 0;
  float maxRadius_ = 2;
  std::vector<NavMeshAgent*> agents_;
  int64_t frame_ = 0;
  int64_t pathsPlanned_ = 0;
  // The last destination looked up on the mesh: a crowd chasing one target asks for the same
  // point once per agent a frame, and the mesh answers a point the same way every time.
  struct DestinationLookup {
    bool valid = false, found = false;
    Vector3 target, snapped;
    uint64_t ref = 0;
  };
  DestinationLookup lastDestination_;
};

}  // namespace engine
