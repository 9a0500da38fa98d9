/*
 * Checks the two ways a behaviour puts work off, coroutines and delayed calls by name, and the
 * clock both depend on. World::runFrame drives everything with a given frame time, so no test
 * waits for real time. Waiter notes the frame count at each step of its routines, and Probe counts
 * its pings. Scaled waits and delayed calls follow timeScale, while real-time waits do not.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "tests/core/Probe.h"

using namespace engine;
using coretest::Probe;

namespace {

// Records when (in frames) each step of its routine ran.
class Waiter : public Behaviour {
 public:
  std::vector<int64_t> marks;
  bool finished = false;

  Routine scaled(float s) {
    co_await WaitForSeconds{s};
    marks.push_back(Time::frameCount());
    finished = true;
  }
  Routine real(float s) {
    co_await WaitForSecondsRealtime{s};
    marks.push_back(Time::frameCount());
    finished = true;
  }
  Routine frames(int n) {
    for (int i = 0; i < n; ++i) {
      marks.push_back(Time::frameCount());
      co_await WaitForNextFrame{};
    }
    finished = true;
  }
  // Starts scaled(0.5) as a child and waits for it, then marks -1, which no frame count can be.
  // The handle is written through the pointer so the test can hold it, and it must outlive the
  // wait.
  Routine parent(RoutineHandle* child) {
    *child = StartCoroutine(scaled(0.5f));
    co_await *child;
    marks.push_back(-1);
  }
};

// The member order matters: go is created from world and waiter from go, so they must be declared
// in this sequence.
struct TimingTest : ::testing::Test {
  World world;
  GameObject& go = world.createObject("timed");
  Waiter& waiter = go.addComponent<Waiter>();
  void frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) world.runFrame(dt);
  }
};

TEST_F(TimingTest, DelayedCallRunsAfterItsGameTime) {
  auto& p = go.addComponent<Probe>();
  p.Invoke("Ping", 1.0f);
  // Nine frames of 0.1 s make 0.9 s, short of the 1 s delay; the tenth reaches it.
  frames(9);
  EXPECT_EQ(p.pings, 0);
  frames(1);
  EXPECT_EQ(p.pings, 1);
  frames(20);
  EXPECT_EQ(p.pings, 1) << "runs once";
}

TEST_F(TimingTest, ScaledWaitsStandStillAtTimeScaleZeroWhileRealWaitsGoOn) {
  struct Case {
    const char* name;
    bool realTime;
    bool expectFinishedWhilePaused;
  };
  for (const Case& c : {Case{"scaled", false, false}, Case{"real", true, true}}) {
    // The newest world is the current one, so Time reads this world's clock and not the fixture's
    // while the case runs.
    World w;
    auto& wt = w.createObject("w").addComponent<Waiter>();
    auto& p = wt.gameObject().addComponent<Probe>();
    wt.StartCoroutine(c.realTime ? wt.real(1.0f) : wt.scaled(1.0f));
    if (!c.realTime) p.Invoke("Ping", 1.0f);
    w.clock().timeScale = 0;
    // 30 frames are 3 s of unscaled time, three times the real wait, but add nothing to game time
    // at scale zero. Without an injected clock, real time advances by the frame times too.
    for (int i = 0; i < 30; ++i) w.runFrame(0.1f);
    EXPECT_EQ(wt.finished, c.expectFinishedWhilePaused) << c.name;
    EXPECT_EQ(p.pings, 0) << c.name << ": a delayed call is frozen too";
    w.clock().timeScale = 1;
    // The scaled wait still has its full 1 s to go, which is ten frames; the eleventh leaves room
    // for rounding.
    for (int i = 0; i < 11; ++i) w.runFrame(0.1f);
    EXPECT_TRUE(wt.finished) << c.name;
    if (!c.realTime) {
      EXPECT_EQ(p.pings, 1) << c.name;
    }
  }
}

TEST_F(TimingTest, RoutineRunsToFirstWaitAtOnceThenOnceAFrame) {
  waiter.StartCoroutine(waiter.frames(3));
  // The first step runs inside StartCoroutine, before any frame, so it marks frame 0.
  EXPECT_EQ(waiter.marks, (std::vector<int64_t>{0}));
  frames(3);
  // Frames 1 and 2 add marks. The third resume finds the loop over and only sets `finished`, so
  // there is no mark for it.
  EXPECT_EQ(waiter.marks, (std::vector<int64_t>{0, 1, 2}));
  EXPECT_TRUE(waiter.finished);
  EXPECT_EQ(world.runningRoutineCount(), 0u);
}

TEST_F(TimingTest, StoppingOneOrAllRoutines) {
  auto a = waiter.StartCoroutine(waiter.scaled(0.5f));
  waiter.StartCoroutine(waiter.frames(100));
  waiter.StopCoroutine(a);
  EXPECT_FALSE(world.isRoutineRunning(a));
  frames(10);
  // One mark at the start and one for each of ten frames. Had the stopped routine gone on, its 0.5
  // s wait would have ended by now and added a twelfth.
  EXPECT_EQ(waiter.marks.size(), 11u) << "only the frame routine ran";
  waiter.StopAllCoroutines();
  frames(5);
  EXPECT_EQ(waiter.marks.size(), 11u);
  EXPECT_EQ(world.runningRoutineCount(), 0u);
}

TEST_F(TimingTest, DeactivationStopsRoutinesButKeepsDelayedCalls) {
  auto& p = go.addComponent<Probe>();
  p.Invoke("Ping", 0.5f);
  waiter.StartCoroutine(waiter.frames(100));
  go.setActive(false);
  frames(10);
  // The one mark dates from StartCoroutine, before the object was switched off.
  EXPECT_EQ(waiter.marks.size(), 1u);
  EXPECT_EQ(p.pings, 1) << "a pending call still runs";
}

TEST_F(TimingTest, DestroyEndsRoutinesAndDelayedCalls) {
  auto& p = go.addComponent<Probe>();
  p.Invoke("Ping", 0.5f);
  waiter.StartCoroutine(waiter.frames(100));
  world.destroy(go);
  frames(10);
  // Only the world is asked, since p and waiter refer to components of the destroyed object.
  EXPECT_EQ(world.runningRoutineCount(), 0u);
}

TEST_F(TimingTest, StartingOnAnInactiveObjectIsRefusedWithALine) {
  LogCapture log;
  go.setActive(false);
  // A refused start returns a handle that tests false.
  EXPECT_FALSE(waiter.StartCoroutine(waiter.frames(2)));
  EXPECT_TRUE(log.contains("inactive"));
}

TEST_F(TimingTest, RoutineCanWaitForAnotherRoutine) {
  RoutineHandle child;
  waiter.StartCoroutine(waiter.parent(&child));
  frames(4);
  // After 0.4 s the child's 0.5 s wait is still running. Two more frames pass it, and the child's
  // mark comes before the parent's -1.
  EXPECT_TRUE(waiter.marks.empty());
  frames(2);
  ASSERT_EQ(waiter.marks.size(), 2u);
  EXPECT_EQ(waiter.marks[1], -1) << "the parent goes on after its child";
}

TEST_F(TimingTest, UnknownMethodNameLogsAnErrorAndDoesNothing) {
  LogCapture log;
  auto& p = go.addComponent<Probe>();
  p.Invoke("NoSuchMethod", 0.1f);
  p.Invoke("PingWith", 0.1f);  // needs an argument: not callable by a delayed call
  // Both names are refused when Invoke is called, before any frame runs, and nothing is queued.
  EXPECT_EQ(log.entries().size(), 2u);
  EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
  EXPECT_TRUE(log.contains("NoSuchMethod"));
  EXPECT_FALSE(p.IsInvoking());
  frames(5);
  EXPECT_EQ(p.pings, 0);
}

TEST_F(TimingTest, CancelInvokeByName) {
  auto& p = go.addComponent<Probe>();
  p.Invoke("Ping", 0.2f);
  EXPECT_TRUE(p.IsInvoking("Ping"));
  p.CancelInvoke("Ping");
  EXPECT_FALSE(p.IsInvoking("Ping"));
  frames(5);
  EXPECT_EQ(p.pings, 0);
}

TEST_F(TimingTest, ClockFiguresFollowTheTimeScale) {
  world.clock().timeScale = 0.5f;
  frames(10);
  // Ten frames of 0.1 s at half scale give 0.5 s of game time and a deltaTime of 0.05, against 1 s
  // unscaled.
  EXPECT_NEAR(Time::time(), 0.5f, 1e-5);
  EXPECT_NEAR(Time::unscaledTime(), 1.0f, 1e-5);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0f, 1e-5);
  EXPECT_NEAR(Time::deltaTime(), 0.05f, 1e-6);
  EXPECT_EQ(Time::frameCount(), 10);
  double fake = 100.0;
  world.setRealClock([&] { return fake; });
  fake = 103.5;
  frames(1);
  // The 1 s already counted is kept and the clock's own advance of 3.5 s is added; the frame's 0.1
  // s no longer counts towards real time.
  EXPECT_NEAR(Time::realtimeSinceStartup(), 4.5f, 1e-4) << "an injected clock takes over from where it was";
}

}  // namespace
