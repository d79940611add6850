#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class GameTime;

// Holds routines suspended on time, frame or predicate waits and resumes them once per frame.
class RoutineScheduler {
 public:
  enum class WaitKind { GameTime, UnscaledTime, NextFrame, Predicate };
  struct Wait {
    std::weak_ptr<RoutineState> state;
    std::coroutine_handle<> handle;
    WaitKind kind;
    double until = 0;
    std::int64_t frame = 0;  // frame in which the wait began
    std::function<bool()> predicate;
  };

  void add(Wait wait) { waits_.push_back(std::move(wait)); }
  void run_pass(const GameTime& time);
  std::size_t waiting_count() const { return waits_.size(); }

 private:
  std::vector<Wait> waits_;
};

}  // namespace engine
