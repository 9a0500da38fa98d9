/*
 * One pass over the enemies keeps two running winners, the nearest inside the cone and the nearest
 * within close reach; the second is returned only when the first is missing.
 */
#include "game/player/AimAssist.h"

#include <cmath>

using namespace engine;

int pickAimTarget(Vector3 hero, Vector3 forward, std::span<const Vector3> enemies, AimCone cone) {
  Vector3 ahead{forward.x, 0, forward.z};
  if (ahead.sqrMagnitude() < 1e-8f) return -1;
  ahead = ahead.normalized();
  const float minCos = std::cos(cone.halfAngleDegrees * 3.14159265f / 180.0f);
  int best = -1, closest = -1;
  float bestDistance = cone.range, closestDistance = cone.closeRange;
  for (size_t i = 0; i < enemies.size(); ++i) {
    if (std::abs(enemies[i].y - hero.y) > cone.maxHeight) continue;
    const Vector3 to{enemies[i].x - hero.x, 0, enemies[i].z - hero.z};
    const float d = to.magnitude();
    // Tested before the cone, so an enemy behind the hero still counts; with the default
    // closeRange of 0 only distance 0 passes.
    if (d <= closestDistance) {
      closest = static_cast<int>(i);
      closestDistance = d;
    }
    if (d > bestDistance) continue;
    // An enemy standing on the hero is in front whichever way the hero looks.
    if (d > 1e-4f && Vector3::dot(to / d, ahead) < minCos) continue;
    best = static_cast<int>(i);
    bestDistance = d;
  }
  return best >= 0 ? best : closest;
}
