/*
 * Plays a looping clip into a render texture that a raw image on the same object displays. Play
 * finds the components if waking has not done so, gives a fresh target to both player and image,
 * and then starts playback. The player, the image and renderTexture_ share that target, so Release
 * clears all three when the object is destroyed.
 */
#include "rewards/gif_ui.h"

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/video_player_component.h"

void GifUI::on_wake() {
  _rawImage = object().get_component<engine::RawImage>();
  _videoPlayer = object().get_component<engine::VideoPlayerComponent>();
  if (!_rawImage || !_videoPlayer)
    engine::log::error("GifUI on '" + object().path() +
                       "' needs a raw image and a video player on its object; it shows nothing");
}

void GifUI::Play(std::shared_ptr<engine::VideoClip> clip,
                 std::shared_ptr<const engine::Texture> texture2D) {
  // Play may come before the object wakes (a copy initialised as it is built).
  if (!_rawImage) _rawImage = object().get_component<engine::RawImage>();
  if (!_videoPlayer) _videoPlayer = object().get_component<engine::VideoPlayerComponent>();
  auto target = std::make_shared<engine::RenderTexture>(kTargetSize, kTargetSize, kTargetSize);
  if (texture2D) target->draw_scaled(*texture2D);
  if (_videoPlayer) {
    _videoPlayer->player.set_clip(clip);
    _videoPlayer->player.set_target(target);
    _videoPlayer->player.set_looping(true);
  }
  // Copied, not moved, because the member assignment that follows still needs `target`.
  if (_rawImage) _rawImage->render_texture = target;
  renderTexture_ = std::move(target);
  if (_videoPlayer) _videoPlayer->player.play();
  // A null or empty clip does not end the call early: the new target is already attached when this
  // is logged.
  if (!clip || clip->empty())
    engine::log::warning("GifUI on '" + object().path() + "' was given no playable clip");
}

void GifUI::on_destroy() {
  Release();
}

void GifUI::Release() {
  if (_videoPlayer) {
    _videoPlayer->player.set_clip(nullptr);
    _videoPlayer->player.set_target(nullptr);
  }
  if (_rawImage) _rawImage->render_texture.reset();
  renderTexture_.reset();
}
