#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

/// What a suspended routine waits for.
enum class WaitKind { NextFrame, ScaledSeconds, RealSeconds, Routine };

struct WaitForNextFrame {};
/// Waits seconds of game time (stands still at time scale 0).
struct WaitForSeconds {
  float seconds;
};
/// Waits seconds of real time (goes on while the game is paused).
struct WaitForSecondsRealtime {
  float seconds;
};

/// Names one started routine; empty when the start was refused. Stale once the routine ends.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

/// Waits until another started routine has finished (or was stopped).
struct WaitForRoutine {
  RoutineHandle routine;
};

/// A resumable routine: a coroutine that yields one wait at a time. Write it as a member
/// function returning Routine and `co_await WaitForSeconds{2}` inside; start it with
/// Behaviour::StartCoroutine, which owns it from then on.
class Routine {
 public:
  struct promise_type {
    WaitKind kind = WaitKind::NextFrame;
    double amount = 0;
    uint64_t awaited = 0;
    bool waiting = false;

    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    auto await_transform(WaitForNextFrame) { return set(WaitKind::NextFrame, 0); }
    auto await_transform(WaitForSeconds w) { return set(WaitKind::ScaledSeconds, w.seconds); }
    auto await_transform(WaitForSecondsRealtime w) { return set(WaitKind::RealSeconds, w.seconds); }
    auto await_transform(WaitForRoutine w) {
      awaited = w.routine.id;
      return set(WaitKind::Routine, 0);
    }
    auto await_transform(RoutineHandle h) { return await_transform(WaitForRoutine{h}); }

   private:
    coro::suspend_always set(WaitKind k, double a) {
      kind = k;
      amount = a;
      waiting = true;
      return {};
    }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  /// Hands the coroutine over to the scheduler.
  coro::coroutine_handle<promise_type> release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(coro::coroutine_handle<promise_type> h) : handle_(h) {}
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  coro::coroutine_handle<promise_type> handle_;
};

}  // namespace engine
