/*
 * Plays the synthetic sequences to the tracker and to the plain ORB detector and records accuracy
 * and time for both. For a frame, the camera places the pictures, the truth is read from it, the
 * effects are applied to the rendered image, and both detectors then get that same image. Further
 * runs feed scenes without library pictures, to count false finds, and a library padded with
 * synthetic pictures, to see how detection scales. The results gather in the caller's SuiteRun or
 * are returned.
 */
#include "suite_run.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "bench_images.h"
#include "engine/ar/feature_image_tracker.h"
#include "engine/ar/synthetic_pictures.h"
#include "engine/ar/virtual_camera.h"
#include "frame_effects.h"
#include "orb_reference_detector.h"
#include "sequence.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The Mat shares the frame's pixels, so drawing into it changes the frame. The frame must hold
// three bytes per pixel and must not be resized while the Mat is in use.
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
    // Neighbouring backdrop seeds are 7 apart here, so up to seven distractors per backdrop never
    // repeat a neighbour's picture seed.
    engine::CameraFrame pic = engine::make_textured_picture(90000 + seed * 7 + d, 300, 400);
    cv::Mat p = mat_of(pic);
    const float w = static_cast<float>(rng.uniform(0.15, 0.35) * width);
    const float h = w * 4.0f / 3.0f;
    const cv::Point2f c(static_cast<float>(rng.uniform(0.0, 1.0) * width),
                        static_cast<float>(rng.uniform(0.0, 1.0) * height));
    const float a = static_cast<float>(rng.uniform(0.0, CV_2PI));
    // u and v are half the picture's width and height, turned by a; adding and subtracting them
    // from the centre gives the corners in the same order as src.
    const cv::Point2f u(std::cos(a) * w / 2, std::sin(a) * w / 2);
    const cv::Point2f v(-std::sin(a) * h / 2, std::cos(a) * h / 2);
    const cv::Point2f src[4] = {{0, 0}, {300, 0}, {300, 400}, {0, 400}};
    const cv::Point2f dst[4] = {c - u - v, c + u - v, c + u + v, c - u + v};
    cv::Mat warped, mask;
    const cv::Mat h_m = cv::getPerspectiveTransform(src, dst);
    cv::warpPerspective(p, warped, h_m, img.size());
    // A white sheet warped the same way marks which pixels belong to the picture. Without the
    // mask, the black surround of the warped image would wipe out the backdrop.
    cv::warpPerspective(cv::Mat(p.size(), CV_8U, cv::Scalar(255)), mask, h_m, img.size());
    warped.copyTo(img, mask);
  }
  return frame;
}

// The cover of a plan, moved from the picture's unit square onto where its corners fall.
std::vector<engine::Vec2> cover_in_frame(const std::vector<engine::Vec2>& cover,
                                         const std::array<engine::Vec2, 4>& corners) {
  const cv::Point2f unit[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  cv::Point2f quad[4];
  // The corners must run top left, top right, bottom right, bottom left to pair up with the unit
  // square.
  for (int k = 0; k < 4; ++k) quad[k] = {corners[k].x, corners[k].y};
  const cv::Matx33d h = cv::getPerspectiveTransform(unit, quad);
  std::vector<engine::Vec2> out;
  for (const auto& p : cover) {
    // Dividing by the third component applies the perspective, so the cover foreshortens with the
    // picture; points beyond 0..1 are carried outside its edges by the same mapping.
    const cv::Vec3d q = h * cv::Vec3d(p.x, p.y, 1.0);
    out.push_back({static_cast<float>(q[0] / q[2]), static_cast<float>(q[1] / q[2])});
  }
  return out;
}

void dump_poses(std::FILE* out, int set, std::size_t frame, const std::vector<Observation>& seen) {
  std::fprintf(out, "%d %zu", set, frame);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    if (!seen[i].listed) continue;
    std::fprintf(out, " | %zu %d", i, seen[i].tracking ? 1 : 0);
    // Hexadecimal floats lose no bits, so dumps of two runs can be compared exactly.
    for (const auto& c : seen[i].corners) std::fprintf(out, " %a %a", c.x, c.y);
  }
  std::fputc('\n', out);
}

}  // namespace

// Detection times are given as medians: on a shared machine a few passes are slowed by other
// work, and a mean would follow them.
double median(std::vector<double> v) {
  // Works on its own copy, since sorting would disturb the caller's order. An empty list gives 0,
  // and an even count averages the middle two: {1, 3} gives 2.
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

void run_suite(const engine::ReferenceImageLibrary& lib, int set, bool quick, SuiteRun& run) {
  const auto suite = make_suite(lib, quick);
  // Leaves before the tracker and the detector are built, as learning the library would be wasted
  // if no scenario is wanted.
  if (std::none_of(suite.begin(), suite.end(),
                   [&](const Sequence& s) { return run.wanted(kind_name(s.kind)); }))
    return;
  engine::FeatureImageTracker tracker(lib, run.options);
  OrbReferenceDetector reference(lib);
  engine::VirtualCamera camera(lib);
  const std::size_t n = lib.count();
  // Names are appended in library order and later looked up by picture index, so a set should be
  // run only once per SuiteRun.
  for (std::size_t i = 0; i < n; ++i) run.names[set].push_back(lib.name(i));
  bool warm = false;  // the tracker's and the detector's first frames pay for their set-up
  for (const auto& seq : suite) {
    if (!run.wanted(kind_name(seq.kind))) continue;
    camera.set_background(scene_backdrop(seq.seed, 640, 480, 2));
    // Sequences are unrelated, so nothing followed in the previous one may carry over.
    tracker.reset();
    run.ours.begin_sequence(seq.kind, n);
    run.reference.begin_sequence(seq.kind, n);
    // Each sequence counts for its picture set and for all sets together (set -1).
    auto& kind = run.by_kind[{set, static_cast<int>(seq.kind)}];
    // Both references are held for the whole sequence, so by_kind must be a container that keeps
    // references valid when another key is inserted.
    auto& any_set = run.by_kind[{-1, static_cast<int>(seq.kind)}];
    for (auto* k : {&kind, &any_set}) {
      k->first.begin_sequence(seq.kind, n);
      k->second.begin_sequence(seq.kind, n);
    }
    // The distinct pictures this sequence shows. Only these get an entry in by_picture, so a
    // picture is not judged on scenarios it takes no part in; a swap sequence yields two.
    std::vector<int> pictures;
    for (const auto& plan : seq.frames) {
      for (const auto& p : plan.shown) {
        if (std::find(pictures.begin(), pictures.end(), p.image) == pictures.end())
          pictures.push_back(p.image);
      }
    }
    for (int i : pictures) {
      run.by_picture[{set, i, static_cast<int>(seq.kind)}].begin_sequence(seq.kind, 1);
    }
    const std::size_t played =
        run.first_frames ? std::min<std::size_t>(1, seq.frames.size()) : seq.frames.size();
    for (std::size_t f = 0; f < played; ++f) {
      const FramePlan& plan = seq.frames[f];
      // Everything is hidden first, because the camera keeps its placements between frames and a
      // swapped-out picture would otherwise stay in view.
      for (std::size_t i = 0; i < n; ++i) camera.hide(lib.name(i));
      for (const auto& p : plan.shown) {
        const std::string& name = lib.name(static_cast<std::size_t>(p.image));
        camera.place_facing(name, {p.cx, p.cy}, p.width);
        camera.spin(name, p.spin);
        camera.tilt(name, p.tilt_x, p.tilt_y);
      }
      FrameEffects effects = plan.effects;
      // A cover is given in picture coordinates and can only be resolved once the picture is
      // placed. It then replaces the plan's own occluder.
      if (!plan.cover.empty() && !plan.shown.empty()) {
        const std::string& held = lib.name(static_cast<std::size_t>(plan.shown.front().image));
        if (const auto c = camera.corners(held)) effects.occluder = cover_in_frame(plan.cover, *c);
      }
      std::vector<Truth> truth(n);
      for (std::size_t i = 0; i < n; ++i) {
        if (const auto c = camera.corners(lib.name(i))) {
          truth[i].corners = *c;
          // The two losses are multiplied: a share of 0.8 from the camera with 0.25 of the picture
          // occluded gives 0.6. The local effects are used, not the plan's, so that a moved cover
          // counts.
          truth[i].visible =
              camera.visible_share(lib.name(i)) * (1.0f - occluded_share(*c, effects.occluder));
        }
      }
      engine::CameraFrame frame = camera.render(static_cast<double>(f) / 30.0);
      // A separate seed per frame, repeatable between runs: frame 3 of the sequence seeded 500
      // uses 500003. Seeds stay distinct while a sequence has under 1000 frames.
      apply_effects(frame, effects, seq.seed * 1000u + static_cast<unsigned>(f));

      std::vector<Observation> ours(n), theirs(n);
      auto start = Clock::now();
      const auto report = tracker.process(frame, camera.intrinsics());
      const double ms = ms_since(start);
      // New and continued pictures count alike. A picture held in a state other than Tracking is
      // still listed, but with its tracking flag off.
      for (const auto* list : {&report.added, &report.updated}) {
        for (const auto& t : *list) {
          const auto index = lib.index_of(t.reference_name);
          if (!index) continue;
          ours[*index] = {true, t.state == engine::TrackingState::Tracking, t.corners};
        }
      }
      if (run.dump) dump_poses(run.dump, set, f, ours);
      start = Clock::now();
      const auto found = reference.detect(frame);
      const double ref_ms = ms_since(start);
      // A sequence's first frame follows a reset, so its time is that of detection from nothing.
      // Only set 0 is sampled, and the very first frame played is left out.
      if (f == 0 && set == 0 && warm) {
        run.ours_detect_ms.push_back(ms);
        run.reference_detect_ms.push_back(ref_ms);
      }
      warm = true;
      for (const auto& d : found) {
        // The plain detector has no weaker state, so whatever it finds counts as tracking.
        theirs[static_cast<std::size_t>(d.index)] = {true, true, d.corners};
      }
      run.ours.add_frame(truth, ours, ms);
      run.reference.add_frame(truth, theirs, ref_ms);
      for (auto* k : {&kind, &any_set}) {
        k->first.add_frame(truth, ours, ms);
        k->second.add_frame(truth, theirs, ref_ms);
      }
      for (int i : pictures) {
        // These statistics were begun with a single picture, so truth and observation are passed
        // as lists of one.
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

// No library picture is placed in these scenes, so anything either detector reports is a false
// find.
void run_negatives(const engine::ReferenceImageLibrary& lib, int frames, SuiteRun& run) {
  constexpr int kWidth = 320, kHeight = 240, kPerShot = 50;
  engine::FeatureImageTracker tracker(lib, run.options);
  OrbReferenceDetector reference(lib);
  const engine::CameraIntrinsics k = engine::CameraIntrinsics::for_frame(kWidth, kHeight);
  std::vector<engine::CameraFrame> scenes;
  for (unsigned s = 0; s < 40; ++s) scenes.push_back(scene_backdrop(7000 + s, 960, 720, 4));
  cv::RNG rng(4242);
  for (int f = 0; f < frames; ++f) {
    const int shot = f / kPerShot, step = f % kPerShot;
    // A new shot every 50 frames acts as a cut: the scene changes and the tracker starts afresh.
    if (step == 0) tracker.reset();
    engine::CameraFrame& scene = scenes[static_cast<std::size_t>(shot) % scenes.size()];
    const double t = static_cast<double>(step) / kPerShot;
    const double angle = 20.0 * std::sin(CV_2PI * t + shot);
    const double zoom = 0.5 + 0.25 * std::sin(CV_PI * t + 0.3 * shot);
    const cv::Point2f centre(static_cast<float>(480 + 200 * std::sin(0.7 * shot + t * 2)),
                             static_cast<float>(360 + 150 * std::cos(1.3 * shot + t * 2)));
    cv::Mat m = cv::getRotationMatrix2D(centre, angle, zoom);
    // The rotation leaves centre where it was; this shift then moves it to the middle of the
    // output. For a centre of (480, 360) it adds -320 and -240, landing on (160, 120).
    m.at<double>(0, 2) += kWidth / 2.0 - centre.x;
    m.at<double>(1, 2) += kHeight / 2.0 - centre.y;
    engine::CameraFrame frame;
    frame.width = kWidth, frame.height = kHeight;
    frame.pixels.resize(kWidth * kHeight * 3);
    cv::Mat out = mat_of(frame);
    // Mirrors the scene past its border. At zoom 0.25 the 320-pixel view spans 1280 scene pixels,
    // more than the 960 there are, and a plain border would leave areas without texture.
    cv::warpAffine(mat_of(scene), out, m, out.size(), cv::INTER_AREA, cv::BORDER_REFLECT);
    FrameEffects fx;
    fx.jpeg_quality = f % 3 == 0 ? 60 : 0;
    apply_effects(frame, fx, static_cast<unsigned>(f));

    auto start = Clock::now();
    const auto report = tracker.process(frame, k);
    run.ours.add_negative_frame(!report.added.empty() || !report.updated.empty(), ms_since(start));
    start = Clock::now();
    const auto found = reference.detect(frame);
    run.reference.add_negative_frame(!found.empty(), ms_since(start));
    (void)rng;
  }
}

LargeLibrary run_large_library(const engine::ReferenceImageLibrary& game, int size, int frames,
                               const engine::FeatureTrackerOptions& options) {
  engine::ReferenceImageLibrary big;
  // The game pictures go in first and synthetic ones fill up to size, which must therefore be no
  // smaller than the game library.
  for (std::size_t i = 0; i < game.count(); ++i) big.add(game.image(i));
  engine::ReferenceImageLibrary extra =
      make_synthetic_library(size - static_cast<int>(game.count()), 20000, 300, 400, 0.3f);
  for (std::size_t i = 0; i < extra.count(); ++i) big.add(extra.image(i));
  engine::FeatureImageTracker tracker(big, options);
  OrbReferenceDetector reference(big);
  // The camera knows only the game pictures; the added ones merely enlarge what has to be
  // searched.
  engine::VirtualCamera camera(game);
  double ours_found = 0, ref_found = 0;
  std::vector<double> ours_times, ref_times;
  for (int f = 0; f < frames; ++f) {
    const std::size_t which = static_cast<std::size_t>(f) % game.count();
    for (std::size_t i = 0; i < game.count(); ++i) camera.hide(game.name(i));
    camera.set_background(scene_backdrop(300u + static_cast<unsigned>(f), 640, 480, 2));
    camera.place_facing(game.name(which), {300.0f + 10 * f, 250}, 220);
    camera.spin(game.name(which), 25.0f * f);
    camera.tilt(game.name(which), 15, 0);
    engine::CameraFrame frame = camera.render();
    apply_effects(frame, {}, static_cast<unsigned>(f));
    // An untimed first pass absorbs the set-up cost of both detectors.
    if (f == 0) {
      tracker.process(frame, camera.intrinsics());
      reference.detect(frame);
    }
    // Forgets the previous frame, and the warm-up, so that each timed pass is a full detection and
    // a find appears in report.added.
    tracker.reset();
    auto start = Clock::now();
    const auto report = tracker.process(frame, camera.intrinsics());
    ours_times.push_back(ms_since(start));
    // Only the picture actually shown counts as found; reporting another one earns nothing.
    for (const auto& t : report.added) ours_found += t.reference_name == game.name(which) ? 1 : 0;
    start = Clock::now();
    const auto found = reference.detect(frame);
    ref_times.push_back(ms_since(start));
    for (const auto& d : found)
      ref_found += big.name(static_cast<std::size_t>(d.index)) == game.name(which) ? 1 : 0;
  }
  // Median times, then finds per frame: 18 finds in 20 frames give 0.9. frames must be above zero
  // for this division.
  return {median(ours_times), median(ref_times), ours_found / frames, ref_found / frames};
}

}  // namespace bench
