#pragma once

#include <memory>

#include "engine/ar/virtual_room.h"

// The virtual camera's scene for the poster route: a café room with the eight posters hung
// two to a wall, so a player without printed posters walks the route by looking around.
std::shared_ptr<engine::VirtualRoom> MakePosterRoom();
