#include "game/enemies/TrafficLanes.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "sdk/vehicles/WaypointFollower.h"

using namespace engine;

namespace trafficlane {

namespace {
// A traffic car's body, half of it each way from its middle.
constexpr float kHalfLength = 2.3f;
constexpr float kHalfWidth = 1.0f;
constexpr float kMovingAbove = 0.5f;
}  // namespace

Vector3 wayOut(Vector3 at, Vector3 carAt, Vector3 carVelocity, float clearance, float horizon) {
  const Vector3 v{carVelocity.x, 0, carVelocity.z};
  const float speed = v.magnitude();
  if (speed < kMovingAbove) return {};
  const Vector3 along = v * (1 / speed);
  const Vector3 right{along.z, 0, -along.x};
  const Vector3 rel{at.x - carAt.x, 0, at.z - carAt.z};
  const float across = Vector3::dot(rel, right), ahead = Vector3::dot(rel, along);
  if (std::fabs(across) >= kHalfWidth + clearance) return {};
  if (ahead <= -kHalfLength || ahead - kHalfLength - clearance >= speed * horizon) return {};
  // The nearer kerb; a figure dead in the middle goes to the car's right, as everyone would.
  return across >= 0 ? right : right * -1.0f;
}

}  // namespace trafficlane

void TrafficLanes::find() {
  cars_.clear();
  for (GameObject* car : GameObject::findGameObjectsWithTag("Traffic")) {
    if (auto* follower = car->getComponentInParent<WaypointFollower>()) cars_.emplace_back(follower);
  }
}

Vector3 TrafficLanes::wayOut(Vector3 at) const {
  // A car farther than this cannot reach the lane in the look-ahead, whatever its speed.
  constexpr float kWatched = 30;
  for (const Ref<WaypointFollower>& ref : cars_) {
    const WaypointFollower* car = ref.get();
    if (!car || car->isPaused() || !car->isActiveAndEnabled()) continue;
    const Vector3 carAt = car->transform().position();
    if ((Vector3{at.x - carAt.x, 0, at.z - carAt.z}).sqrMagnitude() > kWatched * kWatched) continue;
    const Vector3 way = trafficlane::wayOut(at, carAt, car->transform().forward() * car->speed, kClearance, kHorizon);
    if (way.sqrMagnitude() > 0) return way;
  }
  return {};
}

bool TrafficLanes::steerClear(NavMeshAgent& agent, float runSpeed) const {
  if (cars_.empty() || !agent.isActiveAndEnabled()) return false;
  // Far enough to the side to clear a lane from anywhere in it.
  constexpr float kStepAside = 3;
  // One stride: nearer than this to a lane an enemy waits rather than walks on.
  constexpr float kStride = 1.2f;
  const Vector3 at = agent.transform().position();
  const Vector3 out = wayOut(at);
  if (out.sqrMagnitude() > 0) {
    agent.isStopped = false;
    agent.speed = runSpeed;
    agent.setDestination(at + out * kStepAside);
    return true;
  }
  Vector3 heading = agent.velocity();
  heading.y = 0;
  if (heading.sqrMagnitude() < 0.01f && agent.hasPath() && agent.remainingDistance() > 0.5f) {
    heading = agent.destination() - at;
    heading.y = 0;
  }
  if (heading.sqrMagnitude() < 1e-4f) return false;
  if (wayOut(at + heading.normalized() * kStride).sqrMagnitude() == 0) return false;
  agent.setVelocity(Vector3::zero());
  agent.isStopped = true;
  return true;
}
