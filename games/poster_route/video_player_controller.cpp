/*
 * Plays and stops a video through two buttons, one visible at a time, and advances the player each
 * update by the game's time step. The player must be assigned before on_wake, which turns looping
 * off and gives its target to the screen.
 */
#include "games/poster_route/video_player_controller.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"

void VideoPlayerController::on_wake() {
  if (!videoPlayer) return;
  videoPlayer->set_looping(false);
  if (screen) screen->render_texture = videoPlayer->target();
}

void VideoPlayerController::on_start() {
  if (playButton)
    playButton->add_listener([this] {
      SetVideoPlayerButtonPlayByState(false);
      if (videoPlayer) videoPlayer->play();
    });
  if (stopButton)
    stopButton->add_listener([this] {
      SetVideoPlayerButtonPlayByState(true);
      if (videoPlayer) videoPlayer->stop();
    });
  // Starts with the play button showing; playback waits for a press.
  SetVideoPlayerButtonPlayByState(true);
}

void VideoPlayerController::SetVideoPlayerButtonPlayByState(bool state) {
  if (playButton) playButton->object().set_active(state);
  if (stopButton) stopButton->object().set_active(!state);
}

void VideoPlayerController::on_update() {
  // Called whether or not the video is playing; the player keeps track of that itself.
  if (videoPlayer) videoPlayer->advance(engine::Runtime::current().time().delta());
}
