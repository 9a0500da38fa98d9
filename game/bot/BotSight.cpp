#include "game/bot/BotSight.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/combat/Health.h"
#include "game/enemies/EnemyController.h"

using namespace engine;

namespace botsight {

namespace {
// Where the hero's blows land on each kind with room to spare: the stickman's thin body must be
// close, the melee enemy's wider one is struck from farther. Nearer than the touch of the bodies
// (0.95 m and 1.3 m) and the little jolt a blow gives, the hero bumps into them, which hurts.
constexpr float kStickmanReach = 1.3f;
constexpr float kMeleeReach = 1.65f;
}  // namespace

bool defeated(const GameObject& enemy) {
  const Health* health = enemy.getComponent<Health>();
  return health && !health->alive();
}

float healthOf(const GameObject& enemy) {
  const Health* health = enemy.getComponent<Health>();
  return health ? health->healthFraction() : 0;
}

bool punchesBack(const GameObject& enemy) { return enemy.getComponent<EnemyController>() != nullptr; }

float reachOf(const GameObject& enemy) { return punchesBack(enemy) ? kMeleeReach : kStickmanReach; }

void groundHazards(World& world, std::vector<BotHazard>& out) {
  for (const char* tag : {"water", "DeathArea"}) {
    for (GameObject* go : world.findGameObjectsWithTag(tag)) {
      auto* box = go->getComponent<BoxCollider>();
      if (!box) continue;
      const Vector3 scale = go->transform().lossyScale();
      const Vector3 c = box->center();
      const Vector3 centre = go->transform().position() +
                             go->transform().rotation() * Vector3{c.x * scale.x, c.y * scale.y, c.z * scale.z};
      // A turned box is kept out of by the square round its footprint's diagonal.
      const Vector3 half{std::fabs(box->size().x * scale.x) / 2, 0, std::fabs(box->size().z * scale.z) / 2};
      const bool turned = std::fabs(go->transform().rotation().y) > 1e-3f;
      const float hx = turned ? half.magnitude() : half.x, hz = turned ? half.magnitude() : half.z;
      out.push_back({centre.x - hx, centre.x + hx, centre.z - hz, centre.z + hz});
    }
  }
}

// A parked car is no part of the navigation mesh: its body stands in the way of a route.
void parkedCars(World& world, std::vector<BotHazard>& out) {
  for (GameObject* car : world.findGameObjectsWithTag("CarCollider")) {
    const Transform* solidPart = car->transform().find("Solid");
    const GameObject* solid = solidPart ? &solidPart->gameObject() : car;
    const auto* box = solid->getComponent<BoxCollider>();
    if (!box) continue;
    const Vector3 at = solid->transform().position();
    const Vector3 f = solid->transform().forward(), r = solid->transform().right();
    const float w = box->size().x / 2, d = box->size().z / 2;
    const float hx = std::fabs(r.x) * w + std::fabs(f.x) * d, hz = std::fabs(r.z) * w + std::fabs(f.z) * d;
    out.push_back({at.x - hx, at.x + hx, at.z - hz, at.z + hz});
  }
}

}  // namespace botsight
