#pragma once

#include <cstdint>

// The poster the scanning scene recognised, handed to the route scene through the data store.
struct ScanData {
  std::int32_t totemNumber = 0;
};
