// Every Hard layout of the shipped level scene ends on a pack: stickmen standing together that the
// tough ones among them call in at once, met after everyone else on the way from the level's start,
// and a run away from any first aid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/Transform.h"
#include "game/enemies/StickmanController.h"
#include "game/session/Session.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/level/SceneLevel.h"
#include "tests/support/ShippedLevels.h"

using namespace engine;
using namespace leveltest;

namespace {

constexpr int kHard = 2;
// Nearer than this a hero worn down by the pack would be healed in a few seconds' run.
constexpr float kFirstAidFarther = 20;

float flatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class HardPackTest : public FreshLaunch {};

TEST_F(HardPackTest, EachHardLayoutEndsOnAPackCalledInTogetherFarFromFirstAid) {
  for (int level = 0; level < shipped::kLevelCount; ++level) {
    SCOPED_TRACE("level " + std::to_string(level + 1));
    CaseLaunch launch(store);
    session().LevelNum = level;
    store.setInt("Mode", kHard);
    World world;
    SceneLevel scene(world);
    ASSERT_TRUE(scene.errors.empty());
    runSeconds(world, 0.1);
    const Vector3 start = scene.heroes.at(0)->transform().position();

    std::vector<GameObject*> targets;
    std::set<const GameObject*> pack;
    for (GameObject* go : world.findGameObjectsWithTag("Target")) {
      if (!go->activeInHierarchy()) continue;
      targets.push_back(go);
      const auto* stickman = go->getComponent<StickmanController>();
      if (!stickman || stickman->packSize() == 0) continue;
      // A caller and the fellows within its call radius.
      pack.insert(go);
      for (GameObject* other : world.findGameObjectsWithTag("Target"))
        if (other != go && other->activeInHierarchy() && other->getComponent<StickmanController>() &&
            Vector3::distance(other->transform().position(), go->transform().position()) <= stickman->call_Radius)
          pack.insert(other);
    }
    const auto& row = shipped::kLevels[static_cast<size_t>(level)];
    ASSERT_EQ(targets.size(), static_cast<size_t>(row.enemies[kHard]));
    ASSERT_EQ(pack.size(), static_cast<size_t>(row.pack));

    float nearestOfPack = INFINITY, farthestOfLine = 0;
    Vector3 centre;
    for (const GameObject* go : targets) {
      const float d = flatDistance(start, go->transform().position());
      if (pack.count(go)) {
        nearestOfPack = std::min(nearestOfPack, d);
        centre = centre + go->transform().position() * (1.0f / static_cast<float>(pack.size()));
      } else {
        farthestOfLine = std::max(farthestOfLine, d);
      }
    }
    EXPECT_GT(nearestOfPack, farthestOfLine) << "the pack is met before the end of the line";
    for (const GameObject* kit : world.findGameObjectsWithTag("medikit"))
      if (kit->activeInHierarchy()) {
        EXPECT_GT(flatDistance(kit->transform().position(), centre), kFirstAidFarther) << kit->name();
      }
  }
}

}  // namespace
