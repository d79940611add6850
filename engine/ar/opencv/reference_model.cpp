#include "engine/ar/opencv/reference_model.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "engine/ar/opencv/cv_convert.h"
#include "engine/ar/opencv/keypoint_grid.h"
#include "engine/ar/opencv/plane_geometry.h"
#include "engine/log/log.h"

namespace engine::cvx {
namespace {

constexpr int kMaxReferenceSide = 1024;
constexpr int kMinPyramidSide = 40;
constexpr int kRefinePointsPerLevel = 160;
// A calm cell of this grid with fewer refine points than kCalmPerCell gets some of its own,
// unless even its best corner is below kCalmFloor of the picture's best.
constexpr int kCalmCells = 4;
constexpr int kCalmPerCell = 4;
constexpr double kCalmFloor = 0.0002;
// Features are chosen from a few times as many candidates, spread over the picture.
constexpr int kCandidatesPerFeature = 3;
// Each extra view (tilted, half size) learns this fraction of the square view's features.
constexpr int kExtraViewShare = 5;

// Features of `image` seen through the affine map `a` (reference -> view), kept in reference
// coordinates.
void learn_view(const cv::Mat& image, const cv::Matx23d& a, cv::ORB& orb,
                std::vector<cv::Point2f>& points, std::vector<cv::Mat>& rows) {
  cv::Mat view = image;
  cv::Mat mask;
  cv::Matx23d inverse;
  const bool identity = a == cv::Matx23d(1, 0, 0, 0, 1, 0);
  if (!identity) {
    // Bounding box of the warped picture so nothing is cut off.
    const cv::Point2f c[4] = {{0, 0},
                              {static_cast<float>(image.cols), 0},
                              {static_cast<float>(image.cols), static_cast<float>(image.rows)},
                              {0, static_cast<float>(image.rows)}};
    float minx = 1e9f, miny = 1e9f, maxx = -1e9f, maxy = -1e9f;
    for (const auto& p : c) {
      const float x = static_cast<float>(a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2));
      const float y = static_cast<float>(a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2));
      minx = std::min(minx, x), maxx = std::max(maxx, x);
      miny = std::min(miny, y), maxy = std::max(maxy, y);
    }
    cv::Matx23d shifted = a;
    shifted(0, 2) -= minx;
    shifted(1, 2) -= miny;
    const cv::Size size(static_cast<int>(std::ceil(maxx - minx)),
                        static_cast<int>(std::ceil(maxy - miny)));
    // Replicated edges instead of black ones, so the outline makes no corners of its own.
    cv::warpAffine(image, view, shifted, size, cv::INTER_AREA, cv::BORDER_REPLICATE);
    cv::warpAffine(cv::Mat(image.size(), CV_8U, 255), mask, shifted, size, cv::INTER_NEAREST,
                   cv::BORDER_CONSTANT, 0);
    cv::erode(mask, mask, cv::Mat(), cv::Point(-1, -1), 6);
    cv::invertAffineTransform(shifted, inverse);
  }
  std::vector<cv::KeyPoint> kps;
  cv::Mat desc;
  if (identity) {
    // The picture seen squarely keeps features all over it, so a covered part leaves enough.
    // Tilted views keep their strongest instead: spread, they found fewer steep entries.
    const int budget = orb.getMaxFeatures();
    orb.setMaxFeatures(budget * kCandidatesPerFeature);
    orb.detect(view, kps, mask);
    orb.setMaxFeatures(budget);
    kps = spread_over_grid(std::move(kps), view.size(), budget);
    orb.compute(view, kps, desc);
  } else {
    orb.detectAndCompute(view, mask, kps, desc);
  }
  for (std::size_t i = 0; i < kps.size(); ++i) {
    cv::Point2f p = kps[i].pt;
    if (!identity) {
      p = {static_cast<float>(inverse(0, 0) * p.x + inverse(0, 1) * p.y + inverse(0, 2)),
           static_cast<float>(inverse(1, 0) * p.x + inverse(1, 1) * p.y + inverse(1, 2))};
    }
    points.push_back(p);
    rows.push_back(desc.row(static_cast<int>(i)));
  }
}

// Corners of the calm parts of a picture, which a threshold relative to its busiest part leaves
// out, are added after the others: the aligner reaches them only when the busy part is hidden.
void add_calm_corners(const cv::Mat& img, const cv::Mat& mask, double min_distance,
                      std::vector<cv::Point2f>& corners) {
  cv::Mat eigen;
  cv::cornerMinEigenVal(img, eigen, 5);
  double strongest = 0;
  cv::minMaxLoc(eigen, nullptr, &strongest, nullptr, nullptr, mask);
  std::vector<int> per_cell(kCalmCells * kCalmCells, 0);
  const auto cell_of = [&](cv::Point2f p) {
    const int cx = std::clamp(static_cast<int>(p.x * kCalmCells / img.cols), 0, kCalmCells - 1);
    const int cy = std::clamp(static_cast<int>(p.y * kCalmCells / img.rows), 0, kCalmCells - 1);
    return static_cast<std::size_t>(cy * kCalmCells + cx);
  };
  for (const auto& c : corners) ++per_cell[cell_of(c)];
  for (int cy = 0; cy < kCalmCells; ++cy) {
    for (int cx = 0; cx < kCalmCells; ++cx) {
      if (per_cell[static_cast<std::size_t>(cy * kCalmCells + cx)] >= kCalmPerCell) continue;
      const cv::Rect cell(cx * img.cols / kCalmCells, cy * img.rows / kCalmCells,
                          img.cols / kCalmCells, img.rows / kCalmCells);
      double best = 0;
      cv::minMaxLoc(eigen(cell), nullptr, &best, nullptr, nullptr, mask(cell));
      if (best < kCalmFloor * strongest) continue;  // plain: nothing to follow there
      std::vector<cv::Point2f> extra;
      cv::goodFeaturesToTrack(img(cell), extra, kCalmPerCell, 0.05, min_distance, mask(cell), 5);
      for (auto& e : extra)
        e += cv::Point2f(static_cast<float>(cell.x), static_cast<float>(cell.y));
      corners.insert(corners.end(), extra.begin(), extra.end());
    }
  }
}

// Compresses one direction by cos(tilt): how a picture looks seen at that angle from afar.
cv::Matx23d tilt_map(double tilt_deg, double direction_deg, cv::Size size) {
  const double t = std::cos(tilt_deg * CV_PI / 180.0);
  const double d = direction_deg * CV_PI / 180.0;
  const double c = std::cos(d), s = std::sin(d);
  // R^T * diag(1, t) * R, about the picture's centre.
  const double a = c * c + t * s * s, b = c * s * (1 - t), e = s * s + t * c * c;
  const double cx = 0.5 * size.width, cy = 0.5 * size.height;
  return {a, b, cx - a * cx - b * cy, b, e, cy - b * cx - e * cy};
}

}  // namespace

ReferenceModel build_reference_model(const ReferenceImage& image,
                                     const FeatureTrackerOptions& options, cv::ORB& orb,
                                     int vote_features) {
  ReferenceModel model;
  model.name = image.name;
  cv::Mat gray = to_gray(image.image);
  if (gray.empty()) {
    log::warning("image tracker: reference \"" + image.name + "\" has no pixels; it is skipped");
    return model;
  }
  const int longest = std::max(gray.cols, gray.rows);
  if (longest > kMaxReferenceSide) {
    const double s = static_cast<double>(kMaxReferenceSide) / longest;
    cv::resize(gray, gray, cv::Size(), s, s, cv::INTER_AREA);
  } else {
    gray = gray.clone();
  }
  model.size = gray.size();
  model.pyramid.push_back(gray);
  while (std::min(model.pyramid.back().cols, model.pyramid.back().rows) / 2 >= kMinPyramidSide) {
    cv::Mat next;
    cv::pyrDown(model.pyramid.back(), next);
    model.pyramid.push_back(next);
  }
  for (std::size_t level = 0; level < model.pyramid.size(); ++level) {
    const cv::Mat& img = model.pyramid[level];
    std::vector<cv::Point2f> corners;
    const double min_distance = std::max(4.0, std::min(img.cols, img.rows) / 24.0);
    cv::Mat mask(img.size(), CV_8U, cv::Scalar(0));
    mask(cv::Rect(6, 6, img.cols - 12, img.rows - 12)).setTo(255);
    cv::goodFeaturesToTrack(img, corners, kRefinePointsPerLevel, 0.005, min_distance, mask, 5);
    add_calm_corners(img, mask, min_distance, corners);
    const float up = static_cast<float>(1 << level);
    for (auto& c : corners) c *= up;
    model.refine_points.push_back(std::move(corners));
  }

  const double ts = static_cast<double>(ReferenceModel::kThumbnailSide) /
                    std::max(model.size.width, model.size.height);
  model.thumbnail_scale = ts;
  cv::Mat thumb;
  cv::resize(gray, thumb,
             cv::Size(std::max(8, static_cast<int>(std::lround(gray.cols * ts))),
                      std::max(8, static_cast<int>(std::lround(gray.rows * ts)))),
             0, 0, cv::INTER_AREA);
  thumb.convertTo(model.thumbnail, CV_32F);
  cv::GaussianBlur(model.thumbnail, model.thumbnail, cv::Size(3, 3), 0.8);

  // Features are learnt on a copy of moderate size: the frame's own pyramid covers the rest.
  const double train = std::min(
      1.0, static_cast<double>(options.reference_train_side) / std::max(gray.cols, gray.rows));
  cv::Mat small;
  cv::resize(gray, small, cv::Size(), train, train, cv::INTER_AREA);
  std::vector<cv::Point2f> points;
  std::vector<cv::Mat> rows;
  orb.setMaxFeatures(options.reference_features);
  learn_view(small, cv::Matx23d(1, 0, 0, 0, 1, 0), orb, points, rows);
  const int square_rows = static_cast<int>(rows.size());
  if (options.learn_tilted_views) {
    // Four steep views and one at half size share what the square view has: the square view's
    // features at its coarse levels are few, so a picture seen small, or as a soft photograph
    // whose detail is fine, is found from the half-size view's own.
    orb.setMaxFeatures(std::max(40, options.reference_features / kExtraViewShare));
    for (double direction : {0.0, 45.0, 90.0, 135.0}) {
      learn_view(small, tilt_map(55.0, direction, small.size()), orb, points, rows);
    }
    learn_view(small, cv::Matx23d(0.5, 0, 0, 0, 0.5, 0), orb, points, rows);
  }
  if (rows.size() < 8) {
    log::warning("image tracker: reference \"" + image.name +
                 "\" has too little texture to be recognised; it is skipped");
    model.descriptors.release();
    return model;
  }
  cv::vconcat(rows, model.descriptors);
  for (auto& p : points) p *= static_cast<float>(1.0 / train);
  model.keypoints = std::move(points);
  if (vote_features >= options.reference_features) {
    // The same budget would learn the same features again.
    model.vote_descriptors = model.descriptors.rowRange(0, square_rows);
  } else if (vote_features > 0) {
    // Learnt apart rather than picked from the full set: measured on a thousand pictures, the
    // shown one drew about three times as many votes this way as with the full set's strongest.
    std::vector<cv::Point2f> vote_points;
    std::vector<cv::Mat> vote_rows;
    orb.setMaxFeatures(vote_features);
    learn_view(small, cv::Matx23d(1, 0, 0, 0, 1, 0), orb, vote_points, vote_rows);
    if (!vote_rows.empty()) cv::vconcat(vote_rows, model.vote_descriptors);
  }
  return model;
}

}  // namespace engine::cvx
