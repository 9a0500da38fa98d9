#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// Work posted from other threads (SDK stand-ins, asynchronous loads) to run on the main thread
/// at the start of the next frame, in the order posted.
class MainThreadQueue {
 public:
  /// The current Runtime's queue. Worker threads keep the reference they were given on the main
  /// thread rather than asking here.
  static MainThreadQueue& instance();
  /// Thread-safe.
  void post(std::function<void()> work);
  /// Runs everything posted so far; work posted meanwhile waits for the next drain.
  void drain();
  /// Drops pending work (a new Runtime starts with an empty queue of its own).
  void clear();
  size_t pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  std::vector<std::function<void()>> running_;
};

}  // namespace engine
