#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/load_mode.h"
#include "engine/core/routine.h"

namespace engine {

// An asynchronous scene load. Progress climbs to 0.9 while loading; activation (building the
// scene and replacing the others in single mode) waits until it is allowed, then the load is
// done (progress 1) and the completion callbacks run.
class SceneLoadOperation {
 public:
  SceneLoadOperation(std::string scene_name, LoadMode mode)
      : scene_name_(std::move(scene_name)), mode_(mode) {}
  SceneLoadOperation(const SceneLoadOperation&) = delete;
  SceneLoadOperation& operator=(const SceneLoadOperation&) = delete;

  const std::string& scene_name() const { return scene_name_; }
  LoadMode mode() const { return mode_; }
  float progress() const { return progress_; }
  bool is_done() const { return done_; }
  bool allow_activation() const { return allow_activation_; }
  void set_allow_activation(bool allow) { allow_activation_ = allow; }
  // Runs at once when the load is already done.
  void on_completed(std::function<void()> callback);
  // Id of the scene this load made, once done (0 before).
  std::int64_t scene_id() const { return scene_id_; }

  // `co_await *operation;` resumes when the load is done. The awaiter refers to the operation
  // rather than copying it, so the wait is registered on the live one.
  struct Awaiter {
    SceneLoadOperation* op;
    bool await_ready() const noexcept { return op->done_; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() { return Awaiter{this}; }

  // Scene manager internals.
  void set_progress(float p) { progress_ = p; }
  void finish(std::int64_t scene_id);

 private:
  std::string scene_name_;
  LoadMode mode_;
  float progress_ = 0;
  bool allow_activation_ = true;
  bool done_ = false;
  std::int64_t scene_id_ = 0;
  std::vector<std::function<void()>> callbacks_;
  std::vector<RoutineResumer> waiting_;
};

}  // namespace engine
