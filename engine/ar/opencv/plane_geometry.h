#pragma once

// Back-end header of engine_ar (OpenCV types); never included above the engine.

#include <array>

#include <opencv2/core.hpp>

namespace engine::cvx {

using Quad = std::array<cv::Point2f, 4>;

// Corners (top-left, top-right, bottom-right, bottom-left) of a w x h picture under `h`.
Quad project_corners(const cv::Matx33d& h, cv::Size size);
cv::Point2f apply(const cv::Matx33d& h, cv::Point2f p);
double quad_area(const Quad& q);  // signed: positive for the clockwise-on-screen, unmirrored order
// A homography is believable when the picture stays a convex, unmirrored, not too thin
// quadrilateral of plausible size within reach of the frame.
bool plausible(const Quad& q, cv::Size frame, double min_area);
// Share of the quadrilateral's area inside the other one, approximately (sampled).
double overlap_share(const Quad& a, const Quad& b);
double rms_distance(const Quad& a, const Quad& b);
cv::Matx33d scale_matrix(double sx, double sy);
cv::Matx33d translation(double tx, double ty);

}  // namespace engine::cvx
