/*
 * Forwards the query to the current world's NavigationWorld service; with no world it answers a
 * miss that carries the source position back.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/World.h"
#include "engine/nav/NavigationWorld.h"

namespace engine {

NavMeshHit NavMesh::samplePosition(Vector3 sourcePosition, float maxDistance, int areaMask) {
  World* world = World::current();
  if (!world) {
    NavMeshHit miss;
    miss.position = sourcePosition;
    return miss;
  }
  return world->service<NavigationWorld>().samplePosition(sourcePosition, maxDistance, areaMask);
}

}  // namespace engine
