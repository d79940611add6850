/*
 * Converts between the engine's frames and OpenCV matrices: view and to_gray lead in, from_mat
 * copies back out, and read_picture feeds decoded files through from_mat.
 */
#include "engine/ar/opencv/cv_convert.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace engine::cvx {

cv::Mat view(const CameraFrame& frame) {
  if (!frame.valid()) return {};
  const int type = frame.format == PixelFormat::Bgr8 ? CV_8UC3 : CV_8UC1;
  // OpenCV wants a mutable pointer, but nothing here writes through it.
  return cv::Mat(frame.height, frame.width, type, const_cast<std::uint8_t*>(frame.pixels.data()));
}

cv::Mat to_gray(const CameraFrame& frame) {
  cv::Mat image = view(frame);
  // A grey frame comes back as the view itself, so the result must not outlive the frame's pixels
  // or be written to.
  if (image.empty() || image.channels() == 1) return image;
  cv::Mat gray;
  cv::cvtColor(image, gray, cv::COLOR_BGR2GRAY);
  return gray;
}

CameraFrame from_mat(const cv::Mat& image, double timestamp) {
  CameraFrame frame;
  if (image.empty() || image.depth() != CV_8U) return frame;
  cv::Mat packed;
  switch (image.channels()) {
    case 1:
      frame.format = PixelFormat::Gray8;
      // The final copy reads one unbroken run of bytes; a region cut from a wider matrix has gaps
      // between rows, which clone removes.
      packed = image.isContinuous() ? image : image.clone();
      break;
    case 3:
      frame.format = PixelFormat::Bgr8;
      packed = image.isContinuous() ? image : image.clone();
      break;
    case 4:
      frame.format = PixelFormat::Bgr8;
      cv::cvtColor(image, packed, cv::COLOR_BGRA2BGR);
      break;
    default:
      return frame;
  }
  frame.width = packed.cols;
  frame.height = packed.rows;
  frame.timestamp = timestamp;
  frame.pixels.assign(packed.data, packed.data + packed.total() * packed.elemSize());
  return frame;
}

CameraFrame read_picture(const std::string& path) {
  try {
    // An unreadable file makes imread return an empty matrix, which from_mat turns into an empty
    // frame; the catch covers decoders that throw.
    return from_mat(cv::imread(path, cv::IMREAD_COLOR));
  } catch (const cv::Exception&) {
    return {};
  }
}

}  // namespace engine::cvx
