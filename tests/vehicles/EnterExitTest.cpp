// Getting into and out of a car and onto and off the bike.
#include <gtest/gtest.h>

#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/EnemyController.h"
#include "game/player/PlayerHealht.h"
#include "game/session/Session.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/vehicles/HeroRig.h"

using namespace engine;
using namespace leveltest;
using namespace vehicletest;

namespace {

// Calls the script's handlers directly instead of going through the physics or a button press, so
// each step takes effect at once. Only the last test lets the physics find the hero in the zone.
class EnterExitTest : public FreshLaunch {
 protected:
  // The rig is stepped 25 times before every test body, so the tests begin from a scene that has
  // already been running, not from its first step.
  EnterExitTest() : rig(world) { rig.steps(25); }

  void walkIntoCar() { rig.script->onEnter(*rig.car); }
  void getIn() { rig.script->Car1InButton(); }
  void getOut() { rig.script->Car1OutButton(); }
  /// What the player sees switched on: the canvases, cameras and buttons.
  std::string screen() const {
    // Names come out in the order of the list below, joined by single spaces, whatever order they
    // were switched on in. Expected strings must follow that order: with the bike zone entered,
    // BikeInButton comes before Hand, and Hand before Hero. An object missing from the list goes
    // unnoticed by these comparisons.
    std::string out;
    for (const char* name : {"CarCanvas", "PlayerCanvas", "PlayerCamera", "CarCamera", "CarIn", "CarOut", "BikeCanvas",
                             "BikeCamera", "BikeInButton", "BikeOutButton", "Hand", "Hero"})
      if (rig.shown(name)) out += std::string(out.empty() ? "" : " ") + name;
    return out;
  }

  // Must stay declared above the rig, which is built from it and has to be destroyed first.
  World world;
  HeroRig rig;
};

// Calls the car reset while nobody is driving. It has to bring back the on-foot view from either
// starting state without placing the hero at an exit point or releasing the parked car.
TEST_F(EnterExitTest, GetOutFromCarOnFootResetsTheScreenAndMovesNobody) {
  struct Case {
    const char* name;
    std::vector<const char*> shownAtStart;
    std::vector<const char*> hiddenAtStart;
  };
  const Case cases[] = {
      {"as the scene starts", {}, {}},
      {"a scene left with the car's controls on",
       {"CarCanvas", "CarCamera", "CarOut"},
       {"PlayerCanvas", "PlayerCamera"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own launch, world and rig, so the objects switched by hand in one case
    // cannot leak into the next. The fixture's own rig is not used here.
    CaseLaunch launch(store);
    World w;
    HeroRig r(w);
    r.steps(5);
    // The first case has empty lists, so both loops do nothing and the scene is reset as it
    // started.
    for (const char* name : c.shownAtStart) r.named(name).setActive(true);
    for (const char* name : c.hiddenAtStart) r.named(name).setActive(false);
    // Nothing steps the world between this reading and the checks, so exact equality is fair.
    // Height is not compared.
    const Vector3 before = r.heroAt();
    r.script->getOutFromCar();
    EXPECT_EQ(r.heroAt().x, before.x);
    EXPECT_EQ(r.heroAt().z, before.z);
    for (const char* name : {"PlayerCanvas", "PlayerCamera", "Hero"}) EXPECT_TRUE(r.shown(name)) << name;
    for (const char* name : {"CarCanvas", "CarCamera", "CarOut"}) EXPECT_FALSE(r.shown(name)) << name;
    EXPECT_FALSE(r.script->CarSit->isPlaying());
    EXPECT_FALSE(session().inCar);
    EXPECT_TRUE(r.carKinematic()) << "the parked car is left alone";
    EXPECT_EQ(r.car->transform().parent(), nullptr);
  }
}

TEST_F(EnterExitTest, WalkingIntoACarHoldsItAndShowsTheGetInButton) {
  walkIntoCar();
  EXPECT_EQ(screen(), "PlayerCanvas PlayerCamera CarIn Hand Hero");
  EXPECT_EQ(rig.script->heldCar(), rig.car);
  EXPECT_TRUE(rig.script->enteredCarZone());
  // Leaving the zone lets go of the car and hides both the button and the hand, but does not clear
  // the zone flag.
  rig.script->onExit(*rig.car);
  EXPECT_EQ(screen(), "PlayerCanvas PlayerCamera Hero");
  EXPECT_EQ(rig.script->heldCar(), nullptr);
  EXPECT_EQ(rig.car->transform().parent(), nullptr) << "a top-level object again";
  EXPECT_TRUE(rig.script->enteredCarZone()) << "the flag stays until getting out of a car";
}

TEST_F(EnterExitTest, GettingInHandsTheCarToTheKitAndTellsTheEnemiesAndHealth) {
  walkIntoCar();
  // Set by hand to stand for a hit that has landed but has not been handled yet; getting in has to
  // clear it.
  session().damagePlayer = true;
  // The comparison below is against the whole log, so lines from the setup and from entering the
  // zone must go first. Any extra line from getting in would fail it, as would the two in another
  // order.
  log.clear();
  getIn();
  EXPECT_EQ(lines(log), (std::vector<std::string>{"function call", "Get In Car"}));
  EXPECT_EQ(screen(), "CarCanvas CarCamera CarOut");
  EXPECT_FALSE(rig.carKinematic());
  EXPECT_TRUE(rig.controller->enabled());
  EXPECT_TRUE(rig.script->CarSit->isPlaying());
  EXPECT_TRUE(session().inCar);
  EXPECT_TRUE(session().carButton);
  EXPECT_FALSE(session().damagePlayer) << "a blow dealt just before getting in is dropped";
}

TEST_F(EnterExitTest, GettingOutAfterDrivingPutsTheHeroAtTheCarsExitPoint) {
  // Taken before the drive, so the distance check further down can show that the exit point moved
  // along with the car.
  const Vector3 gotInAt = rig.heroAt();
  walkIntoCar();
  getIn();
  rig.controller->setInput({0.3f, 1, false});
  rig.steps(150);
  // The steering and drive values go to zero with the flag set, and 100 more steps run before the
  // exit point is read.
  rig.controller->setInput({0, 0, true});
  rig.steps(100);
  // Read before getting out and with no step in between, so the hero is compared with the place
  // the car had at that moment. The ASSERT that follows rules out a pass where the car never moved
  // and the hero simply stayed put.
  const Vector3 exit = rig.exitPoint->transform().position();
  ASSERT_GT(Vector3::distance(exit, gotInAt), 10) << "the car was driven away";
  getOut();
  EXPECT_NEAR(Vector3::distance(rig.heroAt(), exit), 0, 1e-4);
  EXPECT_EQ(screen(), "PlayerCanvas PlayerCamera Hero");
  EXPECT_FALSE(session().inCar);
  EXPECT_FALSE(rig.script->CarSit->isPlaying());
  EXPECT_FALSE(rig.script->enteredCarZone());
}

TEST_F(EnterExitTest, ACarLeftStaysFrozenAndIsHeldAgainOnReturn) {
  walkIntoCar();
  getIn();
  rig.controller->setInput({0, 1, false});
  rig.steps(60);
  getOut();
  EXPECT_TRUE(rig.carKinematic());
  EXPECT_FALSE(rig.controller->enabled());
  EXPECT_FALSE(rig.car->getComponent<RaycastVehicle>()->attached());
  EXPECT_EQ(rig.script->heldCar(), nullptr);
  EXPECT_EQ(rig.car->transform().parent(), nullptr);
  const Vector3 left = rig.car->transform().position();
  // Input is given to a car nobody drives. With the controller disabled and the body kinematic,
  // 100 steps must not shift it at all, hence the exact comparisons.
  rig.controller->setInput({1, 1, false});
  rig.steps(100);
  EXPECT_EQ(rig.car->transform().position().z, left.z) << "frozen where it stopped";
  EXPECT_EQ(rig.car->transform().position().x, left.x);
  walkIntoCar();
  EXPECT_EQ(rig.script->heldCar(), rig.car);
  // No new input is set after this, so the distance checked below comes from the input given while
  // the car was frozen.
  getIn();
  rig.steps(60);
  EXPECT_GT(Vector3::distance(rig.car->transform().position(), left), 2) << "and drives again";
}

TEST_F(EnterExitTest, GetInWithNoCarHeldStaysOnFoot) {
  walkIntoCar();
  rig.script->onExit(*rig.car);  // left the zone without driving: the car is let go, the flag kept
  log.clear();
  getIn();
  EXPECT_TRUE(log.has("function call"));
  EXPECT_TRUE(log.has("Get In Car"));
  EXPECT_TRUE(log.contains("no car is held")) << "one clear line says why nothing happened";
  EXPECT_EQ(screen(), "PlayerCanvas PlayerCamera Hero");
  EXPECT_FALSE(session().inCar);
  EXPECT_FALSE(session().carButton);
  EXPECT_TRUE(rig.carKinematic());

  // The hero's place before getting out with no car held; there is no exit point, so it must not
  // change.
  const Vector3 before = rig.heroAt();
  getOut();
  // The log is not cleared between the two calls, so the count is one line from getting in and one
  // from getting out.
  EXPECT_EQ(linesStartingWith(log, "myScript: no car is held").size(), 2u);
  EXPECT_EQ(rig.heroAt().z, before.z) << "no exit point to go to";
  // Getting out clears the zone flag even when it has no car to leave.
  EXPECT_FALSE(rig.script->enteredCarZone());
  EXPECT_EQ(screen(), "PlayerCanvas PlayerCamera Hero");
}

// The hand appears on entering the bike's zone and stays through riding and getting off. Only
// leaving the zone hides it, which is why the last screen check comes after onExit.
TEST_F(EnterExitTest, BikeInLeavesTheHandShownAndBikeOutDoesNotHideIt) {
  rig.script->onEnter(*rig.bikeZone);
  EXPECT_EQ(screen(), "PlayerCanvas PlayerCamera BikeInButton Hand Hero");
  rig.script->BikeIn();
  EXPECT_EQ(screen(), "BikeCanvas BikeCamera BikeOutButton Hand");
  EXPECT_FALSE(rig.bike->getComponent<RigidBody>()->isKinematic());
  EXPECT_TRUE(rig.riderShown());
  EXPECT_FALSE(session().inCar) << "riding counts as on foot for the enemies";
  rig.steps(10);
  // The car reset is called in the middle of a ride and must change neither the bike's screen nor
  // the rider.
  rig.script->getOutFromCar();
  EXPECT_TRUE(rig.shown("BikeCanvas")) << "the level's car reset leaves a bike ride alone";
  EXPECT_TRUE(rig.riderShown());
  rig.script->BikeOut();
  EXPECT_EQ(screen(), "PlayerCanvas PlayerCamera Hand Hero");
  EXPECT_TRUE(rig.bike->getComponent<RigidBody>()->isKinematic());
  EXPECT_FALSE(rig.riderShown());
  EXPECT_NEAR(Vector3::distance(rig.heroAt(), rig.bikeRespawn->transform().position()), 0, 1e-4);
  rig.script->onExit(*rig.bikeZone);
  EXPECT_EQ(screen(), "PlayerCanvas PlayerCamera Hero");
}

TEST_F(EnterExitTest, HideShowButtonHidesOnlyTheGetOutButton) {
  walkIntoCar();
  getIn();
  rig.script->hideshowbutton();
  EXPECT_EQ(screen(), "CarCanvas CarCamera");
  EXPECT_TRUE(session().inCar);
}

// Runs the whole path: a trigger box on the car, the hero moved by its transform, and the script
// told by the physics. The three positions are far off, at the car's side and away again, and two
// steps after each move give the physics time to report the change.
TEST_F(EnterExitTest, TheHeroWalkingIntoTheCarsZoneIsSeenByThePhysics) {
  auto& zone = rig.car->addComponent<BoxCollider>();
  zone.setSize({3.2f, 2, 5.6f});
  zone.setIsTrigger(true);
  rig.hero->transform().setPosition({0, 1, -8});
  rig.steps(2);
  EXPECT_FALSE(rig.shown("CarIn"));
  rig.hero->transform().setPosition({-1.9f, 1, 0});
  rig.steps(2);
  EXPECT_TRUE(rig.shown("CarIn"));
  EXPECT_EQ(rig.script->heldCar(), rig.car);
  rig.hero->transform().setPosition({-6, 1, 0});
  rig.steps(2);
  EXPECT_FALSE(rig.shown("CarIn"));
  EXPECT_EQ(rig.script->heldCar(), nullptr);
}

}  // namespace
