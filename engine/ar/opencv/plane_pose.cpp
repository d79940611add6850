/*
 * Recovers the camera-space pose of a flat rectangle from its four seen corners. A planar solver
 * gives rotation and position; if it fails or puts the rectangle behind the camera, a position is
 * estimated from the apparent width alone. Positions come out in the unit of the given width and
 * height.
 */
#include "engine/ar/opencv/plane_pose.h"

#include <cmath>
#include <vector>

#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>

namespace engine::cvx {

// Takes a row-major rotation matrix.
Quat quat_from_matrix(const double m[9]) {
  // Shepperd's method: pick the largest diagonal term to stay well conditioned.
  const double trace = m[0] + m[4] + m[8];
  double x, y, z, w;
  // The identity has trace 3, so s = 4 and w = 1. A half turn about x has trace -1 and w = 0, so
  // dividing by w would fail; the next branch finds x = 1 instead.
  if (trace > 0) {
    const double s = 2.0 * std::sqrt(trace + 1.0);
    w = 0.25 * s, x = (m[7] - m[5]) / s, y = (m[2] - m[6]) / s, z = (m[3] - m[1]) / s;
  } else if (m[0] > m[4] && m[0] > m[8]) {
    const double s = 2.0 * std::sqrt(1.0 + m[0] - m[4] - m[8]);
    w = (m[7] - m[5]) / s, x = 0.25 * s, y = (m[1] + m[3]) / s, z = (m[2] + m[6]) / s;
  } else if (m[4] > m[8]) {
    const double s = 2.0 * std::sqrt(1.0 + m[4] - m[0] - m[8]);
    w = (m[2] - m[6]) / s, x = (m[1] + m[3]) / s, y = 0.25 * s, z = (m[5] + m[7]) / s;
  } else {
    const double s = 2.0 * std::sqrt(1.0 + m[8] - m[0] - m[4]);
    w = (m[3] - m[1]) / s, x = (m[2] + m[6]) / s, y = (m[5] + m[7]) / s, z = 0.25 * s;
  }
  return Quat{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
              static_cast<float>(w)}
      .normalized();
}

ImagePose pose_from_corners(const std::array<Vec2, 4>& corners, const CameraIntrinsics& k,
                            float width, float height) {
  const float hw = 0.5f * width, hh = 0.5f * height;
  // Centred on the origin with z = 0, as the planar solver expects, and in the same order as the
  // seen corners.
  const std::vector<cv::Point3f> object = {{-hw, -hh, 0}, {hw, -hh, 0}, {hw, hh, 0}, {-hw, hh, 0}};
  std::vector<cv::Point2f> seen;
  for (const auto& c : corners) seen.emplace_back(c.x, c.y);
  const cv::Matx33d camera(k.fx, 0, k.cx, 0, k.fy, k.cy, 0, 0, 1);
  cv::Mat rvec, tvec;
  bool solved = false;
  try {
    solved =
        cv::solvePnP(object, seen, camera, cv::noArray(), rvec, tvec, false, cv::SOLVEPNP_IPPE);
  } catch (const cv::Exception&) {
    // A throw counts as no solution and leads to the estimate below.
    solved = false;
  }
  ImagePose pose;
  if (solved && tvec.total() == 3 && tvec.at<double>(2) > 0) {
    cv::Matx33d r;
    cv::Rodrigues(rvec, r);
    pose.rotation = quat_from_matrix(r.val);
    pose.position = {static_cast<float>(tvec.at<double>(0)), static_cast<float>(tvec.at<double>(1)),
                     static_cast<float>(tvec.at<double>(2))};
    return pose;
  }
  const float cx = 0.25f * (corners[0].x + corners[1].x + corners[2].x + corners[3].x);
  const float cy = 0.25f * (corners[0].y + corners[1].y + corners[2].y + corners[3].y);
  const float seen_width = std::max(
      1.0f, 0.5f * ((corners[1] - corners[0]).length() + (corners[2] - corners[3]).length()));
  // Pinhole relation: with fx 800, a width of 0.2 seen as 100 pixels lies at 800 * 0.2 / 100 =
  // 1.6. The floor of one pixel above prevents a division by zero. The rotation keeps its default
  // value on this path.
  const float z = k.fx * width / seen_width;
  pose.position = {(cx - k.cx) * z / k.fx, (cy - k.cy) * z / k.fy, z};
  return pose;
}

}  // namespace engine::cvx
