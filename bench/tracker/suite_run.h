// What one run of the tracker benchmark gathers, and the runs that fill it: the scenario suite
// over a picture set, frames without any library picture, and a library of a thousand pictures.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/ar/feature_tracker_options.h"
#include "engine/ar/reference_image_library.h"
#include "tracker_metrics.h"

namespace bench {

struct SuiteRun {
  bool verbose = false;
  // Runs only the scenarios and parts whose names contain this (all when empty).
  std::string only;
  bool wanted(const std::string& name) const {
    return only.empty() || name.find(only) != std::string::npos;
  }
  engine::FeatureTrackerOptions options;
  // Plays only the first frame of each sequence, where the tracker detects from scratch: for
  // counting the instructions of detection alone.
  bool first_frames = false;
  // When open, every reported pose is written here, exactly, so two builds can be compared.
  std::FILE* dump = nullptr;
  // Keyed by (picture set, sequence kind); set 0 is the game's art, 1 the photographs.
  std::map<std::pair<int, int>, std::pair<TrackerMetrics, TrackerMetrics>> by_kind;
  // The tracker alone, per picture and scenario: keyed by (set, picture, sequence kind), each
  // picture counted as a library of one so the others' frames do not dilute it.
  std::map<std::tuple<int, int, int>, TrackerMetrics> by_picture;
  TrackerMetrics ours;
  TrackerMetrics reference;
  // Both detectors on the same frames: the first of each game-art sequence, the tracker reset
  // before it so it searches the whole library.
  std::vector<double> ours_detect_ms, reference_detect_ms;
  // The pictures of each set by index, for the note lines.
  std::map<int, std::vector<std::string>> names;
};

// Plays every scenario of the suite over one picture set (0 the game's art, 1 the photographs).
void run_suite(const engine::ReferenceImageLibrary& lib, int set, bool quick, SuiteRun& run);

// Frames of cluttered scenes with none of the library's pictures, filmed by a moving camera.
void run_negatives(const engine::ReferenceImageLibrary& lib, int frames, SuiteRun& run);

struct LargeLibrary {
  double ours_ms = 0, reference_ms = 0;
  double ours_found = 0, reference_found = 0;  // shares of the frames
};

// One detection pass over a library of `size` pictures, on frames showing one of the game's;
// median times after one pass left out as warm-up, share of frames where the shown one is found.
LargeLibrary run_large_library(const engine::ReferenceImageLibrary& game, int size, int frames,
                               const engine::FeatureTrackerOptions& options);

double median(std::vector<double> v);
double mean(const std::vector<double>& v);

}  // namespace bench
