#pragma once

#include <array>
#include <vector>

#include "engine/core/vec2.h"
#include "sequence.h"

namespace bench {

// Ground truth for one library picture in one frame.
struct Truth {
  float visible = 0;  // share of the picture in view and unhidden
  std::array<engine::Vec2, 4> corners{};
};

// What a tracker said about one library picture in one frame.
struct Observation {
  bool listed = false;    // reported at all (tracking or limited)
  bool tracking = false;  // reported as found in this frame
  std::array<engine::Vec2, 4> corners{};
};

// Why the frames of one picture in view were or were not within 5 px: a pose off by more, a
// picture held as limited, one dropped after it had been followed, or one not found yet.
struct Misses {
  int counted = 0, within = 0, off = 0, limited = 0, dropped = 0, never = 0;
};

// Accumulates the figures of one tracker over the whole suite.
class TrackerMetrics {
 public:
  static constexpr float kVisible = 0.5f;  // counted as in view from this share on
  static constexpr int kAddGrace = 3;      // frames allowed to find a picture that came into view

  void begin_sequence(SequenceKind kind, std::size_t images);
  void add_frame(const std::vector<Truth>& truth, const std::vector<Observation>& seen, double ms);
  void end_sequence();
  void add_negative_frame(bool any_listed, double ms);

  double share_within(double pixels) const;
  double median_error() const;
  double jitter() const;
  int worst_add_latency() const;
  double share_added_within(int frames) const;
  int worst_remove_latency() const;
  double share_removed_within(int frames) const;
  int false_frames_in_view_sequences() const { return false_tracking_; }
  int swap_mixups() const { return swap_mixups_; }
  int negative_false_frames() const { return negative_false_; }
  int negative_frames() const { return negative_frames_; }
  double mean_ms_four_tracked() const;
  double mean_ms_four_sequences() const {
    return frames_four_any_ ? ms_four_any_ / frames_four_any_ : 0;
  }
  double mean_ms_all() const;
  double mean_ms_negative() const;
  // Indexed by the picture's place in its library.
  const std::vector<Misses>& misses() const { return misses_; }

 private:
  struct ImageState {
    bool in_view = false;
    bool awaiting_add = false;
    int appeared_at = 0;
    bool awaiting_removal = false;
    int gone_at = 0;
    float last_visible = 0;
    bool held = false;  // reported as found since it last came into sight
    std::vector<std::array<engine::Vec2, 4>> still_corners;
  };
  SequenceKind kind_ = SequenceKind::Approach;
  int frame_ = 0;
  std::vector<ImageState> state_;
  std::vector<double> errors_;  // infinity for a picture in view but not reported
  std::vector<double> jitters_;
  std::vector<Misses> misses_;
  std::vector<int> add_latency_;
  std::vector<int> remove_latency_;
  int false_tracking_ = 0;
  int swap_mixups_ = 0;
  int negative_false_ = 0;
  int negative_frames_ = 0;
  double ms_four_ = 0;
  int frames_four_ = 0;
  double ms_four_any_ = 0;
  int frames_four_any_ = 0;
  double ms_all_ = 0;
  int frames_all_ = 0;
  double ms_negative_ = 0;
};

double rms_error(const std::array<engine::Vec2, 4>& a, const std::array<engine::Vec2, 4>& b);

}  // namespace bench
