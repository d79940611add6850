#include "bench_images.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/ar/synthetic_pictures.h"

namespace bench {
namespace {

constexpr float kPosterWidth = 0.42f;
constexpr float kCardWidth = 0.10f;

std::vector<std::filesystem::path> candidate_roots(const std::string& assets_dir) {
  std::vector<std::filesystem::path> roots;
  if (!assets_dir.empty()) roots.emplace_back(assets_dir);
  if (const char* bin = std::getenv("GAME_BINARY_ROOT")) {
    roots.push_back(std::filesystem::path(bin) / "assets");
  }
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) roots.push_back(exe.parent_path().parent_path().parent_path() / "assets");
  return roots;
}

bool load_from(const std::filesystem::path& root, int limit, engine::ReferenceImageLibrary& out) {
  std::error_code ec;
  const auto posters = root / "posters";
  const auto cards = root / "cafe_cards";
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
  engine::ReferenceImageLibrary trimmed;
  for (std::size_t i = 0; i < lib.count() && static_cast<int>(i) < limit; ++i) {
    trimmed.add(lib.image(i));
  }
  out = std::move(trimmed);
  return true;
}

}  // namespace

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
  for (int i = 0; i < 11 && i < count_limit; ++i) {
    const bool poster = i < 8;
    images.library.add({names[i], poster ? kPosterWidth : kCardWidth,
                        poster ? engine::make_textured_picture(100 + i, 420, 594)
                               : engine::make_textured_picture(100 + i, 560, 400)});
  }
  images.origin = "self-made textured pictures (no generated game art found)";
  return images;
}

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
