/*
 * Scores one tracker against ground truth, sequence by sequence. begin_sequence must come first
 * because it sizes the per-picture state that add_frame indexes; add_frame then compares truth and
 * report for each picture, and end_sequence settles whatever is still waiting. Errors, latencies,
 * misses and times pile up across sequences, while the per-picture state starts afresh with each
 * one. Frames without any library picture go through add_negative_frame and touch none of that
 * state. The remaining methods only summarise the totals, giving 0 where nothing was gathered.
 */
#include "tracker_metrics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bench {

// Root of the mean squared corner distance: one corner off by 4 px and three exact give sqrt(16 /
// 4) = 2.
double rms_error(const std::array<engine::Vec2, 4>& a, const std::array<engine::Vec2, 4>& b) {
  double s = 0;
  for (int i = 0; i < 4; ++i) {
    const engine::Vec2 d = a[static_cast<std::size_t>(i)] - b[static_cast<std::size_t>(i)];
    s += static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y;
  }
  return std::sqrt(s / 4);
}

void TrackerMetrics::begin_sequence(SequenceKind kind, std::size_t images) {
  kind_ = kind;
  frame_ = 0;
  state_.assign(images, {});
  // Only ever grows, so the counts of earlier sequences survive a later one with fewer pictures.
  if (misses_.size() < images) misses_.resize(images);
}

// Both lists are indexed by picture, so seen and the state must be at least as long as truth. The
// waits are settled before the errors are counted, because the grace test below relies on
// awaiting_add being up to date.
void TrackerMetrics::add_frame(const std::vector<Truth>& truth,
                               const std::vector<Observation>& seen, double ms) {
  int tracked = 0;
  for (std::size_t i = 0; i < truth.size(); ++i) {
    ImageState& st = state_[i];
    const Truth& t = truth[i];
    const Observation& o = seen[i];
    tracked += o.tracking ? 1 : 0;
    const bool in_view = t.visible >= kVisible;
    if (in_view && !st.in_view) {
      st.awaiting_add = true;
      st.appeared_at = frame_;
    }
    if (!in_view && st.awaiting_add) {
      // Left view before it was found: a miss if it had been in view for long enough.
      if (frame_ - st.appeared_at > kAddGrace) add_latency_.push_back(frame_ - st.appeared_at);
      st.awaiting_add = false;
    }
    if (st.awaiting_add && o.tracking) {
      // Found in the frame it appeared gives 0; appearing at frame 10 and found at 12 gives 2.
      add_latency_.push_back(frame_ - st.appeared_at);
      st.awaiting_add = false;
    }
    // Removal is timed from the picture being wholly gone, not from falling below kVisible;
    // between the two it is neither expected nor wrong to report it.
    if (t.visible <= 0 && st.last_visible > 0) {
      st.awaiting_removal = true;
      st.gone_at = frame_;
    }
    // A picture that comes back ends the wait without recording a latency.
    if (t.visible > 0) st.awaiting_removal = false;
    if (t.visible <= 0) st.held = false;
    if (o.tracking) st.held = true;
    // A picture still listed as limited does not count as removed.
    if (st.awaiting_removal && !o.listed) {
      remove_latency_.push_back(frame_ - st.gone_at);
      st.awaiting_removal = false;
    }
    if (in_view) {
      // Frames 0, 1 and 2 after appearing are left out while the picture is unfound. Once it is
      // found the wait is already cleared, so its error counts at once.
      const bool grace = st.awaiting_add && frame_ - st.appeared_at < kAddGrace;
      if (!grace) {
        const double e =
            o.tracking ? rms_error(o.corners, t.corners) : std::numeric_limits<double>::infinity();
        // Infinity keeps a missed frame in the total while never passing a pixel limit.
        errors_.push_back(e);
        Misses& m = misses_[i];
        ++m.counted;
        if (e <= 5) {
          ++m.within;
        } else if (o.tracking) {
          ++m.off;
        } else if (o.listed) {
          ++m.limited;
        } else {
          // held tells a picture lost after being followed from one not found yet.
          ++(st.held ? m.dropped : m.never);
        }
      }
    }
    if (o.tracking && t.visible <= 0) {
      ++false_tracking_;
      if (kind_ == SequenceKind::Swap) ++swap_mixups_;
    }
    // Leaves out frames 0 to 4, so settling in does not count as jitter.
    if (kind_ == SequenceKind::Still && frame_ >= 5 && o.tracking) {
      st.still_corners.push_back(o.corners);
    }
    st.in_view = in_view;
    st.last_visible = t.visible;
  }
  if (kind_ == SequenceKind::FourImages) {
    ms_four_any_ += ms;
    ++frames_four_any_;
  }
  // Narrower than the average above: only frames where exactly four pictures are reported as
  // tracked.
  if (kind_ == SequenceKind::FourImages && tracked == 4) {
    ms_four_ += ms;
    ++frames_four_;
  }
  ms_all_ += ms;
  ++frames_all_;
  ++frame_;
}

void TrackerMetrics::end_sequence() {
  for (ImageState& st : state_) {
    // frame_ now equals the number of frames played. In a sequence of 30, a picture unfound since
    // frame 20 is recorded as 10, while one that appeared at 27 has waited only 3 and is left out.
    if (st.awaiting_add && frame_ - st.appeared_at > kAddGrace) {
      add_latency_.push_back(frame_ - st.appeared_at);
    }
    // A sequence ending soon after a disappearance proves nothing either way.
    if (st.awaiting_removal && frame_ - st.gone_at > 5)
      remove_latency_.push_back(frame_ - st.gone_at);
    // Jitter is the spread around the picture's own mean corners, so a steady but misplaced pose
    // scores 0 here and shows up in errors_ instead. Fewer than five samples give no figure.
    if (st.still_corners.size() >= 5) {
      std::array<engine::Vec2, 4> mean{};
      for (const auto& c : st.still_corners) {
        for (int k = 0; k < 4; ++k) mean[k] = mean[k] + c[k] * (1.0f / st.still_corners.size());
      }
      double s = 0;
      for (const auto& c : st.still_corners) s += std::pow(rms_error(c, mean), 2);
      jitters_.push_back(std::sqrt(s / st.still_corners.size()));
    }
  }
}

void TrackerMetrics::add_negative_frame(bool any_listed, double ms) {
  ++negative_frames_;
  negative_false_ += any_listed ? 1 : 0;
  ms_negative_ += ms;
}

double TrackerMetrics::share_within(double pixels) const {
  if (errors_.empty()) return 0;
  const auto n =
      std::count_if(errors_.begin(), errors_.end(), [&](double e) { return e <= pixels; });
  return static_cast<double>(n) / errors_.size();
}

double TrackerMetrics::median_error() const {
  if (errors_.empty()) return 0;
  std::vector<double> e = errors_;
  // Works on a copy, since nth_element reorders. An even count takes the upper middle value, the
  // third smallest of four, and the result is infinity when more than half of the frames were
  // missed.
  std::nth_element(e.begin(), e.begin() + e.size() / 2, e.end());
  return e[e.size() / 2];
}

double TrackerMetrics::jitter() const {
  if (jitters_.empty()) return 0;
  double s = 0;
  for (double j : jitters_) s += j;
  return s / jitters_.size();
}

int TrackerMetrics::worst_add_latency() const {
  // Pictures that were never found take part too, with the frames they waited.
  return add_latency_.empty() ? 0 : *std::max_element(add_latency_.begin(), add_latency_.end());
}

double TrackerMetrics::share_added_within(int frames) const {
  if (add_latency_.empty()) return 0;
  const auto n =
      std::count_if(add_latency_.begin(), add_latency_.end(), [&](int l) { return l <= frames; });
  return static_cast<double>(n) / add_latency_.size();
}

int TrackerMetrics::worst_remove_latency() const {
  return remove_latency_.empty()
             ? 0
             : *std::max_element(remove_latency_.begin(), remove_latency_.end());
}

double TrackerMetrics::share_removed_within(int frames) const {
  if (remove_latency_.empty()) return 0;
  const auto n = std::count_if(remove_latency_.begin(), remove_latency_.end(),
                               [&](int l) { return l <= frames; });
  return static_cast<double>(n) / remove_latency_.size();
}

double TrackerMetrics::mean_ms_four_tracked() const {
  return frames_four_ ? ms_four_ / frames_four_ : 0;
}
double TrackerMetrics::mean_ms_all() const {
  return frames_all_ ? ms_all_ / frames_all_ : 0;
}
double TrackerMetrics::mean_ms_negative() const {
  return negative_frames_ ? ms_negative_ / negative_frames_ : 0;
}

}  // namespace bench
