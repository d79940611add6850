/*
 * Draws flat reference pictures in perspective over a background and answers screen-space
 * questions about them. A library index also selects the placement and the cached pyramid, so the
 * three must stay aligned. Poses are in camera space with x right, y down and z forward; corners()
 * projects them to pixels, and hit testing, coverage and drawing all start from that projection. A
 * rising order number, renewed whenever an image is placed or shown, decides what lies on top.
 * Nothing here locks, and render() fills the pyramid cache although it is const, so calls must not
 * overlap.
 */
#include "engine/ar/virtual_camera.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "engine/ar/opencv/cv_convert.h"
#include "engine/ar/opencv/plane_geometry.h"
#include "engine/ar/synthetic_pictures.h"
#include "engine/log/log.h"

namespace engine {
namespace {

constexpr float kNearPlane = 0.02f;  // metres
constexpr float kPi = 3.14159265358979f;

// Dividing by the length lets callers pass an axis that is not a unit vector; a near-zero axis
// gives a default Quat instead of a division by zero. For 90 degrees about z, half is 45 degrees
// and both z and w come to about 0.707.
Quat axis_angle(Vec3 axis, float degrees) {
  const float half = 0.5f * degrees * kPi / 180.0f;
  const float l = axis.length();
  if (l < 1e-9f) return {};
  const float s = std::sin(half) / l;
  return Quat{axis.x * s, axis.y * s, axis.z * s, std::cos(half)}.normalized();
}

}  // namespace

// Keeps the OpenCV types out of the header. Pyramids are not rebuilt once made, which relies on
// the library's images staying unchanged.
struct VirtualCamera::Cache {
  cv::Mat background;
  std::vector<std::vector<cv::Mat>> pyramids;  // per image, built on first draw
};

// Members initialise in the order the class declares them, so library_, width_ and height_ are
// ready when the intrinsics and placements read them. The count comes from library_ because the
// parameter has already been moved from.
VirtualCamera::VirtualCamera(ReferenceImageLibrary library, int width, int height)
    : library_(std::move(library)),
      width_(std::max(16, width)),
      height_(std::max(16, height)),
      intrinsics_(CameraIntrinsics::for_frame(width_, height_)),
      placements_(library_.count()),
      cache_(std::make_unique<Cache>()) {
  cache_->pyramids.resize(library_.count());
  set_background({});
}

// Defined here because unique_ptr needs the complete Cache type to delete it.
VirtualCamera::~VirtualCamera() = default;

void VirtualCamera::set_background(const CameraFrame& picture) {
  cv::Mat source = cvx::view(picture);
  // The clone keeps the pixels alive after the temporary backdrop frame is destroyed.
  if (source.empty()) source = cvx::view(make_backdrop(7, width_, height_)).clone();
  if (source.channels() == 1) cv::cvtColor(source, source, cv::COLOR_GRAY2BGR);
  cv::resize(source, cache_->background, cv::Size(width_, height_), 0, 0, cv::INTER_AREA);
}

// The overload for changes: it logs an unknown name with the attempted action, while the const one
// below stays silent. The pointer stays valid because placements_ is not resized after
// construction.
VirtualCamera::Placement* VirtualCamera::find(const std::string& name, const char* action) {
  const auto index = library_.index_of(name);
  if (!index) {
    log::warning(std::string("virtual camera: cannot ") + action + " \"" + name +
                 "\", it is not in the reference library");
    return nullptr;
  }
  return &placements_[*index];
}

const VirtualCamera::Placement* VirtualCamera::find(const std::string& name) const {
  const auto index = library_.index_of(name);
  return index ? &placements_[*index] : nullptr;
}

bool VirtualCamera::set_image_pose(const std::string& name, const ImagePose& pose) {
  Placement* p = find(name, "place");
  if (!p) return false;
  p->pose = pose;
  p->visible = true;
  p->order = next_order_++;
  return true;
}

bool VirtualCamera::place_facing(const std::string& name, Vec2 centre, float width_pixels) {
  const auto index = library_.index_of(name);
  // Goes through find() only to log the unknown name; the result is false.
  if (!index) return find(name, "place") != nullptr;
  // Written as a negation so that NaN is refused as well.
  if (!(width_pixels > 0.0f)) return false;
  // Solves the projection width = fx * physical_width / z for depth. With fx 600, a 0.2 m print
  // wanted 120 pixels wide goes 1 m away; a centre 60 pixels right of cx then gives x = 0.1 m.
  const float z = intrinsics_.fx * library_.image(*index).physical_width / width_pixels;
  ImagePose pose;
  pose.position = {(centre.x - intrinsics_.cx) * z / intrinsics_.fx,
                   (centre.y - intrinsics_.cy) * z / intrinsics_.fy, z};
  return set_image_pose(name, pose);
}

std::optional<ImagePose> VirtualCamera::image_pose(const std::string& name) const {
  const Placement* p = find(name);
  if (!p) return std::nullopt;
  return p->pose;
}

bool VirtualCamera::show(const std::string& name) {
  Placement* p = find(name, "show");
  if (!p) return false;
  p->visible = true;
  // Showing raises the image to the top even if it was already visible.
  p->order = next_order_++;
  return true;
}

bool VirtualCamera::hide(const std::string& name) {
  Placement* p = find(name, "hide");
  if (!p) return false;
  p->visible = false;
  return true;
}

bool VirtualCamera::is_visible(const std::string& name) const {
  const Placement* p = find(name);
  return p && p->visible;
}

std::optional<std::array<Vec2, 4>> VirtualCamera::corners(const std::string& name) const {
  const auto index = library_.index_of(name);
  if (!index || !placements_[*index].visible) return std::nullopt;
  const ReferenceImage& ref = library_.image(*index);
  const ImagePose& pose = placements_[*index].pose;
  const float hw = 0.5f * ref.physical_width, hh = 0.5f * ref.physical_height();
  const Vec3 local[4] = {{-hw, -hh, 0}, {hw, -hh, 0}, {hw, hh, 0}, {-hw, hh, 0}};
  std::array<Vec2, 4> out{};
  for (int i = 0; i < 4; ++i) {
    const Vec3 c = pose.rotation.rotate(local[i]) + pose.position;
    // One corner nearer than the limit drops the whole image, as there is no clipping; dividing by
    // a zero or negative depth would give meaningless pixels.
    if (c.z < kNearPlane) return std::nullopt;
    out[static_cast<std::size_t>(i)] = {intrinsics_.fx * c.x / c.z + intrinsics_.cx,
                                        intrinsics_.fy * c.y / c.z + intrinsics_.cy};
  }
  return out;
}

std::optional<std::string> VirtualCamera::image_at(Vec2 pixel) const {
  // Starts below the default order of 0, so any visible placement can win.
  int best_order = -1;
  std::optional<std::string> best;
  for (std::size_t i = 0; i < placements_.size(); ++i) {
    if (!placements_[i].visible || placements_[i].order < best_order) continue;
    const auto c = corners(library_.name(i));
    if (!c) continue;
    std::vector<cv::Point2f> poly;
    for (const auto& p : *c) poly.emplace_back(p.x, p.y);
    if (cv::pointPolygonTest(poly, cv::Point2f(pixel.x, pixel.y), false) >= 0) {
      best_order = placements_[i].order;
      best = library_.name(i);
    }
  }
  return best;
}

bool VirtualCamera::drag(const std::string& name, Vec2 from, Vec2 to) {
  Placement* p = find(name, "drag");
  if (!p) return false;
  // At depth z one pixel spans z / fx metres: with fx 600 and z 2, a 60 pixel drag moves the image
  // 0.2 m. The depth itself does not change.
  const float z = p->pose.position.z;
  p->pose.position.x += (to.x - from.x) * z / intrinsics_.fx;
  p->pose.position.y += (to.y - from.y) * z / intrinsics_.fy;
  return true;
}

bool VirtualCamera::push(const std::string& name, float factor) {
  Placement* p = find(name, "push");
  if (!p) return false;
  // The first test also catches NaN; an infinite factor would collapse the position to zero.
  if (!(factor > 0.0f) || !std::isfinite(factor)) return false;
  // Scaling the whole position keeps the image under the same screen point.
  p->pose.position = p->pose.position * (1.0f / factor);
  return true;
}

bool VirtualCamera::spin(const std::string& name, float degrees) {
  Placement* p = find(name, "spin");
  if (!p) return false;
  // Multiplying on the left turns about the camera's z axis, whereas tilt() multiplies on the
  // right to use the image's own axes. Normalising stops rounding errors building up over many
  // small turns.
  p->pose.rotation = (axis_angle({0, 0, 1}, degrees) * p->pose.rotation).normalized();
  return true;
}

bool VirtualCamera::tilt(const std::string& name, float degrees_about_x, float degrees_about_y) {
  Placement* p = find(name, "tilt");
  if (!p) return false;
  const Quat local =
      axis_angle({1, 0, 0}, degrees_about_x) * axis_angle({0, 1, 0}, degrees_about_y);
  p->pose.rotation = (p->pose.rotation * local).normalized();
  return true;
}

float VirtualCamera::visible_share(const std::string& name) const {
  const auto index = library_.index_of(name);
  const auto mine = corners(name);
  if (!index || !mine) return 0.0f;
  std::vector<std::vector<cv::Point2f>> above;
  for (std::size_t i = 0; i < placements_.size(); ++i) {
    if (i == *index || !placements_[i].visible) continue;
    // Only images drawn later can cover this one, so lower orders are skipped.
    if (placements_[i].order < placements_[*index].order) continue;
    if (const auto c = corners(library_.name(i))) {
      above.emplace_back();
      for (const auto& p : *c) above.back().emplace_back(p.x, p.y);
    }
  }
  constexpr int kSteps = 16;
  int seen = 0;
  const auto& q = *mine;
  for (int i = 0; i < kSteps; ++i) {
    for (int j = 0; j < kSteps; ++j) {
      // Samples sit at cell centres, spread between the projected top and bottom edges. Those
      // outside the frame still count in the divisor, so 192 seen out of 256 gives 0.75.
      const float u = (i + 0.5f) / kSteps, v = (j + 0.5f) / kSteps;
      const Vec2 top = q[0] + (q[1] - q[0]) * u;
      const Vec2 bottom = q[3] + (q[2] - q[3]) * u;
      const Vec2 pt = top + (bottom - top) * v;
      if (pt.x < 0 || pt.y < 0 || pt.x >= width_ || pt.y >= height_) continue;
      const bool covered = std::any_of(above.begin(), above.end(), [&](const auto& poly) {
        return cv::pointPolygonTest(poly, cv::Point2f(pt.x, pt.y), false) >= 0;
      });
      if (!covered) ++seen;
    }
  }
  return static_cast<float>(seen) / (kSteps * kSteps);
}

CameraFrame VirtualCamera::render(double timestamp) const {
  // Cloned so that drawing does not mark the cached background.
  cv::Mat frame = cache_->background.clone();
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < placements_.size(); ++i) {
    if (placements_[i].visible) order.push_back(i);
  }
  // Lowest order first, so later images paint over earlier ones.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return placements_[a].order < placements_[b].order;
  });
  for (std::size_t i : order) {
    const auto c = corners(library_.name(i));
    const cv::Mat picture = cvx::view(library_.image(i).image);
    if (!c || picture.empty()) continue;
    auto& pyramid = cache_->pyramids[i];
    if (pyramid.empty()) {
      cv::Mat bgr = picture.channels() == 3 ? picture.clone() : cv::Mat();
      if (bgr.empty()) cv::cvtColor(picture, bgr, cv::COLOR_GRAY2BGR);
      pyramid.push_back(bgr);
      // Halves until the shorter side drops below 32: 300 gives 150, 75, 38 and 19, five levels in
      // all.
      while (std::min(pyramid.back().cols, pyramid.back().rows) >= 32) {
        cv::Mat next;
        cv::pyrDown(pyramid.back(), next);
        pyramid.push_back(next);
      }
    }
    cvx::Quad quad;
    for (int k = 0; k < 4; ++k) quad[k] = {(*c)[k].x, (*c)[k].y};
    const cv::Point2f src[4] = {
        {0, 0},
        {static_cast<float>(picture.cols), 0},
        {static_cast<float>(picture.cols), static_cast<float>(picture.rows)},
        {0, static_cast<float>(picture.rows)}};
    const cv::Matx33d h(cv::getPerspectiveTransform(src, quad.data()));
    // Draw from the reduction closest to the on-screen size, so small prints are not aliased.
    const double scale = std::sqrt(std::abs(cvx::quad_area(quad)) / (picture.cols * picture.rows));
    // Rounding down picks the larger neighbour: a print shown at 0.3 of its size has log2(3.33) =
    // 1.74 and uses level 1, half size.
    int level = scale >= 1.0 ? 0 : static_cast<int>(std::floor(std::log2(1.0 / scale)));
    level = std::clamp(level, 0, static_cast<int>(pyramid.size()) - 1);
    const double up = static_cast<double>(1 << level);
    std::vector<cv::Point2f> poly(quad.begin(), quad.end());
    // Cropping to the frame limits the warp to visible pixels; an image wholly outside leaves an
    // empty box and is skipped.
    cv::Rect box = cv::boundingRect(poly) & cv::Rect(0, 0, width_, height_);
    if (box.area() <= 0) continue;
    // Read right to left: level pixels to full-size picture pixels, then to frame pixels, then to
    // positions within the box.
    const cv::Matx33d to_box = cvx::translation(-box.x, -box.y) * h * cvx::scale_matrix(up, up);
    const cv::Mat& src_level = pyramid[static_cast<std::size_t>(level)];
    cv::Mat warped;
    // Repeating the border pixels keeps black from blending in along the print's edges; the mask
    // does the trimming.
    cv::warpPerspective(src_level, warped, to_box, box.size(), cv::INTER_LINEAR,
                        cv::BORDER_REPLICATE);
    std::vector<cv::Point> outline;
    for (const auto& p : quad) {
      // The factor 16 matches the 4 fractional bits passed to fillConvexPoly, so the two must
      // change together; 2.5 pixels becomes 40.
      outline.emplace_back(cvRound((p.x - box.x) * 16), cvRound((p.y - box.y) * 16));
    }
    cv::Mat mask(box.size(), CV_8U, cv::Scalar(0));
    cv::fillConvexPoly(mask, outline, 255, cv::LINE_8, 4);  // sub-pixel outline
    warped.copyTo(frame(box), mask);
  }
  return cvx::from_mat(frame, timestamp);
}

}  // namespace engine
