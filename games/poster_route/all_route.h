#pragma once

#include <vector>

#include "games/poster_route/character_route.h"

// The routes of the three characters, by character number (0 Morvain, 1 Teshko, 2 Pyrelle).
struct AllRoute {
  std::vector<CharacterRoute> characterRoutes;
};
