#include "game/bot/BotTraffic.h"

#include <cmath>

using engine::Vector3;

namespace bottraffic {

namespace {
// A traffic car's body, half of it each way from its middle.
constexpr float kHalfLength = 2.3f;
constexpr float kHalfWidth = 1.0f;
// Slower than this the car is creeping to a stop, not coming on.
constexpr float kMovingAbove = 0.5f;
constexpr float kStep = 0.1f;

Vector3 flat(Vector3 v) { return {v.x, 0, v.z}; }

// Where `p` lies from the car's middle: x across its way (positive to its right), z along it.
Vector3 inCarFrame(Vector3 p, Vector3 carAt, Vector3 along) {
  const Vector3 rel = flat(p - carAt);
  return {rel.x * along.z - rel.z * along.x, 0, Vector3::dot(rel, along)};
}

bool meets(Vector3 local, float clearance) {
  return std::fabs(local.x) < kHalfWidth + clearance && std::fabs(local.z) < kHalfLength + clearance;
}
}  // namespace

Advice adviseOnCar(Vector3 heroAt, Vector3 heroVelocity, Vector3 carAt, Vector3 carVelocity, float clearance,
                   float horizon) {
  const Vector3 v = flat(carVelocity);
  const float speed = v.magnitude();
  if (speed < kMovingAbove) return {};
  const Vector3 along = v * (1 / speed);
  const Vector3 here = inCarFrame(heroAt, carAt, along);
  // In the lane ahead of the car and about to be reached: out of the lane, to the nearer side.
  const bool inLane = std::fabs(here.x) < kHalfWidth + clearance;
  if (inLane && here.z > -kHalfLength && here.z - kHalfLength - clearance < speed * horizon) {
    const Vector3 right{along.z, 0, -along.x};
    float side = here.x;
    if (std::fabs(side) < 0.1f) side = Vector3::dot(flat(heroVelocity), right);
    return {Move::StepAside, side >= 0 ? right : right * -1.0f};
  }
  // Walking on: does the hero's way cross the car's while the car is there?
  for (float t = kStep; t <= horizon + 1e-4f; t += kStep) {
    const Vector3 hero = heroAt + flat(heroVelocity) * t;
    if (meets(inCarFrame(hero, carAt + v * t, along), clearance)) return {Move::Wait, {}};
  }
  return {};
}

}  // namespace bottraffic
