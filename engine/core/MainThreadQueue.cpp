/*
 * Hands closures from other threads to the draining thread through two vectors, taking the lock
 * only to touch queue_, so running work can itself post without deadlock.
 */
#include "engine/core/MainThreadQueue.h"

#include "engine/core/Runtime.h"

namespace engine {

MainThreadQueue& MainThreadQueue::instance() { return Runtime::current().service<MainThreadQueue>(); }

void MainThreadQueue::post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(work));
}

void MainThreadQueue::drain() {
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return;
    running_.swap(queue_);
  }
  for (auto& work : running_) work();
  // Clearing keeps the vector's capacity, which the next swap hands to queue_.
  running_.clear();
}

void MainThreadQueue::clear() {
  std::lock_guard lock(mutex_);
  queue_.clear();
}

size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace engine
