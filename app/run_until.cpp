/*
 * Steps a harness frame by frame until a condition holds or a real-time limit passes.
 */
#include "app/run_until.h"

#include <chrono>

#include "engine/net/http_client.h"
#include "engine/testing/harness.h"

namespace app {

bool run_until(engine::testing::Harness& harness, const std::function<bool()>& done,
               double seconds) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(seconds));
  // The condition is tested before the deadline, so one that already holds succeeds without
  // running a frame, even with zero seconds.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    auto& http = engine::HttpClient::shared();
    if (http.pending() > 0) http.poll_wait(20);
    harness.advance_frames(1);
  }
  return true;
}

}  // namespace app
