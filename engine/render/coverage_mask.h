#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// 8-bit coverage (a rendered line of text), rows from the top.
struct CoverageMask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;
};

}  // namespace engine
