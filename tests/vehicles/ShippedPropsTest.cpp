// The shipped car prefab's bumper against a shipped prop: the lift follows the frame as drawn,
// although the contact arrives inside the physics step.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/scene/AssetsRoot.h"
#include "engine/scene/Instantiate.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using namespace leveltest;

namespace {

class ShippedPropsTest : public FreshLaunch {
 protected:
  ShippedPropsTest() { setAssetsRoot(testsupport::sourceDir() / "assets"); }
};

GameObject* childNamed(GameObject& root, const char* name) {
  for (Transform* t : root.transform().children())
    if (t->gameObject().name() == name) return &t->gameObject();
  return nullptr;
}

TEST_F(ShippedPropsTest, APropKnockedByADrivenCarRisesThreeHundredTimesTheFrameTime) {
  for (const float frame : {1.0f / 30, 1.0f / 60}) {
    SCOPED_TRACE(frame);
    CaseLaunch launch(store);
    World world;
    GameObject* car = instantiate(PrefabRef{"Car.json"}, {0, 0.6f, 0}, Quaternion::identity());
    ASSERT_NE(car, nullptr);
    GameObject* bumper = childNamed(*car, "CarKiller");
    ASSERT_NE(bumper, nullptr);
    bumper->setActive(true);  // as while the hero drives
    const Vector3 at = bumper->transform().position();
    GameObject* prop = instantiate(PrefabRef{"PropBench.json"}, at, Quaternion::identity());
    ASSERT_NE(prop, nullptr);
    for (int i = 0; i < 3; ++i) world.runFrame(frame);
    EXPECT_NEAR(prop->transform().position().y - at.y, 300 * frame, 0.05f);
  }
}

}  // namespace
