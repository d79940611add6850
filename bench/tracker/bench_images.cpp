/*
 * Supplies the picture sets the tracker benchmark learns and draws: game art read from disk,
 * wallpaper photographs cut to a print's proportions, or textured pictures made in code. Game art
 * is sought under an ordered list of roots; the first root that loads completely wins, and made
 * pictures stand in when none does. Photographs are found, deduplicated by name, cropped and rated
 * for texture before they enter the library. An origin text travels with the library, so the
 * report can say which source was used.
 */
#include "bench_images.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include <opencv2/features2d.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "engine/ar/synthetic_pictures.h"

namespace bench {
namespace {

constexpr float kPosterWidth = 0.42f;
constexpr float kCardWidth = 0.10f;

// The order is the priority, since load_game_images stops at the first root that loads: the given
// directory, then the environment, then the place of the running executable.
std::vector<std::filesystem::path> candidate_roots(const std::string& assets_dir) {
  std::vector<std::filesystem::path> roots;
  if (!assets_dir.empty()) roots.emplace_back(assets_dir);
  if (const char* bin = std::getenv("GAME_BINARY_ROOT")) {
    roots.push_back(std::filesystem::path(bin) / "assets");
  }
  // With an error code, a system that has no such link just adds no third root instead of
  // throwing.
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Drops the file name and two folders: /b/bench/tracker/bench_tracker leads to /b/assets.
  if (!ec) roots.push_back(exe.parent_path().parent_path().parent_path() / "assets");
  return roots;
}

// All or nothing: pictures gather in a local library and `out` is assigned only at the end, so a
// root that fails halfway leaves nothing behind for the next candidate.
bool load_from(const std::filesystem::path& root, int limit, engine::ReferenceImageLibrary& out) {
  std::error_code ec;
  const auto posters = root / "posters";
  const auto cards = root / "cafe_cards";
  // Two probe files turn away a wrong root before any picture is loaded.
  if (!std::filesystem::exists(posters / "1.png", ec) ||
      !std::filesystem::exists(cards / "xicara.png", ec)) {
    return false;
  }
  engine::ReferenceImageLibrary lib;
  for (int i = 1; i <= 8; ++i) {
    if (!lib.add_file((posters / (std::to_string(i) + ".png")).string(), kPosterWidth))
      return false;
  }
  for (const char* card : {"xicara", "bule", "grao"}) {
    if (!lib.add_file((cards / (std::string(card) + ".png")).string(), kCardWidth)) return false;
  }
  // The limit applies after loading, so a limit of 4 still needs all eleven files on disk and then
  // keeps posters 1 to 4.
  engine::ReferenceImageLibrary trimmed;
  for (std::size_t i = 0; i < lib.count() && static_cast<int>(i) < limit; ++i) {
    trimmed.add(lib.image(i));
  }
  out = std::move(trimmed);
  return true;
}

constexpr int kPhotoSide = 640;
constexpr int kCornerContrast = 20;
constexpr int kCornersPerCell = 20;
// With sixteen cells, six textured ones (0.375) are too few and seven (0.4375) are enough.
constexpr double kMinTexturedShare = 0.4;
constexpr float kPhotoWidth = 0.30f;
// Bigger files are the same wallpapers again at higher resolutions.
constexpr std::uintmax_t kMaxPhotoBytes = 4u << 20;

bool is_photo_file(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  // Lower case lets ".JPG" through as well. The lambda takes unsigned char because tolower is
  // undefined for negative values.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return ext == ".jpg" || ext == ".jpeg";
}

// A wallpaper's name: its file's stem, or the folder of a wallpaper that ships one file per
// screen size (".../Path/contents/images/1920x1080.jpg" is "Path").
std::string wallpaper_name(const std::filesystem::path& p) {
  const std::string stem = p.stem().string();
  const bool size_named = !stem.empty() && std::isdigit(static_cast<unsigned char>(stem[0])) &&
                          stem.find('x') != std::string::npos;
  if (!size_named) return stem;
  // Climbs past the generic folder names to the first telling one; reaching the root ends the loop
  // and the file's own stem is used.
  for (auto up = p.parent_path(); !up.empty() && up != up.root_path(); up = up.parent_path()) {
    const std::string dir = up.filename().string();
    if (dir != "images" && dir != "images_dark" && dir != "contents") return dir;
  }
  return stem;
}

// Wallpaper folders mix photographs with drawn art; JPEG files are the photographs.
std::vector<std::filesystem::path> photo_files() {
  std::vector<std::filesystem::path> found;
  for (const char* root : {"/usr/share/backgrounds", "/usr/share/wallpapers"}) {
    std::error_code ec;
    // A root that does not exist yields the end iterator, so its loop body never runs. An error
    // while advancing ends the walk of that root only.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      // Kept apart from `ec`, which the loop condition reads: a failed query skips one entry
      // instead of ending the walk.
      std::error_code size_ec;
      // Drawn art is kept in folders of its own.
      if (it->is_directory(size_ec) && it->path().filename() == "abstract") {
        it.disable_recursion_pending();
        continue;
      }
      if (it->is_regular_file(size_ec) && is_photo_file(it->path()) &&
          it->file_size(size_ec) <= kMaxPhotoBytes && !size_ec) {
        found.push_back(it->path());
      }
    }
  }
  // Directory order is unspecified. Sorting fixes which pictures fill a limited library and which
  // size of a wallpaper is met first.
  std::sort(found.begin(), found.end());
  return found;
}

// Takes the largest centred cut of the wanted shape, then scales its longer side to kPhotoSide. A
// 1920x1080 file as portrait would need 2560 rows, so the height stays 1080, the width becomes
// 810, and the result is 480x640.
engine::CameraFrame photo_picture(const cv::Mat& full, bool portrait) {
  const double aspect = portrait ? 4.0 / 3.0 : 3.0 / 4.0;  // height over width
  int w = full.cols, h = static_cast<int>(w * aspect);
  if (h > full.rows) h = full.rows, w = static_cast<int>(h / aspect);
  cv::Mat cut = full(cv::Rect((full.cols - w) / 2, (full.rows - h) / 2, w, h));
  const double reduce = static_cast<double>(kPhotoSide) / std::max(w, h);
  cv::Mat small;
  cv::resize(cut, small, cv::Size(), reduce, reduce, cv::INTER_AREA);
  engine::CameraFrame frame;
  frame.width = small.cols, frame.height = small.rows;
  // Copying one flat run is right only because `small` owns continuous rows; `cut` is a view into
  // `full` with gaps between its rows.
  frame.pixels.assign(small.data, small.data + small.total() * 3);
  return frame;
}

// Share of a 4x4 grid over the picture whose cells hold a few distinct corners. Prints are
// rated this way before they are used as targets: a picture that is smooth over most of its
// area (a water drop, a blurred petal) cannot be located precisely by any tracker.
double textured_share(const engine::CameraFrame& picture) {
  cv::Mat bgr(picture.height, picture.width, CV_8UC3,
              const_cast<std::uint8_t*>(picture.pixels.data()));
  cv::Mat gray;
  cv::cvtColor(bgr, gray, cv::COLOR_BGR2GRAY);
  std::vector<cv::KeyPoint> corners;
  // Non-maximum suppression is on, so one strong corner does not count as a cluster of neighbours.
  cv::FAST(gray, corners, kCornerContrast, true);
  int cells[4][4] = {};
  for (const auto& k : corners) {
    ++cells[std::min(3, static_cast<int>(4 * k.pt.y / gray.rows))]
           [std::min(3, static_cast<int>(4 * k.pt.x / gray.cols))];
  }
  int textured = 0;
  for (const auto& row : cells) {
    for (int c : row) textured += c >= kCornersPerCell ? 1 : 0;
  }
  return textured / 16.0;
}

}  // namespace

BenchImages load_photographs(int count_limit) {
  BenchImages images;
  std::set<std::string> seen;
  int rejected = 0;
  for (const auto& path : photo_files()) {
    if (static_cast<int>(images.library.count()) >= count_limit) break;
    const std::string name = "photo-" + wallpaper_name(path);
    // Other sizes of a wallpaper already taken or left out are the same picture again.
    if (!seen.insert(name).second) continue;
    const cv::Mat full = cv::imread(path.string(), cv::IMREAD_COLOR);
    if (full.empty() || full.cols < kPhotoSide || full.rows < kPhotoSide / 2) continue;
    // Parity follows the pictures accepted so far, not the files visited, so rejected files do not
    // disturb the alternation.
    const bool portrait = images.library.count() % 2 == 0;
    engine::CameraFrame picture = photo_picture(full, portrait);
    if (textured_share(picture) < kMinTexturedShare) {
      ++rejected;
      continue;
    }
    images.library.add({name, kPhotoWidth, std::move(picture)});
  }
  if (images.library.empty()) {
    images.origin = "no photographs found under /usr/share/backgrounds or /usr/share/wallpapers";
    return images;
  }
  images.origin = "photographs";
  for (std::size_t i = 0; i < images.library.count(); ++i) {
    // Cuts off the six characters of the "photo-" prefix added above.
    images.origin += (i == 0 ? " (" : ", ") + images.library.name(i).substr(6);
  }
  images.origin += ") from /usr/share/backgrounds and /usr/share/wallpapers; " +
                   std::to_string(rejected) + " too smooth to be a print target left out";
  return images;
}

BenchImages load_game_images(const std::string& assets_dir, int count_limit) {
  BenchImages images;
  for (const auto& root : candidate_roots(assets_dir)) {
    if (load_from(root, count_limit, images.library)) {
      images.origin = "game art from " + root.string();
      return images;
    }
  }
  // Same shapes as the game's: eight portrait posters and three landscape cards.
  const char* names[] = {"1", "2", "3", "4", "5", "6", "7", "8", "xicara", "bule", "grao"};
  // Seeds are constants, 100 for the first poster up to 110 for the last card, and a limit of 4
  // gives posters only.
  for (int i = 0; i < 11 && i < count_limit; ++i) {
    const bool poster = i < 8;
    images.library.add({names[i], poster ? kPosterWidth : kCardWidth,
                        poster ? engine::make_textured_picture(100 + i, 420, 594)
                               : engine::make_textured_picture(100 + i, 560, 400)});
  }
  images.origin = "self-made textured pictures (no generated game art found)";
  return images;
}

// Names and seeds count up together: three pictures from seed 500 are extra500, extra501 and
// extra502. Calls with overlapping seed ranges therefore repeat names.
engine::ReferenceImageLibrary make_synthetic_library(int count, int first_seed, int width,
                                                     int height, float physical_width) {
  engine::ReferenceImageLibrary lib;
  for (int i = 0; i < count; ++i) {
    lib.add(
        {"extra" + std::to_string(first_seed + i), physical_width,
         engine::make_textured_picture(static_cast<std::uint32_t>(first_seed + i), width, height)});
  }
  return lib;
}

}  // namespace bench
