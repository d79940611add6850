// Tracker benchmark: the natural-feature tracker against a plain per-frame ORB + homography
// detector on a synthetic suite of the game's pictures and of photographs that are not our art,
// one core, 640x480.
//   bench_tracker [--quick] [--assets DIR] [--only NAME]

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "bench_images.h"
#include "detector_choice.h"
#include "engine/ar/feature_image_tracker.h"
#include "engine/ar/synthetic_pictures.h"
#include "engine/ar/virtual_camera.h"
#include "frame_effects.h"
#include "orb_reference_detector.h"
#include "sequence.h"
#include "tracker_metrics.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Detection times are given as medians: on a shared machine a few passes are slowed by other
// work, and a mean would follow them.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t h = v.size() / 2;
  return v.size() % 2 ? v[h] : 0.5 * (v[h - 1] + v[h]);
}

double mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

void line(const char* name, double value, double reference, const char* unit, const char* op,
          double target) {
  const double ratio = reference != 0 ? value / reference : std::numeric_limits<double>::infinity();
  // Every bound here holds the value itself, in its unit.
  std::printf("bench %s: %.3f %s; reference %.3f %s; ratio %.3f; target %s %g %s\n", name, value,
              unit, reference, unit, ratio, op, target, unit);
  std::fflush(stdout);
}

cv::Mat mat_of(engine::CameraFrame& f) {
  return cv::Mat(f.height, f.width, CV_8UC3, f.pixels.data());
}

// A cluttered backdrop with a few pictures that are in no library, so the detectors meet
// texture that looks like a print but is not one of theirs.
engine::CameraFrame scene_backdrop(unsigned seed, int width, int height, int distractors) {
  engine::CameraFrame frame = engine::make_backdrop(seed, width, height);
  cv::Mat img = mat_of(frame);
  cv::RNG rng(seed);
  for (int d = 0; d < distractors; ++d) {
    engine::CameraFrame pic = engine::make_textured_picture(90000 + seed * 7 + d, 300, 400);
    cv::Mat p = mat_of(pic);
    const float w = static_cast<float>(rng.uniform(0.15, 0.35) * width);
    const float h = w * 4.0f / 3.0f;
    const cv::Point2f c(static_cast<float>(rng.uniform(0.0, 1.0) * width),
                        static_cast<float>(rng.uniform(0.0, 1.0) * height));
    const float a = static_cast<float>(rng.uniform(0.0, CV_2PI));
    const cv::Point2f u(std::cos(a) * w / 2, std::sin(a) * w / 2);
    const cv::Point2f v(-std::sin(a) * h / 2, std::cos(a) * h / 2);
    const cv::Point2f src[4] = {{0, 0}, {300, 0}, {300, 400}, {0, 400}};
    const cv::Point2f dst[4] = {c - u - v, c + u - v, c + u + v, c - u + v};
    cv::Mat warped, mask;
    const cv::Mat h_m = cv::getPerspectiveTransform(src, dst);
    cv::warpPerspective(p, warped, h_m, img.size());
    cv::warpPerspective(cv::Mat(p.size(), CV_8U, cv::Scalar(255)), mask, h_m, img.size());
    warped.copyTo(img, mask);
  }
  return frame;
}

struct Run {
  bool verbose = false;
  // Runs only the scenarios and parts whose names contain this (all when empty).
  std::string only;
  bool wanted(const std::string& name) const {
    return only.empty() || name.find(only) != std::string::npos;
  }
  engine::FeatureTrackerOptions options;
  // Keyed by (picture set, sequence kind); set 0 is the game's art, 1 the photographs.
  std::map<std::pair<int, int>, std::pair<bench::TrackerMetrics, bench::TrackerMetrics>> by_kind;
  // The tracker alone, per picture and scenario: keyed by (set, picture, sequence kind), each
  // picture counted as a library of one so the others' frames do not dilute it.
  std::map<std::tuple<int, int, int>, bench::TrackerMetrics> by_picture;
  std::map<std::pair<int, int>, std::string> picture_names;
  bench::TrackerMetrics ours;
  bench::TrackerMetrics reference;
  // Both detectors on the same frames: the first of each game-art sequence, the tracker reset
  // before it so it searches the whole library.
  std::vector<double> ours_detect_ms, reference_detect_ms;
  // The pictures of each set, for the breakdown of misses.
  std::map<int, std::vector<std::string>> names;
};

// The cover of a plan, moved from the picture's unit square onto where its corners fall.
std::vector<engine::Vec2> cover_in_frame(const std::vector<engine::Vec2>& cover,
                                         const std::array<engine::Vec2, 4>& corners) {
  const cv::Point2f unit[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  cv::Point2f quad[4];
  for (int k = 0; k < 4; ++k) quad[k] = {corners[k].x, corners[k].y};
  const cv::Matx33d h = cv::getPerspectiveTransform(unit, quad);
  std::vector<engine::Vec2> out;
  for (const auto& p : cover) {
    const cv::Vec3d q = h * cv::Vec3d(p.x, p.y, 1.0);
    out.push_back({static_cast<float>(q[0] / q[2]), static_cast<float>(q[1] / q[2])});
  }
  return out;
}

void run_suite(const engine::ReferenceImageLibrary& lib, int set, bool quick, Run& run) {
  const auto suite = bench::make_suite(lib, quick);
  if (std::none_of(suite.begin(), suite.end(),
                   [&](const bench::Sequence& s) { return run.wanted(bench::kind_name(s.kind)); }))
    return;
  engine::FeatureImageTracker tracker(lib, run.options);
  bench::OrbReferenceDetector reference(lib);
  engine::VirtualCamera camera(lib);
  const std::size_t n = lib.count();
  for (std::size_t i = 0; i < n; ++i) run.names[set].push_back(lib.name(i));
  bool warm = false;  // the tracker's and the detector's first frames pay for their set-up
  for (const auto& seq : suite) {
    if (!run.wanted(bench::kind_name(seq.kind))) continue;
    camera.set_background(scene_backdrop(seq.seed, 640, 480, 2));
    tracker.reset();
    run.ours.begin_sequence(seq.kind, n);
    run.reference.begin_sequence(seq.kind, n);
    // Each sequence counts for its picture set and for all sets together (set -1).
    auto& kind = run.by_kind[{set, static_cast<int>(seq.kind)}];
    auto& any_set = run.by_kind[{-1, static_cast<int>(seq.kind)}];
    for (auto* k : {&kind, &any_set}) {
      k->first.begin_sequence(seq.kind, n);
      k->second.begin_sequence(seq.kind, n);
    }
    std::vector<int> pictures;
    for (const auto& plan : seq.frames) {
      for (const auto& p : plan.shown) {
        if (std::find(pictures.begin(), pictures.end(), p.image) == pictures.end())
          pictures.push_back(p.image);
      }
    }
    for (int i : pictures) {
      run.picture_names[{set, i}] = lib.name(static_cast<std::size_t>(i));
      run.by_picture[{set, i, static_cast<int>(seq.kind)}].begin_sequence(seq.kind, 1);
    }
    for (std::size_t f = 0; f < seq.frames.size(); ++f) {
      const bench::FramePlan& plan = seq.frames[f];
      for (std::size_t i = 0; i < n; ++i) camera.hide(lib.name(i));
      for (const auto& p : plan.shown) {
        const std::string& name = lib.name(static_cast<std::size_t>(p.image));
        camera.place_facing(name, {p.cx, p.cy}, p.width);
        camera.spin(name, p.spin);
        camera.tilt(name, p.tilt_x, p.tilt_y);
      }
      bench::FrameEffects effects = plan.effects;
      if (!plan.cover.empty() && !plan.shown.empty()) {
        const std::string& held = lib.name(static_cast<std::size_t>(plan.shown.front().image));
        if (const auto c = camera.corners(held)) effects.occluder = cover_in_frame(plan.cover, *c);
      }
      std::vector<bench::Truth> truth(n);
      for (std::size_t i = 0; i < n; ++i) {
        if (const auto c = camera.corners(lib.name(i))) {
          truth[i].corners = *c;
          truth[i].visible = camera.visible_share(lib.name(i)) *
                             (1.0f - bench::occluded_share(*c, effects.occluder));
        }
      }
      engine::CameraFrame frame = camera.render(static_cast<double>(f) / 30.0);
      bench::apply_effects(frame, effects, seq.seed * 1000u + static_cast<unsigned>(f));

      std::vector<bench::Observation> ours(n), theirs(n);
      auto start = Clock::now();
      const auto report = tracker.process(frame, camera.intrinsics());
      const double ms = ms_since(start);
      for (const auto* list : {&report.added, &report.updated}) {
        for (const auto& t : *list) {
          const auto index = lib.index_of(t.reference_name);
          if (!index) continue;
          ours[*index] = {true, t.state == engine::TrackingState::Tracking, t.corners};
        }
      }
      start = Clock::now();
      const auto found = reference.detect(frame);
      const double ref_ms = ms_since(start);
      if (f == 0 && set == 0 && warm) {
        run.ours_detect_ms.push_back(ms);
        run.reference_detect_ms.push_back(ref_ms);
      }
      warm = true;
      for (const auto& d : found) {
        theirs[static_cast<std::size_t>(d.index)] = {true, true, d.corners};
      }
      run.ours.add_frame(truth, ours, ms);
      run.reference.add_frame(truth, theirs, ref_ms);
      for (auto* k : {&kind, &any_set}) {
        k->first.add_frame(truth, ours, ms);
        k->second.add_frame(truth, theirs, ref_ms);
      }
      for (int i : pictures) {
        run.by_picture[{set, i, static_cast<int>(seq.kind)}].add_frame(
            {truth[static_cast<std::size_t>(i)]}, {ours[static_cast<std::size_t>(i)]}, ms);
      }
    }
    run.ours.end_sequence();
    run.reference.end_sequence();
    for (auto* k : {&kind, &any_set}) {
      k->first.end_sequence();
      k->second.end_sequence();
    }
    for (int i : pictures) run.by_picture[{set, i, static_cast<int>(seq.kind)}].end_sequence();
  }
}

// Note lines, one per picture: its frames within 5 px and its slowest find, per scenario, so a
// picture the tracker misses stands out from the suite's average.
void picture_notes(const Run& run) {
  for (const auto& [id, name] : run.picture_names) {
    std::string text;
    for (const auto& [key, m] : run.by_picture) {
      if (std::get<0>(key) != id.first || std::get<1>(key) != id.second) continue;
      char part[96];
      std::snprintf(part, sizeof part, " %s %.0f%%/%d",
                    bench::kind_name(static_cast<bench::SequenceKind>(std::get<2>(key))),
                    100 * m.share_within(5), m.worst_add_latency());
      text += part;
    }
    std::printf("(%s \"%s\", within 5 px / worst frames to added:%s)\n",
                id.first == 0 ? "game art" : "photograph", name.c_str(), text.c_str());
  }
}

// Frames of cluttered scenes with none of the library's pictures, filmed by a moving camera.
void run_negatives(const engine::ReferenceImageLibrary& lib, int frames, Run& run) {
  constexpr int kWidth = 320, kHeight = 240, kPerShot = 50;
  engine::FeatureImageTracker tracker(lib, run.options);
  bench::OrbReferenceDetector reference(lib);
  const engine::CameraIntrinsics k = engine::CameraIntrinsics::for_frame(kWidth, kHeight);
  std::vector<engine::CameraFrame> scenes;
  for (unsigned s = 0; s < 40; ++s) scenes.push_back(scene_backdrop(7000 + s, 960, 720, 4));
  cv::RNG rng(4242);
  for (int f = 0; f < frames; ++f) {
    const int shot = f / kPerShot, step = f % kPerShot;
    if (step == 0) tracker.reset();
    engine::CameraFrame& scene = scenes[static_cast<std::size_t>(shot) % scenes.size()];
    const double t = static_cast<double>(step) / kPerShot;
    const double angle = 20.0 * std::sin(CV_2PI * t + shot);
    const double zoom = 0.5 + 0.25 * std::sin(CV_PI * t + 0.3 * shot);
    const cv::Point2f centre(static_cast<float>(480 + 200 * std::sin(0.7 * shot + t * 2)),
                             static_cast<float>(360 + 150 * std::cos(1.3 * shot + t * 2)));
    cv::Mat m = cv::getRotationMatrix2D(centre, angle, zoom);
    m.at<double>(0, 2) += kWidth / 2.0 - centre.x;
    m.at<double>(1, 2) += kHeight / 2.0 - centre.y;
    engine::CameraFrame frame;
    frame.width = kWidth, frame.height = kHeight;
    frame.pixels.resize(kWidth * kHeight * 3);
    cv::Mat out = mat_of(frame);
    cv::warpAffine(mat_of(scene), out, m, out.size(), cv::INTER_AREA, cv::BORDER_REFLECT);
    bench::FrameEffects fx;
    fx.jpeg_quality = f % 3 == 0 ? 60 : 0;
    bench::apply_effects(frame, fx, static_cast<unsigned>(f));

    auto start = Clock::now();
    const auto report = tracker.process(frame, k);
    run.ours.add_negative_frame(!report.added.empty() || !report.updated.empty(), ms_since(start));
    start = Clock::now();
    const auto found = reference.detect(frame);
    run.reference.add_negative_frame(!found.empty(), ms_since(start));
    (void)rng;
  }
}

// One detection pass over a library of a thousand pictures, on frames showing one of the game's;
// median times after one pass left out as warm-up, share of frames where the shown one is found.
void run_large_library(const engine::ReferenceImageLibrary& game, int size, int frames,
                       const engine::FeatureTrackerOptions& options, double& ours_ms,
                       double& ref_ms, double& ours_found, double& ref_found) {
  engine::ReferenceImageLibrary big;
  for (std::size_t i = 0; i < game.count(); ++i) big.add(game.image(i));
  engine::ReferenceImageLibrary extra =
      bench::make_synthetic_library(size - static_cast<int>(game.count()), 20000, 300, 400, 0.3f);
  for (std::size_t i = 0; i < extra.count(); ++i) big.add(extra.image(i));
  engine::FeatureImageTracker tracker(big, options);
  bench::OrbReferenceDetector reference(big);
  engine::VirtualCamera camera(game);
  ours_ms = ref_ms = ours_found = ref_found = 0;
  std::vector<double> ours_times, ref_times;
  for (int f = 0; f < frames; ++f) {
    const std::size_t which = static_cast<std::size_t>(f) % game.count();
    for (std::size_t i = 0; i < game.count(); ++i) camera.hide(game.name(i));
    camera.set_background(scene_backdrop(300u + static_cast<unsigned>(f), 640, 480, 2));
    camera.place_facing(game.name(which), {300.0f + 10 * f, 250}, 220);
    camera.spin(game.name(which), 25.0f * f);
    camera.tilt(game.name(which), 15, 0);
    engine::CameraFrame frame = camera.render();
    bench::apply_effects(frame, {}, static_cast<unsigned>(f));
    if (f == 0) {
      tracker.process(frame, camera.intrinsics());
      reference.detect(frame);
    }
    tracker.reset();
    auto start = Clock::now();
    const auto report = tracker.process(frame, camera.intrinsics());
    ours_times.push_back(ms_since(start));
    for (const auto& t : report.added) ours_found += t.reference_name == game.name(which) ? 1 : 0;
    start = Clock::now();
    const auto found = reference.detect(frame);
    ref_times.push_back(ms_since(start));
    for (const auto& d : found)
      ref_found += big.name(static_cast<std::size_t>(d.index)) == game.name(which) ? 1 : 0;
  }
  ours_ms = median(ours_times), ref_ms = median(ref_times);
  ours_found /= frames, ref_found /= frames;
}

bool is_hard(bench::SequenceKind kind) {
  using K = bench::SequenceKind;
  return kind == K::MotionBlur || kind == K::Occlusion || kind == K::CoveredEdge ||
         kind == K::CoveredCorner || kind == K::CoveredBand;
}

// One pair of lines per scenario over every picture set; the motion-blur and occlusion ones
// also per set, since photographs nobody tuned for are where trackers differ most.
void scenario_lines(const Run& run) {
  for (const auto& [key, m] : run.by_kind) {
    const auto kind = static_cast<bench::SequenceKind>(key.second);
    if (key.first >= 0 && !is_hard(kind)) continue;
    if (key.first >= 0 && run.by_kind.count({1, key.second}) == 0) continue;  // one set only
    const std::string on = key.first < 0 ? "" : key.first == 0 ? " on game art" : " on photographs";
    const std::string name = std::string("tracker ") + bench::kind_name(kind) + on;
    line((name + " frames within 5 px").c_str(), 100 * m.first.share_within(5),
         100 * m.second.share_within(5), "%", ">=", is_hard(kind) ? 95 : 0);
    if (key.first < 0) {
      line((name + " frames within 15 px").c_str(), 100 * m.first.share_within(15),
           100 * m.second.share_within(15), "%", ">=", 0);
    }
  }
}

// Where the tracker's frames beyond 5 px went, per scenario and picture set, then per picture
// wherever one missed: off (reported, wrong place), limited (held without confirmation),
// dropped (lost after it had been followed), never (not found since it came into sight).
void miss_notes(const Run& run) {
  for (const auto& [key, m] : run.by_kind) {
    if (key.first < 0) continue;
    bench::Misses all;
    std::string pictures;
    const auto& misses = m.first.misses();
    for (std::size_t i = 0; i < misses.size(); ++i) {
      const bench::Misses& p = misses[i];
      all.counted += p.counted, all.within += p.within, all.off += p.off;
      all.limited += p.limited, all.dropped += p.dropped, all.never += p.never;
      if (p.within == p.counted) continue;
      char buf[160];
      std::snprintf(buf, sizeof buf, "; %s %d/%d off %d limited %d dropped %d never %d",
                    run.names.at(key.first)[i].c_str(), p.within, p.counted, p.off, p.limited,
                    p.dropped, p.never);
      pictures += buf;
    }
    std::printf("(misses %s %s: %d/%d within 5 px, off %d, limited %d, dropped %d, never %d%s)\n",
                bench::kind_name(static_cast<bench::SequenceKind>(key.second)),
                key.first == 0 ? "on game art" : "on photographs", all.within, all.counted, all.off,
                all.limited, all.dropped, all.never, pictures.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool quick = false;
  bool verbose = false;
  std::string assets, only;
  // Tuning knobs, for measuring alternatives to the defaults.
  int detect_side = 0, frame_features = 0;
  bool tilted = true;
  for (int i = 1; i < argc; ++i) {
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
    } else if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
      assets = argv[++i];
    } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
      only = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: bench_tracker [--quick] [--verbose] [--assets DIR] [--only NAME]\n"
                   "                     [--detect-side N] [--frame-features N] "
                   "[--no-tilted-views]\n"
                   "  --only NAME runs the scenarios whose names contain NAME (e.g. motion-blur,\n"
                   "  covered, four-images) and the parts named so: negatives, large-library,\n"
                   "  detector-choice, steep-entry\n");
      return 2;
    }
  }
  cv::setNumThreads(1);
  // The quick run keeps four pictures: enough for the four-image figure and a swap.
  const bench::BenchImages images = bench::load_game_images(assets, quick ? 4 : 11);
  std::printf("tracker bench: %zu pictures, %s%s\n", images.library.count(), images.origin.c_str(),
              quick ? ", quick run" : "");
  std::fflush(stdout);

  Run run;
  run.verbose = verbose;
  run.only = only;
  if (detect_side > 0) run.options.detect_max_side = detect_side;
  if (frame_features > 0) run.options.frame_features = frame_features;
  run.options.learn_tilted_views = tilted;
  run_suite(images.library, 0, quick, run);
  const bench::BenchImages photos = bench::load_photographs(quick ? 4 : 8);
  if (photos.library.count() >= 4) {
    std::printf("tracker bench: %zu pictures, %s\n", photos.library.count(), photos.origin.c_str());
    run_suite(photos.library, 1, quick, run);
  } else {
    std::printf(
        "tracker bench: photograph scenarios skipped: %s (scripts/setup.sh installs "
        "mate-backgrounds)\n",
        photos.library.empty() ? photos.origin.c_str() : "fewer than four photographs found");
  }
  std::fflush(stdout);
  const int negatives = quick ? 1000 : 10000;
  const bool with_negatives = run.wanted("negatives");
  if (with_negatives) run_negatives(images.library, negatives, run);
  double big_ms = 0, big_ref_ms = 0, big_found = 0, big_ref_found = 0;
  const int large = quick ? 250 : 1000;
  // Every game picture is looked for once among the thousand.
  const int large_frames = static_cast<int>(images.library.count());
  const bool with_large = run.wanted("large-library");
  if (with_large) {
    run_large_library(images.library, large, quick ? 2 : large_frames, run.options, big_ms,
                      big_ref_ms, big_found, big_ref_found);
  }

  if (run.verbose) {
    for (const auto& [key, m] : run.by_kind) {
      std::printf(
          "  %-9s %-16s ours 5px %5.1f%% 15px %5.1f%% median %.2f add<=%d rem<=%d ms %.2f | "
          "reference 5px %5.1f%% 15px %5.1f%% median %.2f ms %.2f\n",
          key.first < 0    ? "all"
          : key.first == 0 ? "game art"
                           : "photos",
          bench::kind_name(static_cast<bench::SequenceKind>(key.second)),
          100 * m.first.share_within(5), 100 * m.first.share_within(15), m.first.median_error(),
          m.first.worst_add_latency(), m.first.worst_remove_latency(), m.first.mean_ms_all(),
          100 * m.second.share_within(5), 100 * m.second.share_within(15), m.second.median_error(),
          m.second.mean_ms_all());
    }
  }
  if (run.verbose) miss_notes(run);
  if (run.wanted("detector-choice")) {
    const bench::DetectorChoice choice = bench::compare_detectors(images.library, quick);
    std::printf(
        "(detector choice: %d frames, one picture each, tilts 0-60 degrees, 10-45%% of the "
        "frame; reference column is ORB)\n",
        choice.frames);
    line("tracker akaze frames located within 5 px", 100 * choice.akaze_found,
         100 * choice.orb_found, "%", ">=", 0);
    line("tracker akaze ms per frame detect and match", choice.akaze_ms, choice.orb_ms, "ms",
         "<=", 1e9);
  }
  if (run.wanted("steep-entry")) {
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
    picture_notes(run);
    scenario_lines(run);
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
  if (with_negatives) {
    std::printf("(%d frames without any library picture)\n", o.negative_frames());
    line("tracker false report frames without the images", o.negative_false_frames(),
         r.negative_false_frames(), "frames", "<=", 0);
  }
  if (!run.by_kind.empty()) {
    line("tracker swap mix-up frames", o.swap_mixups(), r.swap_mixups(), "frames", "<=", 0);
    line("tracker tracking reported out of view", o.false_frames_in_view_sequences(),
         r.false_frames_in_view_sequences(), "frames", "<=", 0);
    line("tracker ms per tracked frame with 4 images", o.mean_ms_four_tracked(),
         r.mean_ms_four_sequences(), "ms", "<=", 8);
    const std::string over_game =
        "tracker ms per detection over " + std::to_string(images.library.count()) + " references";
    std::printf(
        "(detection: median over the first frames of %zu game-art sequences, the tracker reset "
        "before each, the plain detector on the same frames; the first frame left out as "
        "warm-up; means %.1f and %.1f ms)\n",
        run.ours_detect_ms.size(), mean(run.ours_detect_ms), mean(run.reference_detect_ms));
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
    line(over_large.c_str(), big_ms, big_ref_ms, "ms", "<=", 120);
    line(found_large.c_str(), 100 * big_found, 100 * big_ref_found, "%", ">=", 0);
  }
  if (!run.by_kind.empty()) {
    line("tracker ms per frame over the suite", o.mean_ms_all(), r.mean_ms_all(), "ms", "<=", 1e9);
  }
  if (with_negatives) {
    line("tracker ms per frame at 320x240 without images", o.mean_ms_negative(),
         r.mean_ms_negative(), "ms", "<=", 1e9);
  }
  return 0;
}
