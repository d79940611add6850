#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ease.h"
#include "engine/core/routine.h"

namespace engine {

class SceneObject;

struct TweenOptions {
  Ease ease = kDefaultEase;
  bool unscaled = false;
  // When set, the tween is killed (without completing) if this object is destroyed.
  SceneObject* link = nullptr;
  std::function<void()> on_complete;
};

// One running interpolation. `apply` receives the eased progress (0..1, beyond for back eases).
struct TweenState {
  double duration = 0;
  double elapsed = 0;
  Ease ease = kDefaultEase;
  bool unscaled = false;
  SceneObject* link = nullptr;
  std::int64_t created_frame = 0;
  bool killed = false;
  bool completed = false;
  std::function<void(float)> apply;
  std::vector<std::function<void()>> on_complete;
  std::vector<RoutineResumer> waiting;
};

// A handle to a tween; tweens run whether or not a handle is kept.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}

  bool is_active() const { return state_ && !state_->killed && !state_->completed; }
  bool is_complete() const { return state_ && state_->completed; }
  // Stops where it is; completion callbacks do not run. Awaiting routines go on.
  void kill();
  // Jumps to the end value and completes (callbacks run).
  void complete();
  void on_complete(std::function<void()> callback);
  float progress() const;

  // `co_await tween;` resumes when it completes or is killed.
  bool await_ready() const noexcept { return !is_active(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}

 private:
  std::shared_ptr<TweenState> state_;
};

}  // namespace engine
