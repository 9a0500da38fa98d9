#pragma once

#include <memory>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/physics/Physics.h"

namespace engine {

class World;
namespace physics_detail {
class PhysicsScene;
}

/// The simulation of one World (a service: world.service<PhysicsWorld>()). Each fixed step of
/// the frame runs, after every FixedUpdate: moved transforms into the simulation, exactly one
/// Bullet step of dt (no substeps), poses back into the transforms, then trigger enter/exit
/// callbacks. Bodies and colliders join it from OnEnable and leave from OnDisable; leaving
/// sends no trigger exit, and coming back inside a trigger sends a fresh enter. Per-step work
/// allocates nothing once the contact tables have grown. Query defaults are those of Physics.
class PhysicsWorld : public WorldSystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void fixedStep(World& world, float dt) override;
  /// One simulation step of dt seconds with its trigger callbacks (what fixedStep runs).
  void step(float dt);
  /// Pushes transforms moved since the last step into the simulation now, for queries.
  void syncTransforms();

  Vector3 gravity() const;
  void setGravity(Vector3 gravity);
  bool queriesHitTriggers() const;
  void setQueriesHitTriggers(bool hit);
  /// Stops (or restarts) collisions and trigger contacts between two layers; out of range is
  /// refused (logged).
  void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool getIgnoreLayerCollision(int layerA, int layerB) const;

  bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = PhysicsLayers::kInfinity,
               int layerMask = PhysicsLayers::kDefaultRaycast,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
  /// Fills out (cleared first) with every hit, nearest first; returns how many.
  size_t raycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& out,
                    float maxDistance = PhysicsLayers::kInfinity, int layerMask = PhysicsLayers::kDefaultRaycast,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
  bool sphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                  float maxDistance = PhysicsLayers::kInfinity, int layerMask = PhysicsLayers::kDefaultRaycast,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
  /// Fills out (cleared first) with every collider touching the sphere, each once; returns how many.
  size_t overlapSphere(Vector3 center, float radius, std::vector<Collider*>& out, int layerMask = PhysicsLayers::kAll,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;

  /// Bodies and colliders taking part now (for tests and diagnostics).
  size_t bodyCount() const;
  size_t colliderCount() const;
  /// Trigger contacts between collider pairs held now.
  size_t triggerContactCount() const;

  /// The simulation itself, for the physics components.
  physics_detail::PhysicsScene& scene() { return *scene_; }

 private:
  std::unique_ptr<physics_detail::PhysicsScene> scene_;
};

}  // namespace engine
