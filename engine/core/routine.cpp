/*
 * Runs coroutines as routines that suspend on waits and are resumed by the scheduler. Starting one
 * moves its frame into a RoutineState held by the owner's list and runs it to its first wait; each
 * wait queues a weak reference to that state with the handle to resume. run_pass later resumes the
 * waits that are due through resume_routine, which also frees the routine once it has finished or
 * been stopped. Frames are destroyed only while the routine is not running.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/game_time.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/routine_waits.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"

namespace engine {

namespace {
// Retires a routine: frees its coroutine frames and drops it from its owner.
void retire(RoutineState& s) {
  s.alive = false;
  if (s.root) {
    // The root is cleared before it is destroyed, so neither a nested call nor the destructor can
    // destroy the frame twice. Nested routines go with it, as their Routine objects live in the
    // awaiting frames.
    auto root = std::exchange(s.root, {});
    root.destroy();
  }
}
}  // namespace

RoutineState::~RoutineState() {
  if (root) root.destroy();
}

void RoutineState::stop() {
  if (!alive) return;
  alive = false;
  // A running coroutine's frame must not be destroyed, so a stop from inside only marks the state;
  // resume_routine retires it once control returns.
  if (!running) retire(*this);
}

bool RoutineHandle::is_running() const {
  auto s = state_.lock();
  return s && s->alive;
}

void RoutineHandle::stop() {
  if (auto s = state_.lock()) s->stop();
}

void resume_routine(const std::weak_ptr<RoutineState>& weak, std::coroutine_handle<> handle) {
  // The locked pointer keeps the state alive during the resume, even if the owner drops its own
  // reference meanwhile.
  auto s = weak.lock();
  if (!s || !s->alive || !handle) return;
  s->running = true;
  handle.resume();
  s->running = false;
  // The handle may be a nested coroutine, so completion is judged by the root.
  if (!s->alive || (s->root && s->root.done())) retire(*s);
}

void RoutineResumer::operator()() {
  // Emptied before resuming, so a repeated or re-entrant call finds nothing to do.
  auto h = std::exchange(handle, {});
  if (h) resume_routine(state, h);
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    log::error(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    log::error("routine stopped by an unknown exception");
  }
  // The whole routine stops here, the routines awaiting this one included; it is retired once
  // control is back in the scheduler.
  if (state) state->alive = false;
}

RoutineHandle start_routine_on(SceneObject& owner, Routine routine,
                               std::vector<std::shared_ptr<RoutineState>>& owned) {
  // From here the state, not the Routine object, owns the frame.
  Routine::Handle h = routine.release();
  if (!h) return {};
  auto state = std::make_shared<RoutineState>();
  state->root = h;
  state->owner = &owner;
  h.promise().state = state.get();
  owned.push_back(state);
  // Prune finished routines so a long-lived owner does not accumulate them.
  owned.erase(std::remove_if(owned.begin(), owned.end(),
                             [](const std::shared_ptr<RoutineState>& r) { return !r->alive; }),
              owned.end());
  std::weak_ptr<RoutineState> weak = state;
  resume_routine(weak, h);
  return RoutineHandle(weak);
}

void RoutineScheduler::run_pass(const GameTime& time) {
  // Absorbs rounding in summed deltas, so a wait is not held a frame longer because the clock
  // landed a hair short.
  constexpr double kEpsilon = 1e-9;
  std::vector<Wait> ready;
  std::vector<Wait> still;
  still.reserve(waits_.size());
  for (auto& w : waits_) {
    auto s = w.state.lock();
    // Waits of routines that ended or were stopped are dropped here, without being resumed.
    if (!s || !s->alive) continue;
    bool go = false;
    switch (w.kind) {
      case WaitKind::GameTime:
        // The frame check makes even a wait of zero seconds last until a later frame.
        go = time.frame_count() > w.frame && time.time() + kEpsilon >= w.until;
        break;
      case WaitKind::UnscaledTime:
        go = time.frame_count() > w.frame && time.unscaled_time() + kEpsilon >= w.until;
        break;
      case WaitKind::NextFrame:
        go = time.frame_count() > w.frame;
        break;
      case WaitKind::Predicate:
        go = time.frame_count() > w.frame && (!w.predicate || w.predicate());
        break;
    }
    (go ? ready : still).push_back(std::move(w));
  }
  // The queue is replaced before anything resumes, because resumed routines add to it. One stopped
  // by an earlier routine in the ready list is skipped by the check in resume_routine.
  waits_ = std::move(still);
  // Routines resumed here may add new waits; those wait for a later frame.
  for (auto& w : ready) resume_routine(w.state, w.handle);
}

namespace {
void add_wait(std::coroutine_handle<Routine::promise_type> h, RoutineScheduler::WaitKind kind,
              double seconds, std::function<bool()> predicate) {
  Runtime& rt = Runtime::current();
  const GameTime& t = rt.time();
  RoutineScheduler::Wait w;
  w.state = routine_state_of(h);
  w.handle = h;
  w.kind = kind;
  w.frame = t.frame_count();
  // The deadline is absolute: 1.5 seconds requested at time 10 is due at 11.5.
  if (kind == RoutineScheduler::WaitKind::GameTime) w.until = t.time() + seconds;
  if (kind == RoutineScheduler::WaitKind::UnscaledTime) w.until = t.unscaled_time() + seconds;
  w.predicate = std::move(predicate);
  rt.routines().add(std::move(w));
}
}  // namespace

// A scaled wait stands still while the time scale is 0; an unscaled one keeps counting.
void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  add_wait(
      h, unscaled ? RoutineScheduler::WaitKind::UnscaledTime : RoutineScheduler::WaitKind::GameTime,
      seconds, {});
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  add_wait(h, RoutineScheduler::WaitKind::NextFrame, 0, {});
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  add_wait(h, RoutineScheduler::WaitKind::Predicate, 0, predicate);
}

}  // namespace engine
