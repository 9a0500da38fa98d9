/*
 * Checks the scheduler that runs callbacks after a delay, on the frame clock or by way of a worker
 * thread. Tests queue events on the shared Delivery instance, advance frames, and compare the
 * order and the times at which the events ran. Mode and pending events belong to that one
 * instance, so a test that changes the mode sets it back to the frame clock.
 */
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "sdk/ads/Delivery.h"
#include "tests/sdk/SdkTestSupport.h"

using namespace sdktest;
using sdk::Delivery;
using sdk::DeliveryMode;

namespace {

struct DeliveryTest : SdkTest {
  std::vector<std::pair<int, double>> ran;  // event id, real time it ran
  // The queued lambda holds this fixture, so an event must have run or been dropped before the
  // fixture is destroyed.
  void at(double delay, int id) {
    Delivery::instance().after(delay, [this, id] { ran.push_back({id, now()}); });
  }
};

TEST_F(DeliveryTest, EventsRunInDueOrderAtTheFirstFrameThatReachesThem) {
  frame();
  double start = now();
  at(0.5, 1);
  at(0.1, 2);
  at(0.1, 3);  // same due time: the order they were raised in
  at(1.0, 4);
  runFor(1.2);
  ASSERT_EQ(ran.size(), 4u);
  EXPECT_EQ(ran[0].first, 2);
  EXPECT_EQ(ran[1].first, 3);
  EXPECT_EQ(ran[2].first, 1);
  EXPECT_EQ(ran[3].first, 4);
  // An event may not be early and must be less than one frame late: the one due at 0.5 has to run
  // in [0.5, 0.5 + kFrame). The 1e-9 absorbs rounding.
  for (auto& [id, time] : ran) {
    double due = id == 1 ? 0.5 : id == 4 ? 1.0 : 0.1;
    EXPECT_GE(time - start, due - 1e-9) << id;
    EXPECT_LT(time - start, due + kFrame + 1e-9) << id << " runs in the first frame that reaches it";
  }
}

TEST_F(DeliveryTest, AnEventNeverRunsInsideTheCallThatRaisedItAndWhatItRaisesWaitsAFrame) {
  int depth = 0;
  std::vector<int64_t> frames;
  Delivery::instance().after(0, [&] {
    frames.push_back(engine::Time::frameCount());
    ++depth;
    // Raised while a frame is delivering, so it waits for the next one even with no delay.
    // Otherwise a chain of zero-delay events could keep a single frame from ending.
    Delivery::instance().after(0, [&] { frames.push_back(engine::Time::frameCount()); });
  });
  EXPECT_TRUE(frames.empty()) << "not synchronous";
  frame();
  frame();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], frames[0] + 1);
  EXPECT_EQ(depth, 1);
}

TEST_F(DeliveryTest, ResetDropsEverythingPendingAndLaterEventsStillFlow) {
  at(0.1, 1);
  at(0.2, 2);
  EXPECT_EQ(Delivery::instance().pending(), 2u);
  Delivery::instance().reset();
  EXPECT_EQ(Delivery::instance().pending(), 0u);
  runFor(0.5);
  EXPECT_TRUE(ran.empty());
  // A reset must leave the instance usable, not just empty.
  at(0, 3);
  frame();
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_EQ(ran[0].first, 3);
}

TEST_F(DeliveryTest, TheSameScheduleGivesTheSameFramesOnEveryRun) {
  auto play = [this] {
    ran.clear();
    // The delays grow with the square of i, so they are unevenly spaced. The last is due at 0.013
    // * 361 = 4.693, inside the 6 seconds run below.
    for (int i = 0; i < 20; ++i) at(0.013 * i * i, i);
    runFor(6);
    std::vector<int64_t> out;
    for (auto& [id, time] : ran) out.push_back(static_cast<int64_t>(time * 1e6));
    return out;
  };
  auto first = play();
  // The old world is destroyed before the new one is built, so the two do not exist together. The
  // recorded times are absolute, so the runs match only if the clock starts over with the new
  // world.
  world = nullptr;
  world = std::make_unique<engine::World>();
  EXPECT_EQ(play(), first);
}

TEST_F(DeliveryTest, WorkerThreadModeDeliversOnTheMainThreadThroughTheQueue) {
  Delivery::instance().setMode(DeliveryMode::WorkerThread);
  std::thread::id ranOn;
  bool done = false;
  Delivery::instance().after(0.02, [&] {
    ranOn = std::this_thread::get_id();
    done = true;
  });
  // The worker counts real time, so this waits on the steady clock and runs no frame. The
  // five-second limit keeps a lost event from hanging the test.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (engine::MainThreadQueue::instance().pending() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_FALSE(done) << "posted by the worker, run only when the main thread drains the queue";
  frame();
  EXPECT_TRUE(done);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  Delivery::instance().setMode(DeliveryMode::FrameClock);
}

TEST_F(DeliveryTest, SwitchingModeKeepsWhatIsPending) {
  // The event keeps its original due time through both switches: absent after 0.4 seconds, run by
  // 0.7.
  at(0.5, 1);
  Delivery::instance().setMode(DeliveryMode::WorkerThread);
  Delivery::instance().setMode(DeliveryMode::FrameClock);
  runFor(0.4);
  EXPECT_TRUE(ran.empty());
  runFor(0.3);
  ASSERT_EQ(ran.size(), 1u);
}

}  // namespace
