/*
 * Plays the cut scene headless on the frame clock and checks what a player would see at each
 * moment. A test calls start(), which loads scene 4 and finds its controller, then advances time
 * with runUntil or runFor and reads the objects shown, the animator state and the active scene.
 * The timeline has one fixed start, the run at 7.5 s; the later steps are timed from the moment
 * the enemy reaches its target.
 */
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "game/enemies/EnmyCutScene.h"
#include "game/frontend/menuMangaer.h"
#include "game/session/Session.h"
#include "tests/frontend/FrontendTestSupport.h"

using namespace fronttest;
using engine::GameObject;

namespace {

class CutSceneTest : public FrontendTest {
 protected:
  void start(int levelNum = 0) {
    // Set before the scene loads, because the Skip button is already decided in the first frame.
    session().LevelNum = levelNum;
    launch(4);
    frame();
    cut = component<EnmyCutScene>();
    ASSERT_NE(cut, nullptr);
  }
  std::string state() const {
    GameObject* body = cut->player1.get();
    auto* animator = body ? body->getComponent<engine::Animator>() : nullptr;
    return animator ? std::string(animator->getCurrentAnimatorStateInfo(0).name) : "<none>";
  }
  int activeTargets() const {
    int n = 0;
    // Targets switched off or already being destroyed do not count, though they are still in the
    // world's list.
    for (auto& go : world->objects())
      if (go->name() == "Target" && go->activeInHierarchy() && !go->isDestroying()) ++n;
    return n;
  }
  EnmyCutScene* cut = nullptr;
};

TEST_F(CutSceneTest, TheTimelineRunsIdleRunTornadoDataSecondRunAndLeavesForLoading2) {
  start();
  EXPECT_EQ(state(), "Idle");
  EXPECT_FALSE(cut->run);
  EXPECT_FALSE(cut->particle->isPlaying()) << "the tornado waits";
  runUntil([&] { return now() >= 7.45; }, 8);
  EXPECT_FALSE(cut->run);
  EXPECT_FALSE(shown("Enemy Camera"));
  runUntil([&] { return now() >= 7.55; }, 1);
  EXPECT_TRUE(cut->run) << "the run starts at 7.5 s";
  EXPECT_TRUE(shown("Enemy Camera"));
  frame();
  EXPECT_EQ(state(), "Run");

  ASSERT_TRUE(runUntil([&] { return !cut->run; }, 10)) << "the enemy reaches the first target";
  // Time zero for the rest: data at +4 s, second run at +8 s, loading screen at +12 s. Each check
  // samples shortly before or after its moment.
  double hit = now();
  EXPECT_EQ(state(), "Tornado");
  EXPECT_TRUE(cut->particle->isPlaying());
  EXPECT_TRUE(cut->tornadoSOund->isPlaying());
  engine::Vector3 v = cut->particle_rigidbody->velocity();
  engine::Vector3 expected = cut->transform().forward() * 2.0f;
  EXPECT_NEAR(v.x, expected.x, 1e-3f);
  EXPECT_NEAR(v.z, expected.z, 1e-3f);
  frame();
  EXPECT_EQ(activeTargets(), 0) << "the first target is destroyed";

  runUntil([&] { return now() - hit >= 3.9; }, 5);
  EXPECT_TRUE(shown("Tower"));
  EXPECT_FALSE(shown("Tower Ruins"));
  runUntil([&] { return now() - hit >= 4.05; }, 1);
  EXPECT_FALSE(shown("Tower")) << "4 s after the tornado: hide goes";
  EXPECT_TRUE(shown("Tower Ruins")) << "and the data shows";
  EXPECT_FALSE(cut->run);

  runUntil([&] { return now() - hit >= 8.05; }, 5);
  EXPECT_TRUE(cut->run) << "4 s later the second run";
  EXPECT_EQ(cut->target.get(), cut->target2.get()) << "towards the newly shown target";
  EXPECT_EQ(scene(), "Cut Scene");

  // Waiting starts near +8.05 s, so 4.1 s reaches +12.15 s, just past the expected change.
  ASSERT_TRUE(runUntilScene("Loading 2", 4.1));
  EXPECT_NEAR(now() - hit, 12.0, 0.05) << "4 s after the second run the loading screen replaces the scene";
}

TEST_F(CutSceneTest, TheSkipButtonShowsFromTheSecondLevelOnAndLeavesAtOnce) {
  struct Case {
    int levelNum;
    bool skippable;
  };
  for (Case c : {Case{0, false}, Case{1, true}, Case{6, true}}) {
    SCOPED_TRACE(c.levelNum);
    relaunch();
    start(c.levelNum);
    EXPECT_EQ(shown("Skip"), c.skippable) << "from the first frame";
    // Ten seconds stay inside the scene, which cannot end before 7.5 + 12 = 19.5 s.
    runFor(10);
    EXPECT_EQ(shown("Skip"), c.skippable);
    if (!c.skippable) continue;
    click("Skip");
    EXPECT_EQ(scene(), "Loading 2");
  }
}

TEST_F(CutSceneTest, AColliderNotNamedTargetDoesNotStopTheRun) {
  start();
  GameObject& crate = world->createObject("Crate");
  crate.transform().setPosition({0, 0.75f, 5});
  crate.addComponent<engine::BoxCollider>();
  runUntil([&] { return now() >= 7.6; }, 8);
  ASSERT_TRUE(cut->run);
  float startZ = cut->transform().position().z;
  // Also stops if the run ends, so a crate that blocks it fails the next check without using up
  // the 5 s.
  runUntil([&] { return cut->transform().position().z > 6.5f || !cut->run; }, 5);
  EXPECT_TRUE(cut->run) << "the run passes the crate";
  EXPECT_GT(cut->transform().position().z, startZ + 5);
  EXPECT_FALSE(crate.isDestroying());
}

TEST_F(CutSceneTest, ATargetNeverReachedKeepsTheSceneUntilSkipped) {
  session().LevelNum = 2;
  start(2);
  GameObject* target = cut->target.get();
  ASSERT_NE(target, nullptr);
  target->transform().setPosition({0, 0.75f, 400});  // off the walkable ground
  cut->navAgent()->speed = 0;
  // Longer than a normal showing: even a first run of 10 s would end by 7.5 + 10 + 12 = 29.5 s.
  runFor(40);
  EXPECT_EQ(scene(), "Cut Scene");
  EXPECT_EQ(activeTargets(), 1);
  click("Skip");
  EXPECT_EQ(scene(), "Loading 2");
}

}  // namespace
