#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ar/camera_intrinsics.h"

namespace tracker_cli {

struct TrackerCliOptions {
  std::string refs;
  std::string frames;                                  // a folder of pictures, or
  std::string video;                                   // a video file
  std::optional<engine::CameraIntrinsics> intrinsics;  // F,CX,CY
  std::string out;
  float width = 0.5f;  // printed width of every reference, metres

  // What a `--help` or `--version` asked to print (then nothing runs), or empty.
  std::string message;

  // Fills `error` with a one-line reason on bad usage.
  static std::optional<TrackerCliOptions> parse(const std::vector<std::string>& args,
                                                std::string& error);
  static std::string usage();
};

}  // namespace tracker_cli
