#pragma once

#include <cstdint>

// The part of the reward catalogue an operation works on; any other value means the whole
// catalogue.
enum class Game : std::int32_t { Totem = 0, Cafe = 1, All = 2 };
