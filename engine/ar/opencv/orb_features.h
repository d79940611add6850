#pragma once

// Back-end header of engine_ar (OpenCV types); never included above the engine.

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

namespace engine::cvx {

// Oriented FAST corners ranked by Harris response, and their rotated binary descriptors, over
// one image pyramid per image: the features OpenCV's ORB gives with the same settings (Harris
// score, first level 0, two-point tests), bit for bit, so they match descriptors that ORB
// learnt. The library builds its pyramid once to find corners and again to describe them, and
// orients every corner it finds; here the pyramid is kept between the two steps and only the
// corners kept for description are oriented, which is most of the cost when a caller picks a
// few hundred of many thousand candidates.
class OrbFeatures {
 public:
  OrbFeatures(int levels, float scale_factor, int edge_threshold, int patch_size,
              int fast_threshold);

  // Builds the pyramid of `image` (8-bit, one channel) and returns its strongest corners
  // (at most about `max_corners`, shared over the levels as ORB shares them) where `mask`
  // (empty for everywhere) is set, in level-0 coordinates, not yet oriented.
  std::vector<cv::KeyPoint> find(const cv::Mat& image, const cv::Mat& mask, int max_corners);
  // Orients and describes corners from the last find(); they come back ordered by pyramid
  // level (keeping their order within a level), one descriptor row each.
  void describe(std::vector<cv::KeyPoint>& corners, cv::Mat& descriptors);

 private:
  float angle_at(const cv::KeyPoint& k) const;
  void describe_one(const cv::KeyPoint& k, const cv::Mat& level, std::uint8_t* out) const;

  int levels_;
  double scale_factor_;
  int edge_threshold_;
  int patch_size_;
  int fast_threshold_;
  std::vector<int> row_reach_;      // per row of the circular patch, its half width
  std::vector<cv::Point> pattern_;  // pairs of sample points of the binary tests
  std::vector<float> level_scale_;  // level -> level-0 pixels per level pixel
  std::vector<cv::Mat> pyramid_;    // of the last find()
  std::vector<cv::Mat> smoothed_;   // pyramid levels blurred for description, made on demand
};

}  // namespace engine::cvx
