#pragma once

#include <coroutine>
#include <functional>

#include "engine/core/routine.h"

namespace engine {

// Awaitables for routines. Time waits resume in the first frame after the one that started
// them in which the clock has moved on by at least the given seconds.
struct WaitSeconds {
  double seconds;
  bool unscaled = false;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};

// Checked now, then once per frame until it holds.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return !predicate || predicate(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};

inline WaitSeconds wait_seconds(double seconds) {
  return {seconds, false};
}
inline WaitSeconds wait_seconds_unscaled(double seconds) {
  return {seconds, true};
}
inline NextFrame next_frame() {
  return {};
}
inline WaitUntil wait_until(std::function<bool()> predicate) {
  return {std::move(predicate)};
}

}  // namespace engine
