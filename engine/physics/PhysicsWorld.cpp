/*
 * Hands the calls of one World's physics service to the PhysicsScene it owns; only the scene talks
 * to the simulation. The scene is built with the World it serves and lives as long as this object,
 * so scene_ can be used without a null check. Results and refusals come back from the scene
 * unchanged.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsScene.h"

namespace engine {

PhysicsWorld::PhysicsWorld(World& world) : scene_(std::make_unique<physics_detail::PhysicsScene>(world)) {}

// Defaulted here, not in the header, because unique_ptr needs the complete PhysicsScene to delete
// it and the header only forward-declares it.
PhysicsWorld::~PhysicsWorld() = default;

// The World argument is ignored, since the scene was bound to its world at construction. Calling
// step as well in the same frame advances the simulation a second time.
void PhysicsWorld::fixedStep(World&, float dt) { scene_->step(dt); }

void PhysicsWorld::step(float dt) { scene_->step(dt); }

void PhysicsWorld::syncTransforms() { scene_->syncTransforms(true); }

Vector3 PhysicsWorld::gravity() const { return scene_->gravity(); }

void PhysicsWorld::setGravity(Vector3 gravity) { scene_->setGravity(gravity); }

bool PhysicsWorld::queriesHitTriggers() const { return scene_->queriesHitTriggers(); }

void PhysicsWorld::setQueriesHitTriggers(bool hit) { scene_->setQueriesHitTriggers(hit); }

void PhysicsWorld::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
  scene_->ignoreLayerCollision(layerA, layerB, ignore);
}

bool PhysicsWorld::getIgnoreLayerCollision(int layerA, int layerB) const {
  return scene_->getIgnoreLayerCollision(layerA, layerB);
}

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) const {
  // The scene takes a pointer here; as it comes from a reference, it is never null on this path.
  return scene_->raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

size_t PhysicsWorld::raycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& out, float maxDistance,
                                int layerMask, QueryTriggerInteraction triggers) const {
  return scene_->raycastAll(origin, direction, out, maxDistance, layerMask, triggers);
}

bool PhysicsWorld::sphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                              int layerMask, QueryTriggerInteraction triggers) const {
  return scene_->sphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

size_t PhysicsWorld::overlapSphere(Vector3 center, float radius, std::vector<Collider*>& out, int layerMask,
                                   QueryTriggerInteraction triggers) const {
  return scene_->overlapSphere(center, radius, out, layerMask, triggers);
}

size_t PhysicsWorld::bodyCount() const { return scene_->bodyCount(); }

size_t PhysicsWorld::colliderCount() const { return scene_->colliderCount(); }

size_t PhysicsWorld::triggerContactCount() const { return scene_->triggerContactCount(); }

}  // namespace engine
