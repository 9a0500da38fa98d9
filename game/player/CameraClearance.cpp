#include "game/player/CameraClearance.h"

#include <algorithm>

#include "engine/physics/Physics.h"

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
