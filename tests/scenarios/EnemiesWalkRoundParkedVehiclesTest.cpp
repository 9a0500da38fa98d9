// The level scene's parked cars and motorbike are bodies nothing pushes aside: an enemy whose way
// runs across one walks round it instead of through it, and no point of the walking mesh lies
// inside one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/enemies/StickmanController.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/level/SceneLevel.h"

using namespace engine;
using namespace leveltest;

namespace {

struct Parked {
  std::string name;
  float halfWidth, halfLength;  // the solid body, in the vehicle's own axes
};

// Inside the body's footprint, with a figure's half width of room: standing that close, the
// figure's capsule is in the body.
bool inside(const Transform& vehicle, const Parked& p, Vector3 at, float room) {
  const Vector3 local = vehicle.inverseTransformPoint(at);
  return std::fabs(local.x) < p.halfWidth + room && std::fabs(local.z) < p.halfLength + room;
}

class EnemiesWalkRoundParkedVehiclesTest : public FreshLaunch {
 protected:
  EnemiesWalkRoundParkedVehiclesTest() {
    storeValue("Mode", 0);
    level = std::make_unique<SceneLevel>(world);
  }
  World world;
  std::unique_ptr<SceneLevel> level;
};

TEST_F(EnemiesWalkRoundParkedVehiclesTest, AnEnemySentAcrossAParkedVehicleWalksRoundIt) {
  ASSERT_TRUE(level->errors.empty());
  runSeconds(world, 0.1);
  GameObject* figure = nullptr;
  for (GameObject* go : world.findGameObjectsWithTag("Target"))
    if (go->activeInHierarchy() && go->getComponent<StickmanController>()) figure = go;
  ASSERT_NE(figure, nullptr);
  // Only its agent moves it: the chase would send it after the hero instead.
  figure->getComponent<StickmanController>()->setEnabled(false);
  auto* agent = figure->getComponent<NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  agent->speed = 4;

  std::vector<Parked> parked;
  for (int i = 1; level->find("Parked Car " + std::to_string(i)); ++i)
    parked.push_back({"Parked Car " + std::to_string(i), 0.9f, 2.1f});
  parked.push_back({"Bike", 0.25f, 1.0f});
  ASSERT_GT(parked.size(), 1u);
  for (const Parked& p : parked) {
    SCOPED_TRACE(p.name);
    const GameObject* vehicle = level->find(p.name);
    ASSERT_NE(vehicle, nullptr);
    const Transform& t = vehicle->transform();
    const Vector3 centre = t.position();
    const NavMeshHit onIt = NavMesh::samplePosition({centre.x, 0, centre.z}, 0.5f);
    EXPECT_FALSE(onIt.hit && inside(t, p, onIt.position, 0)) << "the mesh runs under the vehicle";
    // From one side of the vehicle to the other, straight across its middle.
    const Vector3 across = t.right();
    const Vector3 from = NavMesh::samplePosition(centre + across * 3.5f, 1).position;
    const Vector3 to = NavMesh::samplePosition(centre - across * 3.5f, 1).position;
    ASSERT_TRUE(agent->warp(from));
    ASSERT_TRUE(agent->setDestination(to));
    bool enteredIt = false;
    for (int frame = 0; frame < 8 * 60; ++frame) {
      runSeconds(world, 1.0 / 60);
      enteredIt = enteredIt || inside(t, p, figure->transform().position(), 0.2f);
    }
    EXPECT_FALSE(enteredIt) << "the figure walked through the vehicle";
    const Vector3 end = figure->transform().position();
    EXPECT_LT(std::hypot(end.x - to.x, end.z - to.z), 1.0f) << "the figure did not get round to the far side";
  }
}

}  // namespace
