/*
 * Turns elapsed game time into a frame index and draws a frame when that index differs from the
 * one last shown. Drawing goes through `show`, which uses a kept picture if there is one and
 * otherwise has the clip decode the frame. Kept pictures belong to one clip and one target, so
 * replacing either drops them.
 */
#include "engine/media/video_player.h"

#include <cmath>

namespace engine {

void VideoPlayer::set_clip(std::shared_ptr<VideoClip> clip) {
  stop();
  clip_ = std::move(clip);
  kept_.clear();
}

void VideoPlayer::set_target(std::shared_ptr<RenderTexture> target) {
  target_ = std::move(target);
  kept_.clear();
  // A new target starts blank; redraw what is on screen so it does not wait for the next frame.
  if (target_ && frame_ >= 0 && clip_) {
    const int index = frame_;
    // `show` sets `frame_` only on success, so a failed redraw leaves -1 and the next `advance`
    // tries again.
    frame_ = -1;
    if (show(index)) notify_frame(index);
  }
}

void VideoPlayer::play() {
  if (!clip_ || clip_->empty()) return;
  playing_ = true;
  const int index = clip_->frame_at(time_, looping_);
  if (index != frame_ && show(index)) notify_frame(index);
}

void VideoPlayer::stop() {
  playing_ = false;
  time_ = 0;
  frame_ = -1;
}

void VideoPlayer::advance(double dt) {
  if (!playing_ || !clip_ || clip_->empty() || !(dt > 0)) return;
  time_ += dt;
  bool reached_end = false;
  const double length = clip_->length();
  if (time_ >= length) {
    reached_end = true;
    if (looping_) {
      // With a length of 2.0, a time of 1.9 and a step of 0.3, 2.2 wraps to 0.2. A step that spans
      // several laps still reports one end.
      time_ = std::fmod(time_, length);
    } else {
      time_ = length;
      playing_ = false;
    }
  }
  const int index = clip_->frame_at(time_, looping_);
  const bool drawn = index != frame_ && show(index);
  // Callbacks run last and on copies: they may stop the player or replace the clip.
  if (drawn) notify_frame(index);
  if (reached_end && loop_point_) {
    auto callback = loop_point_;
    callback(*this);
  }
}

bool VideoPlayer::keeps_frames() const {
  // At 40,000 bytes a picture, 52 frames fit under the limit and 53 do not.
  return target_ && clip_ &&
         static_cast<std::size_t>(clip_->frame_count()) * target_->rgba().size() <= kMaxKeptBytes;
}

bool VideoPlayer::show(int index) {
  const bool keep = keeps_frames();
  const auto slot = static_cast<std::size_t>(index);
  if (keep && slot < kept_.size() && !kept_[slot].empty()) {
    target_->assign(kept_[slot]);
    frame_ = index;
    return true;
  }
  auto pixels = clip_->frame(index);
  if (!pixels) return false;
  frame_ = index;
  if (target_) target_->draw_scaled(pixels->data(), clip_->width(), clip_->height());
  if (keep) {
    if (kept_.size() < static_cast<std::size_t>(clip_->frame_count()))
      kept_.resize(static_cast<std::size_t>(clip_->frame_count()));
    kept_[slot] = target_->rgba();
  }
  return true;
}

void VideoPlayer::notify_frame(int index) {
  if (!frame_ready_) return;
  auto callback = frame_ready_;
  callback(*this, index);
}

}  // namespace engine
