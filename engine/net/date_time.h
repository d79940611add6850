#pragma once

#include <chrono>

namespace engine {

// A point in UTC with millisecond resolution: what the backend's ISO 8601 texts carry.
using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

}  // namespace engine
