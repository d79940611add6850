#pragma once

#include <chrono>
#include <functional>

namespace backend {

// The server's idea of now. Tests hand in a clock they move by hand to check expiries.
using ServerClock = std::function<std::chrono::system_clock::time_point()>;

inline ServerClock SystemClock() {
  return [] { return std::chrono::system_clock::now(); };
}

}  // namespace backend
