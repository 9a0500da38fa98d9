#pragma once

#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
  UseGlobal,  ///< the world's queriesHitTriggers setting (true unless changed)
  Ignore,
  Collide
};

/// Layers, masks and query defaults shared by Physics and PhysicsWorld.
struct PhysicsLayers {
  static constexpr int kIgnoreRaycast = 2;            ///< the layer default casts skip
  static constexpr int kAll = ~0;                     ///< every layer 0-31
  static constexpr int kDefaultRaycast = ~(1 << 2);   ///< every layer but "Ignore Raycast"
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  /// Rays and casts are cut to this length (metres), far beyond any level.
  static constexpr float kMaxQueryDistance = 1e5f;
};

/// The physics of the current world (World::current()), for game code. Every call forwards to
/// that world's PhysicsWorld, creating it when needed; with no world, queries report no hit and
/// settings are ignored (logged). Queries see the simulation as of the last step (or the last
/// syncTransforms). Defaults: maxDistance unlimited, layerMask every layer but 2 "Ignore Raycast"
/// (overlapSphere: every layer), triggers per the world's setting, which starts true. A ray or
/// cast ignores colliders that contain its origin (or overlap the starting sphere).
class Physics {
 public:
  static Vector3 gravity();
  /// Starts at (0, -9.81, 0).
  static void setGravity(Vector3 gravity);
  static bool queriesHitTriggers();
  static void setQueriesHitTriggers(bool hit);
  /// Stops (or restarts) collisions and trigger contacts between two layers (0-31). A layer
  /// out of range is refused (logged).
  static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool getIgnoreLayerCollision(int layerA, int layerB);
  /// Pushes transforms moved since the last step into the simulation now.
  static void syncTransforms();

  /// The nearest collider along the ray; false (hit untouched) when there is none.
  static bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = PhysicsLayers::kInfinity, int layerMask = PhysicsLayers::kDefaultRaycast,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool raycast(Vector3 origin, Vector3 direction, float maxDistance = PhysicsLayers::kInfinity,
                      int layerMask = PhysicsLayers::kDefaultRaycast,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Every collider along the ray, nearest first.
  static std::vector<RaycastHit> raycastAll(Vector3 origin, Vector3 direction,
                                            float maxDistance = PhysicsLayers::kInfinity,
                                            int layerMask = PhysicsLayers::kDefaultRaycast,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// The first collider a sphere of radius meets moving from origin along direction.
  static bool sphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance = PhysicsLayers::kInfinity, int layerMask = PhysicsLayers::kDefaultRaycast,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Every collider touching or inside the sphere, each once.
  static std::vector<Collider*> overlapSphere(Vector3 center, float radius, int layerMask = PhysicsLayers::kAll,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
