#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// One character's route: the poster numbers in visiting order, starting at poster 1.
struct CharacterRoute {
  std::vector<std::int32_t> route;

  CharacterRoute() { route.reserve(4); }
  explicit CharacterRoute(std::vector<std::int32_t> posters) : route(std::move(posters)) {}
};
