#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/media/render_texture.h"
#include "engine/media/video_clip.h"

namespace engine {

// Plays a clip into a render texture as game time passes. The owner calls `advance(dt)` once
// per frame with the game's step, so playback follows the simulated clock in tests.
class VideoPlayer {
 public:
  using FrameReady = std::function<void(VideoPlayer&, int frame)>;
  using LoopPointReached = std::function<void(VideoPlayer&)>;

  // Changing the clip stops playback and rewinds.
  void set_clip(std::shared_ptr<VideoClip> clip);
  const std::shared_ptr<VideoClip>& clip() const { return clip_; }
  void set_target(std::shared_ptr<RenderTexture> target);
  const std::shared_ptr<RenderTexture>& target() const { return target_; }
  void set_looping(bool looping) { looping_ = looping; }
  bool looping() const { return looping_; }

  // Shows the frame at the current time at once, then moves on with `advance`. Without a clip,
  // or with an empty one, nothing plays.
  void play();
  void pause() { playing_ = false; }
  // Stops and rewinds; the target keeps the last picture drawn.
  void stop();
  bool is_playing() const { return playing_; }

  void advance(double dt);

  double time() const { return time_; }
  // The frame last drawn into the target, -1 before the first one.
  int frame() const { return frame_; }

  // Called after a new frame has been drawn into the target (also when there is no target).
  void set_frame_ready(FrameReady callback) { frame_ready_ = std::move(callback); }
  // Called when playback reaches the clip's end, looping or not.
  void set_loop_point_reached(LoopPointReached callback) { loop_point_ = std::move(callback); }

 private:
  // A short clip's frames are kept as drawn into the target (a 100 x 100 sticker holds 40 KB a
  // frame), so a looping clip is decoded and scaled once, not on every lap.
  static constexpr std::size_t kMaxKeptBytes = 2 * 1024 * 1024;

  // Returns true when a frame was drawn.
  bool show(int index);
  bool keeps_frames() const;
  void notify_frame(int index);

  std::shared_ptr<VideoClip> clip_;
  std::shared_ptr<RenderTexture> target_;
  FrameReady frame_ready_;
  LoopPointReached loop_point_;
  bool looping_ = false;
  bool playing_ = false;
  double time_ = 0;
  int frame_ = -1;
  std::vector<std::vector<std::uint8_t>> kept_;  // by frame index, for the current target
};

}  // namespace engine
