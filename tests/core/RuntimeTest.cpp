/*
 * Checks what belongs to one Runtime and what happens when it ends: the current world, services,
 * object handles, the main thread queue and launch values. Runtimes nest, so an inner one hides
 * the outer one's state until its scope closes. Most checks therefore depend on block scopes, and
 * g_ended, which the service destructors write to, is read only after the runtime's block has
 * closed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/LaunchValue.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

int g_launchCounter = 7;
// Ties the counter to 7 for every launch: constructing a Runtime writes 7 back, whatever an
// earlier one left there.
const LaunchValue kCounterAtLaunch(g_launchCounter, 7);

// Services that write down when they end, to see the order of teardown.
std::vector<std::string> g_ended;
struct First {
  ~First() { g_ended.push_back("first"); }
};
struct Second {
  ~Second() { g_ended.push_back("second"); }
};
// Asks for First while being built, so First is built before it and ends after it.
struct NeedsFirst {
  NeedsFirst() { Runtime::current().service<First>(); }
  ~NeedsFirst() { g_ended.push_back("needsFirst"); }
};

TEST(RuntimeTest, CurrentWorldIsTheNewestStillAliveWhateverOrderWorldsEndIn) {
  // Every order of ending three worlds: after each end, current() is the newest one left.
  std::array<int, 3> order{0, 1, 2};
  // next_permutation visits all six orders only because `order` starts sorted; it returns false
  // once it wraps round to 0, 1, 2.
  do {
    SCOPED_TRACE("ending " + std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]));
    Runtime runtime;
    std::vector<std::unique_ptr<World>> worlds;
    for (int i = 0; i < 3; ++i) worlds.push_back(std::make_unique<World>());
    EXPECT_EQ(World::current(), worlds[2].get());
    for (int i : order) {
      worlds[i].reset();
      World* newest = nullptr;
      // Index order is creation order, so the last pointer still set is the newest world. Ending
      // 2, 0, 1 expects worlds[1], worlds[1] again, then null.
      for (auto& w : worlds)
        if (w) newest = w.get();
      EXPECT_EQ(World::current(), newest);
    }
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(RuntimeTest, TheOlderOfTwoWorldsEndingFirstLeavesTheNewerCurrentAndUsable) {
  Runtime runtime;
  auto older = std::make_unique<World>();
  auto newer = std::make_unique<World>();
  newer->clock().timeScale = 0.5f;
  older.reset();
  ASSERT_EQ(World::current(), newer.get());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f) << "the static facades read the world still alive";
  newer.reset();
  EXPECT_EQ(World::current(), nullptr);
}

TEST(RuntimeTest, AnInnerRuntimeHasItsOwnWorldsAndGivesTheOuterOnesBack) {
  Runtime outer;
  World outerWorld;
  {
    Runtime inner;
    EXPECT_EQ(&Runtime::current(), &inner);
    // The outer world is still alive here, so this shows that the current world is kept per
    // runtime and not for the whole process.
    EXPECT_EQ(World::current(), nullptr) << "a fresh launch starts without a world";
    World innerWorld;
    EXPECT_EQ(World::current(), &innerWorld);
  }
  EXPECT_EQ(&Runtime::current(), &outer);
  EXPECT_EQ(World::current(), &outerWorld);
}

TEST(RuntimeTest, ServicesAreBuiltOnFirstUseAndEndNewestFirst) {
  g_ended.clear();
  {
    Runtime runtime;
    EXPECT_EQ(runtime.find<Second>(), nullptr);
    Second& second = runtime.service<Second>();
    EXPECT_EQ(&runtime.service<Second>(), &second) << "one per runtime";
    runtime.service<NeedsFirst>();
    EXPECT_NE(runtime.find<First>(), nullptr);
  }
  // Second was asked for first. NeedsFirst asked for First inside its constructor, so First was
  // complete before NeedsFirst was. Teardown reverses that order, and a service can still use in
  // its destructor what it asked for in its constructor.
  EXPECT_EQ(g_ended, (std::vector<std::string>{"needsFirst", "first", "second"}));
}

TEST(RuntimeTest, AnAdoptedServiceIsTheOneHandedOutAndEndsWithTheRuntime) {
  g_ended.clear();
  {
    Runtime runtime;
    auto mine = std::make_unique<First>();
    First* raw = mine.get();
    // The runtime takes ownership here and `mine` becomes null, so the raw pointer is kept for the
    // comparisons.
    EXPECT_EQ(&runtime.adopt(std::move(mine)), raw);
    EXPECT_EQ(&runtime.service<First>(), raw);
  }
  // A single entry shows that service<First>() built no second instance beside the adopted one.
  EXPECT_EQ(g_ended, (std::vector<std::string>{"first"}));
}

TEST(RuntimeTest, AHandleFromAnEarlierRuntimeNeverResolvesInALaterOne) {
  ObjectHandle old;
  {
    Runtime first;
    World w;
    old = w.createObject("kept").handle();
    ASSERT_TRUE(Object::alive(old));
  }
  Runtime second;
  World w;
  GameObject& sameSlot = w.createObject("new");
  // With equal indexes, the checks below pass only if a handle carries more than its slot number
  // to tell the two objects apart.
  EXPECT_EQ(sameSlot.handle().index, old.index) << "the new table hands out the same first slot";
  EXPECT_FALSE(Object::alive(old));
  EXPECT_EQ(Object::resolve(old), nullptr);
}

TEST(RuntimeTest, EachRuntimeHasItsOwnMainThreadQueue) {
  int ran = 0;
  Runtime outer;
  MainThreadQueue::instance().post([&ran] { ++ran; });
  {
    Runtime inner;
    EXPECT_EQ(MainThreadQueue::instance().pending(), 0u);
    World w;
    // A frame runs the queue of the current runtime, which is the inner one, so the outer job
    // stays pending until the frame after this block.
    w.runFrame(0.02f);
    EXPECT_EQ(ran, 0);
  }
  EXPECT_EQ(MainThreadQueue::instance().pending(), 1u);
  World w;
  w.runFrame(0.02f);
  EXPECT_EQ(ran, 1);
}

TEST(RuntimeTest, ANewRuntimeSetsDeclaredLaunchValuesBack) {
  g_launchCounter = 99;
  Runtime runtime;
  EXPECT_EQ(g_launchCounter, 7);
}

}  // namespace
