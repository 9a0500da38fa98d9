/*
 * Looks up the current world's PhysicsWorld afresh on each call and passes the arguments on, so no
 * state is kept here and a change of world takes effect with the next call. The lookup can come
 * back null, and each function then falls back to a fixed answer of its own: a default setting,
 * false, an empty list or nothing done.
 */
#include "engine/physics/Physics.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Returns null after logging, so the caller has to test the result. The call text is used only in
// the log message.
PhysicsWorld* currentPhysics(const char* call) {
  World* world = World::current();
  if (!world) {
    Debug::LogError(std::string("Physics: ") + call + " called with no world");
    return nullptr;
  }
  return &world->service<PhysicsWorld>();
}

}  // namespace

Vector3 Physics::gravity() {
  auto* p = currentPhysics("gravity");
  // Without a world this gives the same value a new PhysicsScene sets in its constructor.
  return p ? p->gravity() : Vector3{0, -9.81f, 0};
}

void Physics::setGravity(Vector3 gravity) {
  if (auto* p = currentPhysics("setGravity")) p->setGravity(gravity);
}

bool Physics::queriesHitTriggers() {
  auto* p = currentPhysics("queriesHitTriggers");
  // True is also what a PhysicsScene starts with, so callers see the usual default when there is
  // no world.
  return p ? p->queriesHitTriggers() : true;
}

void Physics::setQueriesHitTriggers(bool hit) {
  if (auto* p = currentPhysics("setQueriesHitTriggers")) p->setQueriesHitTriggers(hit);
}

void Physics::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (auto* p = currentPhysics("ignoreLayerCollision")) p->ignoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::getIgnoreLayerCollision(int layerA, int layerB) {
  auto* p = currentPhysics("getIgnoreLayerCollision");
  // With no world the answer is false, meaning the two layers are not ignored.
  return p && p->getIgnoreLayerCollision(layerA, layerB);
}

void Physics::syncTransforms() {
  if (auto* p = currentPhysics("syncTransforms")) p->syncTransforms();
}

bool Physics::raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  auto* p = currentPhysics("raycast");
  return p && p->raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  RaycastHit ignored;
  // Goes through the overload above, which does the world check, so a missing world is logged once
  // and under the name "raycast". The hit is filled in and dropped.
  return raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::raycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  if (auto* p = currentPhysics("raycastAll")) p->raycastAll(origin, direction, out, maxDistance, layerMask, triggers);
  return out;
}

bool Physics::sphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
  auto* p = currentPhysics("sphereCast");
  return p && p->sphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::overlapSphere(Vector3 center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  if (auto* p = currentPhysics("overlapSphere")) p->overlapSphere(center, radius, out, layerMask, triggers);
  return out;
}

}  // namespace engine
