/*
 * Pauses a traffic vehicle when it enters this object's trigger and resumes it when it leaves.
 * Both handlers find the follower the same way, so held_ releases the vehicle it was given;
 * OnDisable resumes those still held.
 */
#include "game/vehicles/TrafficCollilsionDetection.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "sdk/vehicles/WaypointFollower.h"

using namespace engine;

namespace {
// The tag may sit on the traffic car's body or on a collider below it.
WaypointFollower* followerOf(GameObject& traffic) {
  // Also null for a tagged object with no follower, and the handlers then do nothing.
  return traffic.compareTag("Traffic") ? traffic.getComponentInParent<WaypointFollower>() : nullptr;
}
}  // namespace

void TrafficCollilsionDetection::OnTriggerEnter(Collider& other) { onEnter(other.gameObject()); }
void TrafficCollilsionDetection::OnTriggerExit(Collider& other) { onExit(other.gameObject()); }

void TrafficCollilsionDetection::onEnter(GameObject& other) {
  if (auto* follower = followerOf(other)) held_.hold(*follower);
}

void TrafficCollilsionDetection::onExit(GameObject& other) {
  if (auto* follower = followerOf(other)) held_.release(*follower);
}

void TrafficCollilsionDetection::OnDisable() { held_.releaseAll(); }

SC_COMPONENT(TrafficCollilsionDetection) {}
