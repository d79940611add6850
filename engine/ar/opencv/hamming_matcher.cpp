#include "engine/ar/opencv/hamming_matcher.h"

#include <algorithm>

namespace engine::cvx {
namespace {

// Inlined into both entry points below, so the one built for the population-count instruction
// really uses it.
inline __attribute__((always_inline)) void search_body(const cv::Mat& queries, const cv::Mat& train,
                                                       int k, std::vector<Neighbours>& out) {
  for (int q = 0; q < queries.rows; ++q) {
    const auto* a = reinterpret_cast<const std::uint64_t*>(queries.ptr(q));
    Neighbours best;
    int worst = best[static_cast<std::size_t>(k - 1)].distance;
    for (int t = 0; t < train.rows; ++t) {
      const auto* b = reinterpret_cast<const std::uint64_t*>(train.ptr(t));
      const int d = __builtin_popcountll(a[0] ^ b[0]) + __builtin_popcountll(a[1] ^ b[1]) +
                    __builtin_popcountll(a[2] ^ b[2]) + __builtin_popcountll(a[3] ^ b[3]);
      if (d >= worst) continue;
      int slot = k - 1;
      while (slot > 0 && best[static_cast<std::size_t>(slot - 1)].distance > d) {
        best[static_cast<std::size_t>(slot)] = best[static_cast<std::size_t>(slot - 1)];
        --slot;
      }
      best[static_cast<std::size_t>(slot)] = {t, d};
      worst = best[static_cast<std::size_t>(k - 1)].distance;
    }
    out[static_cast<std::size_t>(q)] = best;
  }
}

#if defined(__x86_64__)
__attribute__((target("popcnt"))) void search_popcnt(const cv::Mat& queries, const cv::Mat& train,
                                                     int k, std::vector<Neighbours>& out) {
  search_body(queries, train, k, out);
}
#endif

void search_plain(const cv::Mat& queries, const cv::Mat& train, int k,
                  std::vector<Neighbours>& out) {
  search_body(queries, train, k, out);
}

}  // namespace

std::vector<Neighbours> nearest_neighbours(const cv::Mat& queries, const cv::Mat& train, int k) {
  std::vector<Neighbours> out(static_cast<std::size_t>(queries.rows));
  k = std::clamp(k, 1, 4);
  if (queries.empty() || train.empty() || queries.cols != 32 || train.cols != 32 ||
      queries.type() != CV_8U || train.type() != CV_8U) {
    return out;
  }
  // Rows must be 8-byte aligned for the 64-bit loads; continuous OpenCV matrices of 32-byte
  // rows are, but a view into a wider matrix might not be.
  const cv::Mat q = queries.isContinuous() ? queries : queries.clone();
  const cv::Mat t = train.isContinuous() ? train : train.clone();
#if defined(__x86_64__)
  if (__builtin_cpu_supports("popcnt")) {
    search_popcnt(q, t, k, out);
    return out;
  }
#endif
  search_plain(q, t, k, out);
  return out;
}

}  // namespace engine::cvx
