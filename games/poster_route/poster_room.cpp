#include "games/poster_route/poster_room.h"

#include <cmath>
#include <string>
#include <vector>

std::shared_ptr<engine::VirtualRoom> MakePosterRoom() {
  // A square room 4 m across; each wall carries two posters 1 m either side of its middle.
  constexpr float kHalfRoom = 2.0f;
  constexpr float kOffset = 0.9f;
  std::vector<engine::VirtualRoom::Hanging> hangings;
  const float angle = std::atan2(kOffset, kHalfRoom) * 180.0f / 3.14159265f;
  const float distance = std::sqrt(kHalfRoom * kHalfRoom + kOffset * kOffset);
  for (int wall = 0; wall < 4; ++wall) {
    for (int side = 0; side < 2; ++side) {
      const int poster = wall * 2 + side + 1;
      const float yaw = 90.0f * static_cast<float>(wall) + (side == 0 ? -angle : angle);
      hangings.push_back({std::to_string(poster), yaw, distance, 0.1f});
    }
  }
  // Filmed upright at the phone screen's own shape, so the player sees all the tracker sees.
  return std::make_shared<engine::VirtualRoom>(std::move(hangings), 360, 640);
}
