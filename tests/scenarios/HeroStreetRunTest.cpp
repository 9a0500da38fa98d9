// The hero in the shipped level scene, under scripted input as a player would steer it: a run
// along the street, a turn, a jump onto a kerb, a punch at a standing target.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/frontend/PlayerSelectionManger.h"
#include "game/player/PlayerHealht.h"
#include "game/player/RaycastHitting.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/player/TornadoScript.h"
#include "game/session/Session.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/level/SceneLevel.h"

using namespace engine;
using namespace leveltest;

// A placeholder target: counts the hero's hit volumes that reach it.
class PunchDummy : public Behaviour {
 public:
  int hits = 0;
  void OnTriggerEnter(Collider& other) override {
    if (other.gameObject().name() == "sword" && other.gameObject().compareTag("sword")) ++hits;
  }
};
SC_COMPONENT(PunchDummy) {}

namespace {

class HeroStreetRunTest : public FreshLaunch {
 protected:
  HeroStreetRunTest() : level(world), input(world.service<InputSystem>()) {}

  void start(int heroIndex) {
    session().playerNum = heroIndex;
    world.runFrame(kFrame);
    level.click("ObjectiveCross");
    hero = level.heroes.at(static_cast<size_t>(heroIndex));
    character = hero->getComponent<ThirdPersonCharacter>();
    animator = hero->getComponent<Animator>();
    ASSERT_TRUE(hero->activeInHierarchy());
    ASSERT_NE(character, nullptr);
    runSeconds(world, 0.5);
  }
  void send(ScriptedInput::Action action, const char* name, float value = 0) {
    if (input.scriptFinished()) pending.clear();
    pending.push_back({0, action, name, KeyCode::None, value});
    input.setScript(pending);
  }
  void tap(KeyCode key) {
    if (input.scriptFinished()) pending.clear();
    pending.push_back({0, ScriptedInput::Action::Key, "", key});
    input.setScript(pending);
  }
  void stick(float h, float v) {
    send(ScriptedInput::Action::Axis, "Horizontal", h);
    send(ScriptedInput::Action::Axis, "Vertical", v);
  }
  Vector3 position() const { return hero->transform().position(); }
  Vector3 facing() const { return hero->transform().forward(); }
  float planarSpeed() const {
    const Vector3 v = hero->getComponent<RigidBody>()->velocity();
    return std::sqrt(v.x * v.x + v.z * v.z);
  }
  bool inState(const char* name) const { return animator->getCurrentAnimatorStateInfo(0).isName(name); }

  World world;
  SceneLevel level;
  InputSystem& input;
  std::vector<ScriptedInput> pending;
  GameObject* hero = nullptr;
  ThirdPersonCharacter* character = nullptr;
  Animator* animator = nullptr;
};

TEST_F(HeroStreetRunTest, WalksTheStreetTurnsJumpsOntoAKerbAndPunches) {
  ASSERT_TRUE(level.errors.empty());
  start(0);
  ASSERT_TRUE(character->m_IsGrounded);
  const Vector3 from = position();

  // Ten metres along the street: the camera looks along +z, so the stick's up is +z.
  stick(0, 1);
  int frames = 0;
  float steady = 0;
  int steadyFrames = 0;
  while (position().z - from.z < 10 && frames < 600) {
    world.runFrame(kFrame);
    ++frames;
    if (frames > 30) steady += planarSpeed(), ++steadyFrames;
  }
  ASSERT_GE(position().z - from.z, 10);
  EXPECT_NEAR(steady / steadyFrames, 5, 0.75) << "the run's root motion at full stick";
  EXPECT_NEAR(position().x, from.x, 0.3);
  EXPECT_TRUE(inState("Grounded"));
  EXPECT_GT(animator->getFloat("Forward"), 0.9f);
  EXPECT_NEAR(frames * kFrame, 10.0f / 5 + 0.5f, 0.6f);

  // A turn to the right: the stick's right is +x, and the hero comes round to face it.
  stick(1, 0);
  runSeconds(world, 1.0);
  EXPECT_GT(facing().x, 0.95f);
  stick(0, 0);
  runSeconds(world, 0.6);
  EXPECT_LT(planarSpeed(), 0.3f);

  // A kerb-high box two metres ahead: walk at it and jump a metre before it.
  const Vector3 at = position();
  auto& kerb = world.createObject("Kerb");
  kerb.transform().setPosition({at.x + 3.5f, 0.1f, at.z});
  kerb.addComponent<BoxCollider>().setSize({3, 0.2f, 4});
  stick(0.5f, 0);
  while (position().x < at.x + 1.0f && frames < 2000) world.runFrame(kFrame), ++frames;
  send(ScriptedInput::Action::Press, "Jump");
  world.runFrame(kFrame);
  send(ScriptedInput::Action::Release, "Jump");
  bool left = false;
  for (int i = 0; i < 120 && !(left && character->m_IsGrounded); ++i) {
    world.runFrame(kFrame);
    left = left || !character->m_IsGrounded;
  }
  stick(0, 0);
  runSeconds(world, 0.6);
  EXPECT_TRUE(left);
  EXPECT_TRUE(character->m_IsGrounded);
  EXPECT_NEAR(position().y, 0.2f, 0.05f) << "standing on the kerb";
  EXPECT_GT(position().x, at.x + 2.0f);
  EXPECT_TRUE(inState("Grounded"));

  // A standing target within arm's reach; the punch button held for a moment.
  auto& dummy = world.createObject("Dummy");
  dummy.transform().setPosition(position() + facing() * 0.8f);
  auto& body = dummy.addComponent<CapsuleCollider>();
  body.setIsTrigger(true);
  body.setRadius(0.3f);
  body.setCenter({0, 0.9f, 0});
  auto& counter = dummy.addComponent<PunchDummy>();
  world.runFrame(kFrame);
  auto* punch = level.find("Punch")->getComponent<Button>();
  punch->pointerDown();
  runSeconds(world, 0.3);
  EXPECT_TRUE(inState("Punch"));
  EXPECT_GE(counter.hits, 1);
  punch->pointerUp();
  runSeconds(world, 0.4);
  EXPECT_TRUE(inState("Grounded"));
}

// The hit volumes belong to the hero's body, but what they strike is not a contact on the hero:
// a target punched from arm's length costs the hero nothing.
TEST_F(HeroStreetRunTest, ALandedPunchHurtsTheTargetNotTheHero) {
  start(0);
  auto& target = world.createObject("Standing target");
  target.setTag("Target");
  target.transform().setPosition(position() + facing() * 1.0f);  // beyond the hero's own trigger
  auto& body = target.addComponent<CapsuleCollider>();
  body.setIsTrigger(true);
  body.setRadius(0.3f);
  body.setCenter({0, 0.9f, 0});
  auto& counter = target.addComponent<PunchDummy>();
  world.runFrame(kFrame);
  auto* health = hero->getComponent<PlayerHealht>();
  ASSERT_NE(health, nullptr);
  for (int blow = 0; blow < 3; ++blow) {
    tap(KeyCode::J);
    runSeconds(world, 0.1);
    runSeconds(world, 0.2);
  }
  EXPECT_GE(counter.hits, 1) << "the punches land";
  EXPECT_FLOAT_EQ(health->playerHealth, 10);
  EXPECT_FALSE(log.has("Target Hit"));
}

TEST_F(HeroStreetRunTest, TheTornadoKeyCatchesACarAheadAndTheFlightKeyAimsAtABuilding) {
  start(0);
  auto& car = world.createObject("Traffic Car");
  car.setTag("Traffic");
  car.transform().setPosition(position() + facing() * 4.5f);
  auto& trigger = car.addComponent<SphereCollider>();
  trigger.setIsTrigger(true);
  trigger.setRadius(1);
  car.addComponent<TornadoScript>();
  Ref<GameObject> caught(&car);
  tap(KeyCode::T);
  runSeconds(world, 0.5);
  EXPECT_TRUE(log.has("Traffic Hit"));
  ASSERT_TRUE(caught.get());
  ASSERT_NE(car.transform().parent(), nullptr);
  EXPECT_EQ(car.transform().parent()->gameObject().name(), "Rotate ");
  runSeconds(world, 4);
  EXPECT_FALSE(caught.get()) << "removed four seconds after the catch";

  // The street runs at a building on the flight layer; the aim rises a little above ahead.
  runSeconds(world, 5);
  const Vector3 from = position();
  tap(KeyCode::G);
  runSeconds(world, 1);
  auto* aim = hero->getComponentInChildren<RaycastHitting>();
  ASSERT_NE(aim, nullptr);
  EXPECT_NEAR(aim->flightTarget().z, 55, 0.5) << "the near wall of the building at the street's end";
  EXPECT_GT(position().z - from.z, 10) << "gliding towards the building's wall";
  EXPECT_GT(position().y, from.y + 2);
}

TEST_F(HeroStreetRunTest, TheSecondHeroPlaysWithTheChosenLook) {
  storeValue("Player2", 1);  // bought: only an owned look is played
  storeValue("SelectedPlayer", 2);
  start(1);
  auto* look = level.selection.at(2);
  EXPECT_EQ(look->transform().parent(), &hero->transform());
  // Its rope button, label, panel and notice are the ones of its own control set.
  GameObject* controls = level.heroButtons.at(1);
  ASSERT_TRUE(controls->activeInHierarchy());
  for (GameObject* part : {&character->FlyBhuuto.get()->gameObject(), &character->RopeCount.get()->gameObject(),
                           character->Panel.get(), character->NotEnoughCash.get()}) {
    EXPECT_EQ(part->transform().parent(), &controls->transform()) << part->name();
  }
  EXPECT_TRUE(look->activeInHierarchy());
  const Vector3 from = position();
  stick(0, 1);
  runSeconds(world, 1.5);
  EXPECT_GT(position().z - from.z, 3);
}

}  // namespace
