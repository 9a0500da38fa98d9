#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
class MainThreadQueue;
class Runtime;
}  // namespace engine

namespace sdk {

/// How stand-in events travel to the game. Either way they run on the main thread, out of the
/// engine's main-thread queue, never inside the call that raised them.
enum class DeliveryMode {
  /// Due times are counted on the world's real-time clock and released at the start of the first
  /// frame that reaches them: identical on every run (tests, headless runs).
  FrameClock,
  /// A worker thread sleeps on the wall clock and posts each event when due, as a real network's
  /// callback thread does (windowed runs).
  WorkerThread,
};

/// The timed event queue every stand-in network raises its callbacks through.
class Delivery {
 public:
  /// The current Runtime's queue of events.
  static Delivery& instance();
  ~Delivery();
  Delivery(const Delivery&) = delete;
  Delivery& operator=(const Delivery&) = delete;

  /// Switches mode; events already pending keep their remaining delay.
  void setMode(DeliveryMode mode);
  DeliveryMode mode() const;

  /// Runs event on the main thread delaySeconds of real time from now (a negative delay counts as
  /// 0, which still waits for the next frame). FrameClock mode: call from the main thread.
  void after(double delaySeconds, std::function<void()> event);
  /// Events not yet handed to the main-thread queue.
  size_t pending() const;
  /// Real time, in seconds, that due times are counted on in the current mode.
  double now() const;
  /// Drops every pending event (a new Runtime starts with none of its own).
  void reset();

 private:
  struct Timed {
    double due;
    uint64_t sequence;
    std::function<void()> event;
  };

  friend class engine::Runtime;
  Delivery();
  void push(Timed timed);
  void ensurePump();
  void pump(uint64_t generation);
  void workerLoop();
  void stopWorker();
  double wallNow() const;
  double frameNow() const;

  engine::MainThreadQueue& queue_;  // the runtime's, also posted to from the worker thread
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Timed> heap_;
  uint64_t sequence_ = 0;
  uint64_t generation_ = 0;
  bool pumpPosted_ = false;
  DeliveryMode mode_ = DeliveryMode::FrameClock;
  std::thread worker_;
  bool stopping_ = false;
};

}  // namespace sdk
