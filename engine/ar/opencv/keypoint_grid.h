#pragma once

// Back-end header of engine_ar (OpenCV types); never included above the engine.

#include <vector>

#include <opencv2/core.hpp>

namespace engine::cvx {

// Keeps `budget` of `all`: first the strongest few of every cell of a grid over `size`, then
// the strongest of the rest wherever they are. A low-contrast part of an image (a picture in
// front of a busy background, the calm half of a photograph) keeps its share of features
// instead of losing them all to the busiest part, so a covered or blurred busy part does not
// take every feature with it. `fine` halves the cells each way, for a picture that covers only
// parts of coarse cells whose other parts are busier.
std::vector<cv::KeyPoint> spread_over_grid(std::vector<cv::KeyPoint> all, cv::Size size, int budget,
                                           bool fine = false);

}  // namespace engine::cvx
