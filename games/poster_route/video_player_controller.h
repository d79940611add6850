#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/media/video_player.h"

namespace engine {
class Button;
class RawImage;
}  // namespace engine

// A play button and a stop button for a video player. The component also runs the player on
// game time; `screen` (when set) shows the player's target.
class VideoPlayerController : public engine::Component {
 public:
  std::shared_ptr<engine::VideoPlayer> videoPlayer;
  engine::Button* playButton = nullptr;
  engine::Button* stopButton = nullptr;
  engine::RawImage* screen = nullptr;

 protected:
  void on_wake() override;
  void on_start() override;
  void on_update() override;

 private:
  void SetVideoPlayerButtonPlayByState(bool state);
};
