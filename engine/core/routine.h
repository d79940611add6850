#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class SceneObject;

// Book-keeping of one running routine (the root coroutine and the routines it awaits).
// Owned by the scene object that started it; waits refer to it weakly.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
  std::coroutine_handle<> root;
  SceneObject* owner = nullptr;
  bool alive = true;
  bool running = false;

  // Ends the routine without resuming it again; safe to call from inside the routine.
  void stop();
  ~RoutineState();
};

// A stoppable reference to a running routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
  bool is_running() const;
  void stop();

 private:
  std::weak_ptr<RoutineState> state_;
};

// Resumes `handle` (the innermost coroutine of a routine) once, then retires the routine if
// it finished or was stopped meanwhile.
void resume_routine(const std::weak_ptr<RoutineState>& state, std::coroutine_handle<> handle);

// Something that resumes a suspended routine when an event happens (a tween ends, a load
// finishes). Calling it more than once resumes only the first time.
struct RoutineResumer {
  std::weak_ptr<RoutineState> state;
  std::coroutine_handle<> handle;
  void operator()();
};

// The return type of a stepped routine: `Routine Fade() { co_await wait_seconds(1); }`.
// A routine may await another routine; both belong to the same owner.
class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        // A nested routine that failed or was stopped ends its parents too, instead of
        // handing back to them as if it had finished.
        RoutineState* s = h.promise().state;
        auto next = h.promise().continuation;
        return next && (!s || s->alive) ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a nested routine runs it inside the caller's routine.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    handle_.promise().continuation = parent;
    handle_.promise().state = parent.promise().state;
    return handle_;
  }
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// Starts a routine owned by `owner`: it runs at once up to its first wait.
RoutineHandle start_routine_on(SceneObject& owner, Routine routine,
                               std::vector<std::shared_ptr<RoutineState>>& owned);

// The routine currently suspended at an awaiter, from its promise.
inline std::weak_ptr<RoutineState> routine_state_of(
    std::coroutine_handle<Routine::promise_type> h) {
  RoutineState* s = h.promise().state;
  return s ? s->weak_from_this() : std::weak_ptr<RoutineState>{};
}

}  // namespace engine
