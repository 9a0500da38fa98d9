#include "sdk/ads/Delivery.h"

#include <algorithm>
#include <chrono>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"

namespace sdk {

namespace {
// The same tolerance the world uses for its own waits, so an event and a routine that are due at
// the same moment are released in the same frame.
constexpr double kTimeEpsilon = 1e-9;

bool later(const auto& a, const auto& b) { return a.due != b.due ? a.due > b.due : a.sequence > b.sequence; }
}  // namespace

Delivery& Delivery::instance() { return engine::Runtime::current().service<Delivery>(); }

// The runtime built its queue first, so the queue outlives this object and its worker.
Delivery::Delivery() : queue_(engine::MainThreadQueue::instance()) {}

Delivery::~Delivery() { stopWorker(); }

double Delivery::wallNow() const {
  using namespace std::chrono;
  static const auto start = steady_clock::now();
  return duration<double>(steady_clock::now() - start).count();
}

double Delivery::frameNow() const {
  engine::World* w = engine::World::current();
  return w ? w->clock().realtimeSinceStartup : 0.0;
}

double Delivery::now() const {
  std::lock_guard lock(mutex_);
  return mode_ == DeliveryMode::FrameClock ? frameNow() : wallNow();
}

DeliveryMode Delivery::mode() const {
  std::lock_guard lock(mutex_);
  return mode_;
}

void Delivery::setMode(DeliveryMode mode) {
  {
    std::lock_guard lock(mutex_);
    if (mode == mode_) return;
    double shift = (mode == DeliveryMode::FrameClock ? frameNow() : wallNow()) -
                   (mode_ == DeliveryMode::FrameClock ? frameNow() : wallNow());
    for (auto& t : heap_) t.due += shift;
    mode_ = mode;
    // A pump still sitting in the queue sees the new mode and stands down; FrameClock posts anew.
    pumpPosted_ = false;
  }
  if (mode == DeliveryMode::WorkerThread) {
    std::lock_guard lock(mutex_);
    stopping_ = false;
    if (!worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
    wake_.notify_all();
  } else {
    stopWorker();
    std::lock_guard lock(mutex_);
    if (!heap_.empty()) ensurePump();
  }
}

void Delivery::after(double delaySeconds, std::function<void()> event) {
  std::lock_guard lock(mutex_);
  double base = mode_ == DeliveryMode::FrameClock ? frameNow() : wallNow();
  push({base + std::max(0.0, delaySeconds), ++sequence_, std::move(event)});
}

void Delivery::push(Timed timed) {
  heap_.push_back(std::move(timed));
  std::push_heap(heap_.begin(), heap_.end(), [](auto& a, auto& b) { return later(a, b); });
  if (mode_ == DeliveryMode::FrameClock) ensurePump();
  else wake_.notify_all();
}

void Delivery::ensurePump() {
  if (pumpPosted_) return;
  pumpPosted_ = true;
  uint64_t generation = generation_;
  queue_.post([this, generation] { pump(generation); });
}

void Delivery::pump(uint64_t generation) {
  std::vector<Timed> due;
  {
    std::lock_guard lock(mutex_);
    if (generation != generation_ || mode_ != DeliveryMode::FrameClock) return;
    pumpPosted_ = false;
    double now = frameNow();
    while (!heap_.empty() && heap_.front().due <= now + kTimeEpsilon) {
      std::pop_heap(heap_.begin(), heap_.end(), [](auto& a, auto& b) { return later(a, b); });
      due.push_back(std::move(heap_.back()));
      heap_.pop_back();
    }
    // Posted now, the next pump runs at the next drain: what these events schedule waits a frame.
    if (!heap_.empty()) ensurePump();
  }
  for (auto& t : due) {
    {
      std::lock_guard lock(mutex_);
      if (generation != generation_) return;  // an event reset the stand-ins
    }
    t.event();
  }
}

void Delivery::workerLoop() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (heap_.empty()) {
      wake_.wait(lock);
      continue;
    }
    double wait = heap_.front().due - wallNow();
    if (wait > 0) {
      wake_.wait_for(lock, std::chrono::duration<double>(wait));
      continue;
    }
    std::pop_heap(heap_.begin(), heap_.end(), [](auto& a, auto& b) { return later(a, b); });
    Timed t = std::move(heap_.back());
    heap_.pop_back();
    uint64_t generation = generation_;
    queue_.post([this, generation, event = std::move(t.event)] {
      {
        std::lock_guard inner(mutex_);
        if (generation != generation_) return;
      }
      event();
    });
  }
}

void Delivery::stopWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    wake_.notify_all();
  }
  if (worker_.joinable()) worker_.join();
}

size_t Delivery::pending() const {
  std::lock_guard lock(mutex_);
  return heap_.size();
}

void Delivery::reset() {
  std::lock_guard lock(mutex_);
  heap_.clear();
  ++generation_;
  pumpPosted_ = false;
}

}  // namespace sdk
