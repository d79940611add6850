/*
 * Advances the player by the runtime clock's delta on each update.
 */
#include "engine/ui/video_player_component.h"

#include "engine/core/runtime.h"

namespace engine {

void VideoPlayerComponent::on_update() {
  if (Runtime::exists()) player.advance(Runtime::current().time().delta());
}

}  // namespace engine
