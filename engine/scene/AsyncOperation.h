#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "engine/scene/SceneError.h"

namespace engine {

/// A scene load in progress. Copies share one operation. progress() rises from 0 to 1 as the
/// file is read (to 0.5), parsed (0.6) and checked (0.9) on a loading thread; it reaches exactly
/// 1, and isDone() turns true, at the end of the frame that switches to the scene. A load that
/// fails is done with failed() true and its errors, at progress short of 1.
class AsyncOperation {
 public:
  /// Shared between the loading thread (progress) and the main thread (everything else).
  struct State {
    std::atomic<float> progress{0};
    std::atomic<bool> done{false};
    std::atomic<bool> failed{false};
    mutable std::mutex mutex;
    SceneErrors errors;

    /// Raises progress to p (it never goes back).
    void advance(float p);
    void succeed();
    void fail(SceneErrors errors);
  };

  /// An operation that never started: done and failed.
  AsyncOperation();
  explicit AsyncOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}

  float progress() const { return state_->progress.load(); }
  bool isDone() const { return state_->done.load(); }
  bool failed() const { return state_->failed.load(); }
  SceneErrors errors() const;
  const std::shared_ptr<State>& state() const { return state_; }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace engine
