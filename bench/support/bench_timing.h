#pragma once

// Timing helpers shared by the benchmarks. Header-only and included by path.
#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

// The fastest of `rounds` rounds of `per_round` calls, in milliseconds per call: the least
// disturbed measurement on a shared machine.
template <class F>
double best_ms(int rounds, int per_round, F&& f) {
  double best = 1e30;
  for (int r = 0; r < rounds; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < per_round; ++i) f();
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count() / per_round);
  }
  return best;
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace bench
