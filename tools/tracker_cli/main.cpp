// Runs the camera image tracker over recorded frames and writes one JSON line per frame:
//   {"frame": i, "ms": t, "targets": [{"name": "5", "corners": [[x,y],...], "state": "tracking"}]}

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/ar/feature_image_tracker.h"
#include "engine/ar/frame_folder_source.h"
#include "engine/ar/video_file_source.h"
#include "engine/json/json.h"
#include "tracker_cli_options.h"

namespace {

// Turns one tracker report into one output line. Both the added and the updated list are walked,
// so a target appears on the frame it is first found as well as on later ones. With nothing to
// report, "targets" is still present as an empty array.
engine::Json frame_line(long long index, double ms, const engine::TrackedImagesChanged& report) {
  engine::Json targets = engine::Json::array();
  for (const auto* list : {&report.added, &report.updated}) {
    for (const auto& t : *list) {
      // An image in the None state is left out altogether rather than written with its corners.
      if (t.state == engine::TrackingState::None) continue;
      engine::Json corners = engine::Json::array();
      for (const auto& c : t.corners) {
        engine::Json point = engine::Json::array();
        point.push_back(static_cast<double>(c.x));
        point.push_back(static_cast<double>(c.y));
        corners.push_back(std::move(point));
      }
      engine::Json target = engine::Json::object();
      target.set("name", t.reference_name);
      target.set("corners", std::move(corners));
      target.set("state", std::string(engine::to_string(t.state)));
      targets.push_back(std::move(target));
    }
  }
  engine::Json line = engine::Json::object();
  line.set("frame", static_cast<std::int64_t>(index));
  line.set("ms", ms);
  line.set("targets", std::move(targets));
  return line;
}

}  // namespace

// Exit codes tell the failures apart: 2 for bad usage, 1 for inputs or output that cannot be used,
// 0 for success or a printed help or version text. Errors and the closing summary go to stderr.
int main(int argc, char** argv) {
  std::string error;
  const auto options =
      tracker_cli::TrackerCliOptions::parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "tracker_cli: %s\nRun with --help for more information.\n", error.c_str());
    return 2;
  }
  if (!options->message.empty()) {
    std::printf("%s", options->message.c_str());
    return 0;
  }
  engine::ReferenceImageLibrary library;
  if (!library.add_folder(options->refs, options->width)) {
    std::fprintf(stderr, "tracker_cli: reference images: %s\n", library.error().c_str());
    return 1;
  }
  std::unique_ptr<engine::CameraSource> source;
  // parse has already made sure that exactly one of frames and video is set, so an empty frames
  // means there is a video.
  if (!options->frames.empty()) {
    source = std::make_unique<engine::FrameFolderSource>(options->frames);
  } else {
    source = std::make_unique<engine::VideoFileSource>(options->video);
  }
  if (!source->ok()) {
    std::fprintf(stderr, "tracker_cli: %s\n", source->error().c_str());
    return 1;
  }
  // Opening truncates an existing file, so it waits until the references and the source have
  // loaded; a mistyped input path does not wipe earlier results.
  std::ofstream out(options->out, std::ios::trunc);
  if (!out) {
    std::fprintf(stderr, "tracker_cli: cannot write %s\n", options->out.c_str());
    return 1;
  }
  // The library is moved into the tracker and must not be used after this line.
  engine::FeatureImageTracker tracker(std::move(library));
  engine::CameraFrame frame;
  long long index = 0;
  while (source->read(frame)) {
    // Without given intrinsics they are derived anew from each frame's own size.
    const engine::CameraIntrinsics k =
        options->intrinsics ? *options->intrinsics
                            : engine::CameraIntrinsics::for_frame(frame.width, frame.height);
    // The clock covers process alone, so reading the frame and writing JSON do not count towards
    // "ms".
    const auto start = std::chrono::steady_clock::now();
    const auto report = tracker.process(frame, k);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The first line gets index 0, and after the loop index equals the number of frames written.
    out << frame_line(index++, ms, report).dump() << '\n';
  }
  // Buffered lines may fail only when they reach the disk, so the flush has to come before the
  // stream is checked.
  out.flush();
  if (!out) {
    std::fprintf(stderr, "tracker_cli: writing %s failed\n", options->out.c_str());
    return 1;
  }
  std::fprintf(stderr, "tracker_cli: %lld frames written to %s\n", index, options->out.c_str());
  return 0;
}
