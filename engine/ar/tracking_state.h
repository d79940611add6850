#pragma once

#include <string_view>

namespace engine {

// Limited: seen recently, but not confidently in the latest frame (its pose is the last good
// one). Tracking: found in the latest frame.
enum class TrackingState { None, Limited, Tracking };

inline std::string_view to_string(TrackingState state) {
  switch (state) {
    case TrackingState::Limited:
      return "limited";
    case TrackingState::Tracking:
      return "tracking";
    case TrackingState::None:
      break;
  }
  return "none";
}

}  // namespace engine
