/*
 * Poses the flight camera and searches a ray for an enemy. The pose turns the level distance to
 * the goal into an eased share, scales swing, back-off, rise and turn by it, and sends each
 * candidate place through the sphere-cast clearance. No state is kept between calls; the ray
 * search fills the caller's hit buffer.
 */
#include "game/player/CameraClearance.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

Vector3 clearCameraSpot(Vector3 pivot, Vector3 wanted, float radius, int mask, float nearest) {
  const Vector3 way = wanted - pivot;
  const float length = way.magnitude();
  // With nearest at zero or more, a zero length leaves here, before the division below.
  if (length <= nearest) return wanted;
  const Vector3 dir = way / length;
  RaycastHit hit;
  if (!Physics::sphereCast(pivot, radius, dir, hit, length, mask, QueryTriggerInteraction::Ignore)) return wanted;
  return pivot + dir * std::max(hit.distance, nearest);
}

float flightSwingShare(float levelDistanceToGoal, const FlightFraming& framing) {
  if (framing.swingFrom <= 0) return 0;
  // With swingFrom 14, a hero 3.5 m out gives 0.75 here and about 0.84 after the easing.
  const float share = std::clamp(1 - levelDistanceToGoal / framing.swingFrom, 0.0f, 1.0f);
  return share * share * (3 - 2 * share);  // eased at both ends, so the swing starts and stops softly
}

CameraPose flightCameraPose(Vector3 pivot, Vector3 place, Quaternion turn, Vector3 goal, float radius, int mask,
                            float nearest, const FlightFraming& framing) {
  Vector3 back = place - pivot;
  const float height = back.y;
  back.y = 0;
  Vector3 toGoal = goal - pivot;
  toGoal.y = 0;
  const float share = flightSwingShare(toGoal.magnitude(), framing);
  const float behind = back.magnitude();
  // A place straight above or below the pivot has no level direction to swing, so it keeps the
  // plain pose.
  if (share <= 0 || behind <= 1e-3f) return {clearCameraSpot(pivot, place, radius, mask, nearest), turn};
  const Vector3 away = back / behind;
  const float reach = behind + framing.backOff * share, up = height + framing.rise * share;
  // Both ways round; the one a wall cuts shorter loses, the right wins a tie.
  const float yaw = framing.swing * share;
  const Vector3 right = Quaternion::euler({0, yaw, 0}) * away, left = Quaternion::euler({0, -yaw, 0}) * away;
  const Vector3 r = clearCameraSpot(pivot, pivot + right * reach + Vector3::up() * up, radius, mask, nearest);
  const Vector3 l = clearCameraSpot(pivot, pivot + left * reach + Vector3::up() * up, radius, mask, nearest);
  // Left must end more than 0.5 m farther from the pivot, so nearly equal room keeps the camera on
  // the right.
  const bool leftRoomier = Vector3::distance(l, pivot) > Vector3::distance(r, pivot) + 0.5f;
  const Vector3 spot = leftRoomier ? l : r;
  Vector3 out = pivot - goal;
  out.y = 0;
  // With the hero level with the goal point there is no direction out of the wall, so the camera's
  // own side stands in.
  out = out.sqrMagnitude() > 1e-6f ? out.normalized() : away;
  const Vector3 look = pivot + (out * framing.lookOut - Vector3::up() * framing.lookDown) * share - spot;
  if (look.sqrMagnitude() < 1e-6f) return {spot, turn};
  return {spot, Quaternion::slerp(turn, Quaternion::lookRotation(look.normalized()), share)};
}

EnemyOnLine firstEnemyAlong(Vector3 from, Vector3 dir, float length, std::vector<RaycastHit>& hits) {
  World* world = World::current();
  if (!world || length <= 0) return {};
  // Stickmen's bodies are triggers, so triggers count; their wider sensing spheres do not.
  world->service<PhysicsWorld>().raycastAll(from, dir, hits, length, PhysicsLayers::kDefaultRaycast,
                                            QueryTriggerInteraction::Collide);
  // Takes the first match in the order raycastAll gives, so finding the nearest rests on that
  // order. Other shapes are skipped without ending the search: a wall in front does not hide an
  // enemy.
  for (const RaycastHit& hit : hits) {
    auto* body = dynamic_cast<CapsuleCollider*>(hit.collider.get());
    if (!body) continue;
    const Transform* t = hit.transform();
    if (body->gameObject().compareTag("Target")) return {true, body->transform().position()};
    if (t && t->gameObject().compareTag("Target")) return {true, t->position()};
  }
  return {};
}
