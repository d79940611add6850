#include "engine/ar/opencv/motion_blur.h"

#include <cmath>

#include <opencv2/imgproc.hpp>

namespace engine::cvx {

void smear(cv::Mat& image, cv::Point2f streak) {
  const float length = std::hypot(streak.x, streak.y);
  if (length < 1.0f) return;
  const int size = static_cast<int>(std::ceil(length)) | 1;
  cv::Mat kernel(size, size, CV_32F, cv::Scalar(0));
  const cv::Point2f c(0.5f * (size - 1), 0.5f * (size - 1));
  const cv::Point2f half = streak * 0.5f;
  cv::line(kernel, c - half, c + half, cv::Scalar(1.0), 1, cv::LINE_AA);
  kernel /= cv::sum(kernel)[0];
  cv::filter2D(image, image, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
}

}  // namespace engine::cvx
