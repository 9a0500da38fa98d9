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
  if (length <= nearest) return wanted;
  const Vector3 dir = way / length;
  RaycastHit hit;
  if (!Physics::sphereCast(pivot, radius, dir, hit, length, mask, QueryTriggerInteraction::Ignore)) return wanted;
  return pivot + dir * std::max(hit.distance, nearest);
}

EnemyOnLine firstEnemyAlong(Vector3 from, Vector3 dir, float length, std::vector<RaycastHit>& hits) {
  World* world = World::current();
  if (!world || length <= 0) return {};
  // Stickmen's bodies are triggers, so triggers count; their wider sensing spheres do not.
  world->service<PhysicsWorld>().raycastAll(from, dir, hits, length, PhysicsLayers::kDefaultRaycast,
                                            QueryTriggerInteraction::Collide);
  for (const RaycastHit& hit : hits) {
    auto* body = dynamic_cast<CapsuleCollider*>(hit.collider.get());
    if (!body) continue;
    const Transform* t = hit.transform();
    if (body->gameObject().compareTag("Target")) return {true, body->transform().position()};
    if (t && t->gameObject().compareTag("Target")) return {true, t->position()};
  }
  return {};
}
