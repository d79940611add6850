#pragma once

#include <cstdint>

namespace backend {

// How many attempts of one kind a key (an account and an address, an address, every client)
// may make. The state lives in the database, so every instance of the server counts alike; this
// is only the rule, shared by the storage back ends. Times are milliseconds since the epoch.
struct AttemptPolicy {
  struct State {
    std::int64_t count = 0;
    std::int64_t window_start = 0;
    std::int64_t last = 0;
    std::int64_t blocked_until = 0;
  };
  struct Outcome {
    bool allowed = true;
    std::int64_t retry_after_ms = 0;
  };

  int free = 5;                      // attempts before any wait
  std::int64_t window_ms = 900'000;  // fixed window; with a delay, quiet time that forgets
  // 0: once `free` attempts are used, the rest of the window is closed. Otherwise each attempt
  // past `free` waits twice as long as the one before, from this delay up to `max_delay_ms`.
  std::int64_t first_delay_ms = 0;
  std::int64_t max_delay_ms = 0;

  // Counts one attempt at `now` into `state` when it may go ahead; a refused attempt leaves
  // the state as it was and says how long to wait.
  Outcome Take(State& state, std::int64_t now) const {
    const bool forgotten =
        first_delay_ms > 0 ? now - state.last >= window_ms : now - state.window_start >= window_ms;
    if (state.count == 0 || forgotten) state = State{0, now, now, 0};
    if (state.blocked_until > now) return {false, state.blocked_until - now};
    ++state.count;
    state.last = now;
    if (state.count >= free) {
      if (first_delay_ms > 0) {
        const std::int64_t doublings = state.count - free;
        std::int64_t delay = first_delay_ms;
        for (std::int64_t i = 0; i < doublings && delay < max_delay_ms; ++i) delay *= 2;
        state.blocked_until = now + (delay < max_delay_ms ? delay : max_delay_ms);
      } else {
        state.blocked_until = state.window_start + window_ms;
      }
    }
    return {};
  }
};

}  // namespace backend
