#include "engine/nav/AgentCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshInstance.h"

namespace engine {
namespace {

constexpr int kInitialCapacity = 64;
constexpr int kPathCorners = 32;
// How far an agent's object may stand from the mesh and still be put on it.
constexpr Vector3 kPlaceExtents{2, 4, 2};
// Destinations are searched in a tall box: a target up in the air still has ground below it.
constexpr Vector3 kDestinationExtents{5, 50, 5};
// A destination that moves less than this is slid along the current path instead of re-planned,
// which keeps a chase that re-targets every frame cheap and its path stable.
constexpr float kSlideRange = 1.5f;
constexpr float kArrival = 0.05f;
// A move of an agent's object up to this far (a body shoved by a contact) slides the agent along
// the mesh and keeps its path; a longer one is a teleport, placed again and planned again.
constexpr float kPushRange = 1.0f;
// How far a push may end from where it was meant to (a wall or the mesh's edge in the way)
// before it counts as a jump to somewhere the agent cannot walk from here.
constexpr float kPushSlack = 0.25f;

Vector3 toVec(const float* p) { return {p[0], p[1], p[2]}; }

// Agents turn about the vertical only, by at most maxDegrees towards their horizontal velocity.
void turn(Transform& t, const float* vel, float maxDegrees) {
  Vector3 f = t.forward();
  // Yaw is 0 along +z and 90 along +x. The remainder picks the shorter way round: from 170 to -170
  // the difference of -340 becomes 20, and with maxDegrees 5 the new yaw is 175.
  float have = std::atan2(f.x, f.z) * kRad2Deg;
  float want = std::atan2(vel[0], vel[2]) * kRad2Deg;
  float delta = std::remainder(want - have, 360.0f);
  if (std::fabs(delta) < 1e-3f) return;
  float yaw = have + std::clamp(delta, -maxDegrees, maxDegrees);
  t.setRotation(Quaternion::angleAxis(yaw, Vector3::up()));
}

}  // namespace

// Agents are not owned and may outlive the crowd, so none may keep a slot number from it.
AgentCrowd::~AgentCrowd() {
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
}

// The radius is capped at the maximum the crowd was created with. Both ranges grow with it: a
// radius of 0.5 gives a query range of 6 and an optimization range of 15. userData points back at
// the agent, so the agent has to leave the crowd before it is destroyed.
void AgentCrowd::fillParams(const NavMeshAgent& a, float maxSpeed, float maxRadius, dtCrowdAgentParams& p) {
  p = {};
  p.radius = std::clamp(a.radius, 0.01f, maxRadius);
  p.height = std::max(0.01f, a.height);
  p.maxAcceleration = std::max(0.0f, a.acceleration);
  p.maxSpeed = std::max(0.0f, maxSpeed);
  p.collisionQueryRange = p.radius * 12;
  p.pathOptimizationRange = p.radius * 30;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 0;
  p.separationWeight = 2;
  p.queryFilterType = 0;
  p.userData = const_cast<NavMeshAgent*>(&a);
}

// Changes preset 0, the one fillParams() selects. It has to run after the crowd's init(), which
// fills the presets with defaults.
void AgentCrowd::configureAvoidance(dtCrowd& crowd) {
  // Medium quality: a phone steers dozens of enemies, and they rarely meet head on.
  dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
  params.velBias = 0.5f;
  params.adaptiveDivs = 5;
  params.adaptiveRings = 2;
  params.adaptiveDepth = 2;
  crowd.setObstacleAvoidanceParams(0, &params);
}

void AgentCrowd::setMesh(NavMeshInstance* mesh) {
  mesh_ = mesh;
  lastDestination_ = {};
  if (!mesh_) {
    for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
    crowd_.reset();
    capacity_ = 0;
    return;
  }
  rebuild(std::max(capacity_, kInitialCapacity));
}

// Slot numbers belong to the old crowd, so they are cleared before it is replaced. The capacity
// passed in must be above 0 for the doubling to end; 64 with 150 agents becomes 256. The maximum
// radius is fixed at creation, so a radius raised beyond it later is capped until the next
// rebuild.
bool AgentCrowd::rebuild(int capacity) {
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
  while (capacity < static_cast<int>(agents_.size())) capacity *= 2;
  maxRadius_ = 2;
  for (NavMeshAgent* a : agents_) maxRadius_ = std::max(maxRadius_, a->radius);
  crowd_.reset(dtAllocCrowd());
  if (!crowd_ || !crowd_->init(capacity, maxRadius_, mesh_->detourMesh())) {
    Debug::LogError("NavMeshAgent: cannot create a crowd of " + std::to_string(capacity) + " agents");
    crowd_.reset();
    capacity_ = 0;
    return false;
  }
  configureAvoidance(*crowd_);
  capacity_ = capacity;
  // An agent that finds no mesh near it stays at -1, and prepare() tries it again on each update.
  for (NavMeshAgent* a : agents_) place(*a);
  return true;
}

// Only lists the agent, once. It gets its slot at the next update or at an earlier call that needs
// one, such as setDestination().
void AgentCrowd::add(NavMeshAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

// The last agent fills the gap, so the order of the list is not kept.
void AgentCrowd::remove(NavMeshAgent& agent) {
  leaveCrowd(agent);
  agent.hasDestination_ = false;
  auto it = std::find(agents_.begin(), agents_.end(), &agent);
  if (it == agents_.end()) return;
  *it = agents_.back();
  agents_.pop_back();
}

// Clears what was tied to the slot but leaves hasDestination_ alone, so that place() can ask for
// the same goal again.
void AgentCrowd::leaveCrowd(NavMeshAgent& agent) {
  if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  agent.requestValid_ = false;
  agent.applied_ = {};
}

bool AgentCrowd::place(NavMeshAgent& a) {
  if (a.crowdIndex_ >= 0) return true;
  if (!mesh_ || !crowd_) return false;
  Vector3 pos = a.transform().position();
  Vector3 snapped;
  uint64_t ref = 0;
  if (!mesh_->nearest(pos, kPlaceExtents, snapped, ref)) {
    if (!a.warnedOffMesh_)
      Debug::LogWarning("NavMeshAgent '" + a.gameObject().name() + "': no navigation mesh near its position");
    a.warnedOffMesh_ = true;
    return false;
  }
  a.warnedOffMesh_ = false;
  dtCrowdAgentParams params;
  fillParams(a, 0, maxRadius_, params);
  int idx = crowd_->addAgent(&snapped.x, &params);
  if (idx < 0) return rebuild(capacity_ * 2) && a.crowdIndex_ >= 0;
  a.crowdIndex_ = idx;
  a.applied_ = {params.radius, params.height, params.maxAcceleration, 0, params.updateFlags};
  a.requestValid_ = false;
  a.transform().setPosition(snapped);
  a.writtenPosition_ = snapped;
  a.writtenVersion_ = a.transform().version();
  if (a.hasDestination_) retarget(a);
  syncParams(a);
  return true;
}

bool AgentCrowd::nearestDestination(Vector3 target, Vector3& snapped, uint64_t& ref) {
  DestinationLookup& last = lastDestination_;
  if (!last.valid || std::memcmp(&last.target, &target, sizeof target) != 0) {
    last.found = mesh_->nearest(target, kDestinationExtents, last.snapped, last.ref);
    last.target = target;
    last.valid = true;
  }
  snapped = last.snapped;
  ref = last.ref;
  return last.found;
}

bool AgentCrowd::retarget(NavMeshAgent& a) {
  Vector3 snapped;
  uint64_t ref = 0;
  if (!nearestDestination(a.destination_, snapped, ref)) {
    a.hasDestination_ = false;
    return false;
  }
  return request(a, snapped, ref);
}

bool AgentCrowd::setDestination(NavMeshAgent& a, Vector3 target) {
  if (!place(a)) return false;
  Vector3 snapped;
  uint64_t ref = 0;
  if (!nearestDestination(target, snapped, ref)) return false;
  a.hasDestination_ = true;
  a.destination_ = snapped;
  return request(a, snapped, ref);
}

bool AgentCrowd::request(NavMeshAgent& a, Vector3 target, uint64_t ref) {
  dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
  float moved = a.requestValid_ ? Vector3::distance(target, a.requested_) : INFINITY;
  if (moved < 1e-3f && ag->targetState != DT_CROWDAGENT_TARGET_NONE) return true;
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && moved < kSlideRange) {
    ag->corridor.moveTargetPosition(&target.x, mesh_->detourQuery(), crowd_->getFilter(0));
    const float* reached = ag->corridor.getTarget();
    if (dtVdist(reached, &target.x) < 0.05f) {
      ag->targetRef = ag->corridor.getLastPoly();
      dtVcopy(ag->targetPos, reached);
      a.requested_ = target;
      return true;
    }
  }
  ++pathsPlanned_;
  bool ok = crowd_->requestMoveTarget(a.crowdIndex_, static_cast<dtPolyRef>(ref), &target.x);
  a.requestValid_ = ok;
  a.requested_ = target;
  return ok;
}

void AgentCrowd::resetPath(NavMeshAgent& a) {
  a.hasDestination_ = false;
  a.requestValid_ = false;
  a.arrived_ = false;
  if (crowd_ && a.crowdIndex_ >= 0) crowd_->resetMoveTarget(a.crowdIndex_);
}

// Also true while the path is still being planned.
bool AgentCrowd::hasPath(const NavMeshAgent& a) const {
  if (!a.hasDestination_ || !crowd_ || a.crowdIndex_ < 0) return false;
  unsigned char state = crowd_->getEditableAgent(a.crowdIndex_)->targetState;
  return state != DT_CROWDAGENT_TARGET_NONE && state != DT_CROWDAGENT_TARGET_FAILED;
}

// Gives 0 without a path too, so hasPath() is needed to tell that from arrival. The length is
// worked out at most once per agent between two updates, since frame_ changes with each.
float AgentCrowd::remainingDistance(const NavMeshAgent& a) const {
  if (!hasPath(a)) return 0;
  if (a.remainingStamp_ == frame_) return a.remainingCache_;
  a.remainingCache_ = pathLength(a);
  a.remainingStamp_ = frame_;
  return a.remainingCache_;
}

// Along the corridor's straight path; while a new path is still being planned, the straight line.
float AgentCrowd::pathLength(const NavMeshAgent& a) const {
  dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return dtVdist(ag->npos, ag->targetPos);
  float verts[kPathCorners * 3];
  unsigned char flags[kPathCorners];
  dtPolyRef polys[kPathCorners];
  int n = ag->corridor.findCorners(verts, flags, polys, kPathCorners, mesh_->detourQuery(), crowd_->getFilter(0));
  float total = 0;
  const float* prev = ag->npos;
  for (int i = 0; i < n; ++i) {
    total += dtVdist(prev, &verts[i * 3]);
    prev = &verts[i * 3];
  }
  // Without the end flag the corners stop before the goal, so the last stretch is added as a
  // straight line. Corners 3 and then 4 units apart that do reach the goal give 7.
  if (n == 0 || !(flags[n - 1] & DT_STRAIGHTPATH_END)) total += dtVdist(prev, ag->corridor.getTarget());
  return total;
}

Vector3 AgentCrowd::velocity(const NavMeshAgent& a) const {
  if (!crowd_ || a.crowdIndex_ < 0) return Vector3::zero();
  return toVec(crowd_->getEditableAgent(a.crowdIndex_)->vel);
}

// Detour continues from this velocity and changes it within the agent's acceleration, so a push
// fades out over the next steps.
void AgentCrowd::setVelocity(NavMeshAgent& a, Vector3 v) {
  if (!place(a)) return;
  dtVcopy(crowd_->getEditableAgent(a.crowdIndex_)->vel, &v.x);
}

bool AgentCrowd::warp(NavMeshAgent& a, Vector3 position) {
  if (!mesh_ || !crowd_) return false;
  Vector3 snapped;
  uint64_t ref = 0;
  // Searched before anything is changed, so a failed warp leaves the agent as it was.
  if (!mesh_->nearest(position, kPlaceExtents, snapped, ref)) return false;
  leaveCrowd(a);
  // Cleared before place(), which would otherwise request the old destination again.
  a.hasDestination_ = false;
  a.arrived_ = false;
  a.transform().setPosition(snapped);
  return place(a);
}

// Teleports and tuning are taken in even at dt 0. frame_ advances after the step, so distances
// cached before it expire.
void AgentCrowd::update(float dt) {
  if (!crowd_) return;
  for (size_t i = 0; i < agents_.size(); ++i) prepare(*agents_[i]);
  if (dt > 0) crowd_->update(dt, nullptr);
  ++frame_;
  for (NavMeshAgent* a : agents_)
    if (a->crowdIndex_ >= 0) writeBack(*a, dt);
}

void AgentCrowd::prepare(NavMeshAgent& a) {
  if (a.crowdIndex_ >= 0 && a.transform().version() != a.writtenVersion_) {
    // Turning the object is the game's business; a short move is a push, a long one a teleport.
    const Vector3 now = a.transform().position();
    const float moved = Vector3::distance(now, a.writtenPosition_);
    if (moved <= 1e-4f || (moved <= kPushRange && push(a, now)))
      a.writtenVersion_ = a.transform().version();
    else
      leaveCrowd(a);
  }
  if (a.crowdIndex_ < 0 && !place(a)) return;
  syncParams(a);
}

// The corridor follows the agent over the surface, so its path and speed stay; the object is put
// back on the mesh when the position is written after the step.
bool AgentCrowd::push(NavMeshAgent& a, Vector3 to) {
  dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
  if (ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
  if (!ag->corridor.movePosition(&to.x, mesh_->detourQuery(), crowd_->getFilter(0))) return false;
  const float* reached = ag->corridor.getPos();
  if (dtVdist2D(reached, &to.x) > kPushSlack) {
    // Off the mesh (into a wall) the edge is as close as it gets; elsewhere on it is a jump.
    Vector3 snapped;
    uint64_t ref = 0;
    if (mesh_->nearest(to, kPlaceExtents, snapped, ref) && dtVdist2D(reached, &snapped.x) > kPushSlack) return false;
  }
  dtVcopy(ag->npos, reached);
  a.writtenPosition_ = to;  // where the object stands now, so the write after the step lands
  return true;
}

// Braking starts early enough to come to a stand at the stopping distance, not past it. Detour
// alone crawls over the last stretch (it slows down within two radii of the goal); an agent
// within kArrival of the goal stops for good.
void AgentCrowd::syncParams(NavMeshAgent& a) {
  a.arrived_ = false;
  if (a.hasDestination_) {
    const dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
    float speed = dtVlen(ag->vel);
    float brake = a.acceleration > 0 ? speed * speed / (2 * a.acceleration) : 0;
    float reach = std::max(a.stoppingDistance, kArrival) + brake;
    bool planned = ag->targetState == DT_CROWDAGENT_TARGET_VALID;
    a.arrived_ = planned && dtVdist(ag->npos, ag->corridor.getTarget()) <= reach && remainingDistance(a) <= reach;
  }
  float maxSpeed = (a.speed > 0 && !a.isStopped && !a.arrived_) ? a.speed : 0;
  dtCrowdAgentParams params;
  fillParams(a, maxSpeed, maxRadius_, params);
  // An agent braking to a stand on its path wants no velocity (Detour steers it at the top speed
  // it is given, 0), and sampling velocities within a top speed of 0 can only pick 0: the result
  // is the same without the sampling, which costs most in a crowd packed round its target.
  const unsigned char target = crowd_->getAgent(a.crowdIndex_)->targetState;
  if (maxSpeed == 0 && target != DT_CROWDAGENT_TARGET_NONE && target != DT_CROWDAGENT_TARGET_VELOCITY)
    params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
  NavMeshAgent::Applied now{params.radius, params.height, params.maxAcceleration, params.maxSpeed, params.updateFlags};
  if (now == a.applied_) return;
  crowd_->updateAgentParameters(a.crowdIndex_, &params);
  a.applied_ = now;
}

void AgentCrowd::writeBack(NavMeshAgent& a, float dt) {
  const dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
  Transform& t = a.transform();
  Vector3 pos = toVec(ag->npos);
  // An agent at rest does not touch its transform. Turning needs a horizontal speed above 0.1, as
  // a slower one gives no steady direction.
  if (!(pos == a.writtenPosition_)) t.setPosition(pos);
  if (a.updateRotation && dt > 0 && ag->vel[0] * ag->vel[0] + ag->vel[2] * ag->vel[2] > 0.01f)
    turn(t, ag->vel, a.angularSpeed * dt);
  a.writtenPosition_ = pos;
  // Read after both writes, so that the next prepare() does not take them for changes by game
  // code.
  a.writtenVersion_ = t.version();
}

}  // namespace engine
