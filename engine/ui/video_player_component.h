#pragma once

#include "engine/core/component.h"
#include "engine/media/video_player.h"

namespace engine {

// A video player living on a scene object: it advances with game time every frame while
// the object is active, so a clip pauses with the time scale and follows the simulated clock.
class VideoPlayerComponent : public Component {
 public:
  VideoPlayer player;

 protected:
  void on_update() override;
};

}  // namespace engine
