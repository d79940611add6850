#pragma once

// The reference the frame benchmarks measure against: one fill of the whole surface and one
// copy of it, which is what any frame costs at the very least. Header-only, included by path.
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/support/bench_timing.h"
#include "engine/render/pixel_view.h"

namespace bench {

inline double fill_and_copy_ms(const engine::PixelView& v) {
  std::vector<std::uint8_t> copy(static_cast<std::size_t>(v.pitch) * v.height);
  std::uint32_t colour = 0xFF302015;
  return best_ms(7, 40, [&] {
    ++colour;  // a new colour each time, so nothing can be skipped
    for (int y = 0; y < v.height; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(v.row(y));
      std::fill(row, row + v.width, colour);
    }
    std::memcpy(copy.data(), v.data, copy.size());
  });
}

}  // namespace bench
