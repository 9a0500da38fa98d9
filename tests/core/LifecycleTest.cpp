/*
 * Follows behaviours through their life: waking, starting, updating, being switched off and being
 * destroyed. Probes write their label and the moment's name to the shared list g_events, and the
 * tests drive a World frame by frame and compare that list. Frame lengths are chosen against a
 * 0.02 s fixed step, which decides whether FixedUpdate shows up.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/core/Probe.h"

using namespace engine;
using coretest::g_events;
using coretest::Probe;

namespace {

class LifecycleTest : public ::testing::Test {
 protected:
  // The list is global and outlives a test's World, so entries from the test before would spoil
  // the comparison.
  void SetUp() override { g_events.clear(); }
  // On an active object Awake and OnEnable run inside addComponent, before the label is set.
  // Clearing afterwards drops them, along with anything else logged so far.
  Probe& probeOn(GameObject& go, const std::string& label) {
    auto& p = go.addComponent<Probe>();
    p.label = label;
    g_events.clear();
    return p;
  }
  World world;
};

TEST_F(LifecycleTest, FirstFrameRunsMomentsInTheDocumentedOrder) {
  auto& go = world.createObject("a");
  go.addComponent<Probe>();
  // One 0.02 s frame holds exactly one fixed step.
  world.runFrame(0.02f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.FixedUpdate", "p.Update",
                                                "p.LateUpdate"}));
}

// While the object is inactive even a whole frame brings no Awake. Activation runs Awake and
// OnEnable at once; Start waits for the next frame.
TEST_F(LifecycleTest, InactiveObjectWaitsForActivationBeforeAwake) {
  auto& go = world.createObject("a");
  go.setActive(false);
  auto& p = go.addComponent<Probe>();
  world.runFrame(0.016f);
  EXPECT_TRUE(g_events.empty());
  go.setActive(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  world.runFrame(0.016f);
  EXPECT_TRUE(p.started());
}

TEST_F(LifecycleTest, ActivationTableAcrossTheHierarchy) {
  struct Case {
    const char* name;
    bool parentActive, childActive;
    std::vector<std::string> afterToggleParent;
  };
  const Case cases[] = {
      {"active child follows parent off", true, true, {"c.OnDisable"}},
      {"inactive child stays quiet", true, false, {}},
  };
  for (const auto& c : cases) {
    World w;
    auto& parent = w.createObject("parent");
    auto& child = w.createObject("child");
    child.transform().setParent(&parent.transform());
    // Set before the probe is added: under an inactive child it has not woken, so switching the
    // parent off has nothing to disable.
    child.setActive(c.childActive);
    probeOn(child, "c");
    g_events.clear();
    parent.setActive(!c.parentActive);
    EXPECT_EQ(g_events, c.afterToggleParent) << c.name;
    EXPECT_FALSE(child.activeInHierarchy()) << c.name;
    EXPECT_EQ(child.activeSelf(), c.childActive) << c.name;
  }
}

TEST_F(LifecycleTest, DisabledBehaviourSkipsUpdateAndStartsWhenEnabled) {
  auto& go = world.createObject("a");
  auto& p = probeOn(go, "p");
  p.setEnabled(false);
  // Two frames of 0.005 s make 0.01 s, short of a fixed step, so no FixedUpdate appears in either
  // list.
  world.runFrame(0.005f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"p.OnDisable"}));
  g_events.clear();
  p.setEnabled(true);
  world.runFrame(0.005f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsAppliedAtEndOfFrameAndRefReadsEmpty) {
  auto& go = world.createObject("doomed");
  auto& p = probeOn(go, "p");
  Ref<Probe> ref(p);
  Ref<GameObject> goRef(go);
  // Marks the object; the probe is told and the refs read empty when the frame ends.
  world.destroy(go);
  EXPECT_TRUE(ref.get()) << "still there until the end of the frame";
  EXPECT_TRUE(go.isDestroying());
  world.runFrame(0.016f);
  EXPECT_FALSE(ref.get());
  EXPECT_FALSE(goRef);
  // Destroyed before it started: it never starts or updates, but is told it is going.
  EXPECT_EQ(g_events, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTime) {
  auto& go = world.createObject("later");
  Ref<GameObject> ref(go);
  world.destroy(go, 1.0f);
  // 59 frames of 1/60 s make about 0.983 s, just short of the 1 s delay.
  for (int i = 0; i < 59; ++i) world.runFrame(1.0f / 60);
  EXPECT_TRUE(ref);
  world.clock().timeScale = 0;
  for (int i = 0; i < 120; ++i) world.runFrame(1.0f / 60);
  EXPECT_TRUE(ref) << "time scale 0 holds a delayed destroy";
  world.clock().timeScale = 1;
  // Game time reaches about 1 s after this frame and 1.017 s after the next, so rounding in the
  // sum cannot leave it short.
  world.runFrame(1.0f / 60);
  world.runFrame(1.0f / 60);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenAndRemovesThemFromLookups) {
  auto& parent = world.createObject("parent");
  auto& child = world.createObject("child");
  child.setTag("Target");
  child.transform().setParent(&parent.transform());
  Ref<GameObject> childRef(child);
  EXPECT_EQ(world.countWithTag("Target"), 1u);
  // Just the parent is marked; the child must go with it, leaving neither a tag entry nor an
  // object behind.
  world.destroy(parent);
  world.runFrame(0.016f);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(world.countWithTag("Target"), 0u);
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(LifecycleTest, BehaviourAddedDuringUpdateStartsNextFrame) {
  struct Spawner : Behaviour {
    bool spawned = false;
    void Update() override {
      // Without this guard the second frame would spawn another probe and add its moments to the
      // expected list.
      if (spawned) return;
      spawned = true;
      auto& p = gameObject().world().createObject("spawned").addComponent<Probe>();
      p.label = "s";
    }
  };
  // Frames shorter than the fixed step, so the first holds no FixedUpdate.
  world.createObject("a").addComponent<Spawner>();
  world.runFrame(0.01f);
  // Not started yet, so no LateUpdate in the frame it was made (its label is set after Awake).
  EXPECT_EQ(g_events, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  g_events.clear();
  // The two 0.01 s frames add up to one fixed step, so FixedUpdate falls in this frame, after
  // Start.
  world.runFrame(0.01f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"s.Start", "s.FixedUpdate", "s.Update", "s.LateUpdate"}));
}

TEST_F(LifecycleTest, TimeScaleZeroRunsNoFixedStep) {
  auto& go = world.createObject("a");
  probeOn(go, "p");
  // Runs at normal speed to get Start out of the way; afterwards ten frames at scale 0 still give
  // ten Updates.
  world.runFrame(0.02f);
  g_events.clear();
  world.clock().timeScale = 0;
  for (int i = 0; i < 10; ++i) world.runFrame(0.02f);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "p.FixedUpdate"), 0);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "p.Update"), 10);
}

}  // namespace
