#pragma once

#include <cstdint>

// The link state of one cup holder.
struct ConnectedPoint {
  bool isConnected = false;
  bool wrongConnection = false;
  std::int32_t brother = -1;
};
