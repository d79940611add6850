#include "tracker_cli_options.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace tracker_cli {
namespace {

bool parse_float(const std::string& text, float& out) {
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

std::optional<engine::CameraIntrinsics> parse_intrinsics(const std::string& text) {
  std::stringstream in(text);
  std::string part;
  float v[3];
  int n = 0;
  while (std::getline(in, part, ',')) {
    if (n == 3 || !parse_float(part, v[n])) return std::nullopt;
    ++n;
  }
  if (n != 3 || v[0] <= 0) return std::nullopt;
  return engine::CameraIntrinsics{v[0], v[0], v[1], v[2]};
}

}  // namespace

const char* TrackerCliOptions::usage() {
  return "usage: tracker_cli --refs DIR (--frames DIR | --video FILE) [--intrinsics F,CX,CY]\n"
         "                   [--width METRES] --out FILE.jsonl";
}

std::optional<TrackerCliOptions> TrackerCliOptions::parse(const std::vector<std::string>& args,
                                                          std::string& error) {
  TrackerCliOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (i + 1 >= args.size()) {
      error = "missing value after " + a;
      return std::nullopt;
    }
    const std::string& v = args[++i];
    if (a == "--refs") {
      o.refs = v;
    } else if (a == "--frames") {
      o.frames = v;
    } else if (a == "--video") {
      o.video = v;
    } else if (a == "--out") {
      o.out = v;
    } else if (a == "--intrinsics") {
      o.intrinsics = parse_intrinsics(v);
      if (!o.intrinsics) {
        error = "--intrinsics wants three numbers F,CX,CY with F > 0";
        return std::nullopt;
      }
    } else if (a == "--width") {
      if (!parse_float(v, o.width) || o.width <= 0) {
        error = "--width wants a positive number of metres";
        return std::nullopt;
      }
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  if (o.refs.empty() || o.out.empty()) {
    error = "--refs and --out are required";
    return std::nullopt;
  }
  if (o.frames.empty() == o.video.empty()) {
    error = "give exactly one of --frames and --video";
    return std::nullopt;
  }
  return o;
}

}  // namespace tracker_cli
