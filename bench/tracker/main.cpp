// Tracker benchmark: the natural-feature tracker against a plain per-frame ORB + homography
// detector on a synthetic suite of the game's pictures and of photographs that are not our art,
// one core, 640x480.
//   bench_tracker [--quick] [--assets DIR] [--only NAME]

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <opencv2/core.hpp>

#include "bench_images.h"
#include "detector_choice.h"
#include "suite_report.h"
#include "suite_run.h"

using bench::line;
using bench::mean;
using bench::median;

// Parses the options, gathers the pictures, runs the chosen parts and prints each figure for the
// tracker beside the plain detector's. One run object carries the options, the name filter and the
// dump file into the scenario suites and the negatives, and their results back out. The suite
// plays first on game art, then on photographs when at least four are found; negatives, the large
// library and the two detector studies follow. Most figures are printed only after the measuring
// is done, under the same conditions that decided whether their part ran.
int main(int argc, char** argv) {
  bool quick = false;
  bool verbose = false;
  std::string assets, only;
  // Tuning knobs, for measuring alternatives to the defaults.
  int detect_side = 0, frame_features = 0;
  bool tilted = true;
  // Diagnostics: only the detection frames of the suite; every reported pose to a file.
  bool first_frames = false;
  std::string dump_path;
  for (int i = 1; i < argc; ++i) {
    // Options that take a value also require a following argument, so a trailing "--only" falls
    // through to the usage text and exit code 2, like an unknown option.
    if (std::strcmp(argv[i], "--quick") == 0) {
      quick = true;
    } else if (std::strcmp(argv[i], "--verbose") == 0) {
      verbose = true;
    } else if (std::strcmp(argv[i], "--detect-side") == 0 && i + 1 < argc) {
      detect_side = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--frame-features") == 0 && i + 1 < argc) {
      frame_features = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--no-tilted-views") == 0) {
      tilted = false;
    } else if (std::strcmp(argv[i], "--first-frames") == 0) {
      first_frames = true;
    } else if (std::strcmp(argv[i], "--dump") == 0 && i + 1 < argc) {
      dump_path = argv[++i];
    } else if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
      assets = argv[++i];
    } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
      only = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: bench_tracker [--quick] [--verbose] [--assets DIR] [--only NAME]\n"
                   "                     [--detect-side N] [--frame-features N] "
                   "[--no-tilted-views]\n"
                   "                     [--first-frames] [--dump FILE]\n"
                   "  --only NAME runs the scenarios whose names contain NAME (e.g. motion-blur,\n"
                   "  covered, four-images) and the parts named so: negatives, large-library,\n"
                   "  detector-choice, steep-entry\n"
                   "  --first-frames plays only each sequence's first frame (detection alone)\n"
                   "  --dump FILE writes every reported pose, exactly, to compare two builds\n");
      return 2;
    }
  }
  // Keeps OpenCV on one core for both sides, so the times compare work done rather than threads
  // used.
  cv::setNumThreads(1);
  // The quick run keeps four pictures: enough for the four-image figure and a swap.
  const bench::BenchImages images = bench::load_game_images(assets, quick ? 4 : 11);
  std::printf("tracker bench: %zu pictures, %s%s\n", images.library.count(), images.origin.c_str(),
              quick ? ", quick run" : "");
  // Shows the heading before the long silent stretch, even when the output goes to a pipe or file.
  std::fflush(stdout);

  bench::SuiteRun run;
  run.verbose = verbose;
  run.only = only;
  // Zero means not given and keeps the tracker's own default. Text that atoi cannot read also ends
  // up as zero.
  if (detect_side > 0) run.options.detect_max_side = detect_side;
  if (frame_features > 0) run.options.frame_features = frame_features;
  run.options.learn_tilted_views = tilted;
  run.first_frames = first_frames;
  if (!dump_path.empty()) {
    // Opened before any measuring, so a path that cannot be written ends the program at once
    // rather than after the whole suite.
    run.dump = std::fopen(dump_path.c_str(), "w");
    if (!run.dump) {
      std::fprintf(stderr, "bench_tracker: cannot write %s\n", dump_path.c_str());
      return 2;
    }
  }
  bench::run_suite(images.library, 0, quick, run);
  // Chosen independently of the game art: at most four photographs in a quick run, otherwise
  // eight.
  const bench::BenchImages photos = bench::load_photographs(quick ? 4 : 8);
  // The same minimum the quick run keeps for the four-image scenario; with fewer photographs the
  // whole second suite is left out.
  if (photos.library.count() >= 4) {
    std::printf("tracker bench: %zu pictures, %s\n", photos.library.count(), photos.origin.c_str());
    bench::run_suite(photos.library, 1, quick, run);
  } else {
    // An empty library's origin text already gives the reason. With one to three photographs it
    // would list them instead, so another text is used.
    std::printf(
        "tracker bench: photograph scenarios skipped: %s (scripts/setup.sh installs "
        "mate-backgrounds)\n",
        photos.library.empty() ? photos.origin.c_str() : "fewer than four photographs found");
  }
  std::fflush(stdout);
  const int negatives = quick ? 1000 : 10000;
  // Kept in a variable because the figures are printed much later and must appear exactly when
  // this part ran. First-frame runs leave it out whatever the filter says.
  const bool with_negatives = run.wanted("negatives") && !first_frames;
  // Found without the namespace prefix through argument-dependent lookup, since `run` is a bench
  // type.
  if (with_negatives) run_negatives(images.library, negatives, run);
  // Declared outside the branch because the result is printed near the end of main.
  bench::LargeLibrary big;
  const int large = quick ? 250 : 1000;
  // Every game picture is looked for once among the thousand.
  const int large_frames = static_cast<int>(images.library.count());
  const bool with_large = run.wanted("large-library") && !first_frames;
  if (with_large) {
    // Two frames in a quick run, otherwise one per game picture: eleven with the full set.
    big = bench::run_large_library(images.library, large, quick ? 2 : large_frames, run.options);
  }

  if (run.verbose) {
    bench::scenario_table(run);
    bench::miss_notes(run);
  }
  if (run.wanted("detector-choice") && !first_frames) {
    const bench::DetectorChoice choice = bench::compare_detectors(images.library, quick);
    std::printf(
        "(detector choice: %d frames, one picture each, tilts 0-60 degrees, 10-45%% of the "
        "frame; reference column is ORB)\n",
        choice.frames);
    // Shares from 0 to 1 are printed as percentages. The second value goes in the column used
    // elsewhere for the plain detector; here it holds ORB. A bound of 0 with ">=" cannot be
    // missed, so the figure is for information only.
    line("tracker akaze frames located within 5 px", 100 * choice.akaze_found,
         100 * choice.orb_found, "%", ">=", 0);
    // In the same way, 1e9 with "<=" is a bound no real time reaches: the cost is reported without
    // being held to a target.
    line("tracker akaze ms per frame detect and match", choice.akaze_ms, choice.orb_ms, "ms",
         "<=", 1e9);
  }
  if (run.wanted("steep-entry") && !first_frames) {
    // Uses the options built from the command line, so --detect-side, --frame-features and
    // --no-tilted-views change this part too.
    const bench::SteepEntry steep = bench::steep_entry(images.library, run.options, quick);
    std::printf("(steep entry: %d appearances already tilted 55-60 degrees)\n", steep.cases);
    line("tracker steep entries found within 3 frames", 100 * steep.ours, 100 * steep.reference,
         "%", ">=", 0);
  }
  const auto& o = run.ours;
  const auto& r = run.reference;

  // With --only, the figures of the parts left out are not printed rather than printed empty.
  if (!run.by_kind.empty()) {
    if (!run.only.empty())
      std::printf("(suite figures over the scenarios matching \"%s\")\n", run.only.c_str());
    bench::picture_notes(run);
    bench::scenario_lines(run);
    line("tracker frames within 5 px", 100 * o.share_within(5), 100 * r.share_within(5), "%",
         ">=", 97);
    line("tracker frames within 15 px", 100 * o.share_within(15), 100 * r.share_within(15), "%",
         ">=", 99);
    line("tracker median corner error", o.median_error(), r.median_error(), "px", "<=", 0.5);
    line("tracker jitter when still", o.jitter(), r.jitter(), "px", "<=", 0.5);
    line("tracker worst frames to added", o.worst_add_latency(), r.worst_add_latency(), "frames",
         "<=", 3);
    line("tracker appearances added within 3 frames", 100 * o.share_added_within(3),
         100 * r.share_added_within(3), "%", ">=", 100);
    line("tracker worst frames to removed", o.worst_remove_latency(), r.worst_remove_latency(),
         "frames", "<=", 5);
    line("tracker disappearances removed within 5 frames", 100 * o.share_removed_within(5),
         100 * r.share_removed_within(5), "%", ">=", 100);
  }
  // Tested apart from the suite's figures because "--only negatives" runs this part without any
  // scenario.
  if (with_negatives) {
    std::printf("(%d frames without any library picture)\n", o.negative_frames());
    line("tracker false report frames without the images", o.negative_false_frames(),
         r.negative_false_frames(), "frames", "<=", 0);
  }
  // These need scenario results again. The negatives' line above is placed between the two groups,
  // which is why the condition appears twice.
  if (!run.by_kind.empty()) {
    line("tracker swap mix-up frames", o.swap_mixups(), r.swap_mixups(), "frames", "<=", 0);
    line("tracker tracking reported out of view", o.false_frames_in_view_sequences(),
         r.false_frames_in_view_sequences(), "frames", "<=", 0);
    line("tracker ms per tracked frame with 4 images", o.mean_ms_four_tracked(),
         r.mean_ms_four_sequences(), "ms", "<=", 8);
    // The count is taken from the library because it varies: four references in a quick run,
    // eleven in a full one.
    const std::string over_game =
        "tracker ms per detection over " + std::to_string(images.library.count()) + " references";
    std::printf(
        "(detection: median over the first frames of %zu game-art sequences, the tracker reset "
        "before each, the plain detector on the same frames; the first frame left out as "
        "warm-up; means %.1f and %.1f ms)\n",
        run.ours_detect_ms.size(), mean(run.ours_detect_ms), mean(run.reference_detect_ms));
    // The median keeps a few slow frames from deciding the figure; the means are given in the note
    // above for comparison.
    line(over_game.c_str(), median(run.ours_detect_ms), median(run.reference_detect_ms), "ms",
         "<=", 25);
  }
  if (with_large) {
    const std::string over_large =
        "tracker ms per detection over " + std::to_string(large) + " references";
    const std::string found_large = "tracker found among " + std::to_string(large) + " references";
    std::printf(
        "(large library: median over %d frames, one pass left out as warm-up; the plain detector "
        "on the same frames)\n",
        quick ? 2 : large_frames);
    // Times come ready in milliseconds, while the found shares on the next line still need the
    // factor of 100.
    line(over_large.c_str(), big.ours_ms, big.reference_ms, "ms", "<=", 120);
    line(found_large.c_str(), 100 * big.ours_found, 100 * big.reference_found, "%", ">=", 0);
  }
  if (!run.by_kind.empty()) {
    line("tracker ms per frame over the suite", o.mean_ms_all(), r.mean_ms_all(), "ms", "<=", 1e9);
  }
  if (with_negatives) {
    // Negatives have a line of their own because their frames are 320x240, so their time is not
    // comparable with the suite's.
    line("tracker ms per frame at 320x240 without images", o.mean_ms_negative(),
         r.mean_ms_negative(), "ms", "<=", 1e9);
  }
  // Closing writes out what is still buffered. The pointer is set only when --dump was given.
  if (run.dump) std::fclose(run.dump);
  // Reached whatever the figures were: main does not turn a missed target into an exit code, so a
  // script has to read the printed lines.
  return 0;
}
