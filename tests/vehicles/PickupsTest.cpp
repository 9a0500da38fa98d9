// Coins on foot and by car, traffic that waits for the hero, and props that get knocked.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/SphereCollider.h"
#include "game/vehicles/CarCOllectCoin.h"
#include "game/vehicles/TrafficCollilsionDetection.h"
#include "game/vehicles/propsHitting.h"
#include "sdk/vehicles/WaypointFollower.h"
#include "sdk/vehicles/WaypointRoute.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/vehicles/HeroRig.h"

using namespace engine;
using namespace leveltest;
using namespace vehicletest;

namespace {

// GoogleTest constructs a new fixture for each test, so no test sees objects another one made.
class PickupsTest : public FreshLaunch {
 protected:
  // 25 frames of 0.02 s let the scene run for half a second before the test body starts.
  PickupsTest() : rig(world) { rig.steps(25); }

  GameObject& coin(Vector3 at) {
    auto& c = rig.make("Coin", at);
    c.setTag("Coin");
    // A trigger reports the touch without pushing the hero or the car away.
    c.addComponent<SphereCollider>().setIsTrigger(true);
    return c;
  }
  /// A traffic car on a straight two-point route, its trigger on a child as the prefab has it.
  WaypointFollower& trafficCar() {
    auto& route = rig.make("Route");
    route.addComponent<WaypointRoute>();
    for (Vector3 p : {Vector3{50, 0, 0}, Vector3{50, 0, 200}})
      rig.make("Point", p).transform().setParent(&route.transform());
    // The car starts on the first point and the second is 200 further along z, so progress shows
    // in z alone. At x 50 it is far from the hero, so the tests deliver its contacts by calling
    // the callbacks themselves.
    auto& car = rig.make("TrafficCar", {50, 0, 0});
    auto& follower = car.addComponent<WaypointFollower>();
    follower.route = route.getComponent<WaypointRoute>();
    auto& body = rig.make("TrafficBody");
    body.transform().setParent(&car.transform(), false);
    // The tag is on the child and the follower on its parent, so a callback given the child has to
    // find the follower above it.
    body.setTag("Traffic");
    return follower;
  }

  // Declared before the rig, because members are built in order and the rig creates its objects in
  // this world. It is also destroyed after the rig.
  World world;
  HeroRig rig;
};

TEST_F(PickupsTest, ACoinOnFootAddsTenAtOnceAndGoes) {
  storeValue("Score", 35);
  auto& c = coin({5, 0, 5});
  // The Ref tests as false once the object is gone, which a plain pointer could not show.
  Ref<GameObject> ref = &c;
  rig.script->onEnter(c);
  EXPECT_EQ(stored("Score"), 45);
  EXPECT_TRUE(rig.script->Coin->isPlaying());
  // Destruction is deferred: the coin is only marked here and disappears during the next frame.
  EXPECT_TRUE(c.isDestroying());
  rig.steps(1);
  EXPECT_FALSE(ref);
  rig.script->onExit(rig.make("Other"));
  EXPECT_TRUE(rig.script->Coin->isPlaying()) << "only a coin's contact ending stops the sound";
  // The first coin no longer exists, so a second one stands in for the contact that ends.
  auto& other = coin({6, 0, 6});
  rig.script->onExit(other);
  EXPECT_FALSE(rig.script->Coin->isPlaying());
  EXPECT_EQ(stored("Score"), 45) << "a contact ending pays nothing on foot";
}

TEST_F(PickupsTest, TwoCoinsTouchedInOneStepAddTwenty) {
  // Both coins overlap the hero, who starts at x 0, z -10, so here physics delivers the contacts:
  // 0 + 10 + 10 = 20. The five later frames would reveal a coin that paid twice.
  coin({0.3f, 1, -10});
  coin({-0.3f, 1, -10});
  rig.steps(1);
  EXPECT_EQ(stored("Score"), 20);
  rig.steps(5);
  EXPECT_EQ(stored("Score"), 20);
}

TEST_F(PickupsTest, ACoinByCarAddsTenWhenTheContactEnds) {
  auto& collector = rig.car->addComponent<CarCOllectCoin>();
  collector.Coin = &HeroRig::sound(rig.make("CarCoinSound"), "coin");
  // At y 1 the coin is inside the car's box, which spans 0.65 to 1.45, and it is 10 from the hero,
  // so only the car touches it.
  auto& c = coin({0, 1, 0});
  Ref<GameObject> ref = &c;
  rig.steps(2);
  EXPECT_EQ(stored("Score"), 0) << "touching is not enough";
  EXPECT_TRUE(ref);
  // The box reaches just 2.1 along z, so moving the coin to z 30 ends the contact, and that is
  // what pays.
  c.transform().setPosition({0, 1, 30});
  rig.steps(2);
  EXPECT_EQ(stored("Score"), 10);
  EXPECT_TRUE(collector.Coin->isPlaying());
  EXPECT_FALSE(ref);
  collector.onExit(rig.make("NotACoin"));
  EXPECT_EQ(stored("Score"), 10);
}

TEST_F(PickupsTest, TrafficWaitsWhileTheHeroIsInTheWayAndDrivesOnAfter) {
  WaypointFollower& follower = trafficCar();
  GameObject& body = *follower.transform().getChild(0)->gameObject().ref().get();
  // The car gets under way first, so the later stop is a real change.
  rig.steps(10);
  rig.script->onEnter(body);
  EXPECT_TRUE(follower.isPaused());
  const float stoppedAt = follower.transform().position().z;
  // 200 frames are 4 s. The comparison is exact because a paused follower must not move at all.
  rig.steps(200);
  EXPECT_EQ(follower.transform().position().z, stoppedAt) << "no time limit";
  rig.script->onExit(body);
  EXPECT_FALSE(follower.isPaused());
  rig.steps(10);
  EXPECT_GT(follower.transform().position().z, stoppedAt);
}

// The pause acts as a flag, not a count: the hero's script and the blocker both set it, and
// whichever exit comes first clears it. The second exit then finds the car already running and
// changes nothing.
TEST_F(PickupsTest, AVehiclePausedByTwoTriggersResumesWhenTheFirstLeaves) {
  WaypointFollower& follower = trafficCar();
  GameObject& body = follower.transform().getChild(0)->gameObject();
  auto& blocker = rig.make("Blocker").addComponent<TrafficCollilsionDetection>();
  rig.script->onEnter(body);
  blocker.onEnter(body);
  EXPECT_TRUE(follower.isPaused());
  rig.script->onExit(body);
  EXPECT_FALSE(follower.isPaused()) << "one resume undoes both pauses";
  blocker.onExit(body);
  EXPECT_FALSE(follower.isPaused());
  blocker.onEnter(rig.make("Untagged"));
  EXPECT_FALSE(follower.isPaused());
}

TEST_F(PickupsTest, APropHitTwiceIsLiftedEachTimeAndGetsTheSameTilt) {
  auto& hitter = rig.car->addComponent<propsHitting>();
  auto& prop = rig.make("Cone", {3, 0, 3});
  prop.setTag("Props");
  prop.transform().setRotation(Quaternion::euler(0, 0, 90));  // lying on its side: "up" is -x
  // Entries from the fixture's opening frames must not count towards the two expected below.
  log.clear();
  rig.steps(1);  // a frame of 0.02 s, as the callbacks see it
  const float dt = Time::deltaTime();
  // Read before the hit, because onEnter also changes the rotation. With dt 0.02 the lift is 300 *
  // 0.02 = 6, taking the prop from (3, 0, 3) to about (-3, 0, 3).
  const Vector3 up = prop.transform().up();
  hitter.onEnter(prop);
  const Vector3 first = prop.transform().position();
  EXPECT_NEAR(Vector3::distance(first, Vector3{3, 0, 3} + up * (300 * dt)), 0, 1e-3) << "along its own up";
  const Quaternion tilt = prop.transform().rotation();
  // 90 radians is 14 whole turns and 116.62 degrees.
  EXPECT_NEAR(Quaternion::angle(tilt, Quaternion::euler(116.62f, 116.62f, 0)), 0, 0.02f);
  // Fails if the 90 is ever taken as degrees.
  EXPECT_GT(Quaternion::angle(tilt, Quaternion::euler(90, 90, 0)), 20) << "not a quarter turn";
  hitter.onEnter(prop);
  // The second lift follows the tilted up, so the move comes before the rotation is set. The
  // rotation is assigned, not added, so it stays the same.
  EXPECT_NEAR(Vector3::distance(prop.transform().position(), first + tilt * Vector3::up() * (300 * dt)), 0, 1e-3);
  EXPECT_NEAR(Quaternion::angle(prop.transform().rotation(), tilt), 0, 1e-3);
  EXPECT_EQ(log.count("Props"), 2);
  auto& bench = rig.make("Bench", {9, 0, 9});
  hitter.onEnter(bench);
  EXPECT_EQ(bench.transform().position().y, 0) << "untagged objects are left alone";
  EXPECT_EQ(log.count("Props"), 2);
}

}  // namespace
