/*
 * Tells callbacks and awaiting routines, once each, that a scene load is done.
 */
#include "engine/core/scene_load_operation.h"

namespace engine {

void SceneLoadOperation::on_completed(std::function<void()> callback) {
  if (!callback) return;
  if (done_) {
    callback();
  } else {
    callbacks_.push_back(std::move(callback));
  }
}

void SceneLoadOperation::Awaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  op->waiting_.push_back(RoutineResumer{routine_state_of(h), h});
}

void SceneLoadOperation::finish(std::int64_t scene_id) {
  // Set first, so a callback that calls on_completed() again has its new callback run at once
  // instead of stored in a list already emptied.
  done_ = true;
  progress_ = 1.0f;
  scene_id_ = scene_id;
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& cb : callbacks) cb();
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& r : waiting) r();
}

}  // namespace engine
