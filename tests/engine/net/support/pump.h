#pragma once

#include <chrono>
#include <functional>

#include "engine/net/http_client.h"

namespace net_test {

// Polls `client` until `done` holds or nothing is pending, waiting on its sockets; the bound
// only keeps a broken test from hanging. True when `done` holds.
inline bool PumpUntil(engine::HttpClient& client, const std::function<bool()>& done,
                      std::chrono::milliseconds bound = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (client.pending() == 0 || std::chrono::steady_clock::now() > deadline) return done();
    client.poll_wait(50);
  }
  return true;
}

// Polls until nothing is pending.
inline bool PumpAll(engine::HttpClient& client,
                    std::chrono::milliseconds bound = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (client.pending() > 0) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    client.poll_wait(50);
  }
  return true;
}

}  // namespace net_test
