/*
 * Publishes a load's outcome through atomics, storing done last so that a reader who sees it also
 * sees the result.
 */
#include "engine/scene/AsyncOperation.h"

namespace engine {

void AsyncOperation::State::advance(float p) {
  float now = progress.load();
  // A failed exchange reloads now, so the loop ends once p is stored or is no longer ahead.
  while (p > now && !progress.compare_exchange_weak(now, p)) {
  }
}

void AsyncOperation::State::succeed() {
  progress.store(1.0f);
  done.store(true);
}

void AsyncOperation::State::fail(SceneErrors e) {
  {
    std::lock_guard lock(mutex);
    errors = std::move(e);
  }
  failed.store(true);
  done.store(true);
}

AsyncOperation::AsyncOperation() : state_(std::make_shared<State>()) {
  state_->failed.store(true);
  state_->done.store(true);
}

SceneErrors AsyncOperation::errors() const {
  std::lock_guard lock(state_->mutex);
  return state_->errors;
}

}  // namespace engine
