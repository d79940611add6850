/*
 * Runs the engine for tests on a clock moved only by explicit steps. Construction picks a data
 * directory, then builds a platform and a runtime over it; a frame hook pumps the platform and the
 * shared HTTP client before each update. A restart replaces both objects but keeps the directory,
 * so references taken from the old ones end there.
 */
#include "engine/testing/harness.h"

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <system_error>

#include "engine/log/log.h"
#include "engine/net/http_client.h"
#include "engine/platform/platform.h"

namespace engine::testing {

std::filesystem::path make_temp_dir(std::string_view prefix) {
  std::random_device rd;
  std::mt19937_64 rng(rd());
  auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto dir = base / (std::string(prefix) + "-" + std::to_string(rng()));
    std::error_code ec;
    // True only when this call made the directory, so a name already in use leads to another
    // random number.
    if (std::filesystem::create_directory(dir, ec)) return dir;
  }
  log::error("could not create a temporary directory");
  return base;
}

std::vector<std::filesystem::path> default_asset_roots() {
  std::vector<std::filesystem::path> roots;
  const char* source = std::getenv("GAME_SOURCE_ROOT");
  const char* binary = std::getenv("GAME_BINARY_ROOT");
  roots.emplace_back(std::filesystem::path(source ? source : ".") / "assets");
  if (binary) roots.emplace_back(std::filesystem::path(binary) / "assets");
  return roots;
}

Harness::Harness(HarnessOptions options) : options_(std::move(options)) {
  if (options_.data_dir.empty()) {
    data_dir_ = make_temp_dir("game-test");
    // Only a directory made here is deleted by the destructor; one passed in the options outlives
    // the harness.
    owns_data_dir_ = true;
  } else {
    data_dir_ = options_.data_dir;
  }
  start();
}

Harness::~Harness() {
  stop();
  if (owns_data_dir_) {
    std::error_code ec;
    std::filesystem::remove_all(data_dir_, ec);
  }
}

void Harness::start() {
  PlatformConfig config;
  config.data_dir = data_dir_;
  config.asset_roots = default_asset_roots();
  for (const auto& r : options_.extra_asset_roots) config.asset_roots.push_back(r);
  config.development = options_.development;
  // Saved prints and exported packs stay inside the run's own folder, never the player's.
  config.pictures_dir = data_dir_ / "Pictures";
  platform_ = std::make_unique<Platform>(config);
  runtime_ = std::make_unique<Runtime>();
  // The hook holds a raw pointer, which stays valid because stop() destroys the runtime before the
  // platform.
  Platform* platform = platform_.get();
  runtime_->add_frame_hook(FramePhase::BeforeUpdate, [platform] {
    platform->update();
    HttpClient::shared().poll();
  });
}

void Harness::stop() {
  runtime_.reset();
  platform_.reset();
}

void Harness::restart() {
  stop();
  start();
}

void Harness::advance_frames(int frames) {
  for (int i = 0; i < frames; ++i) runtime_->step(options_.step);
}

int Harness::advance_seconds(double seconds) {
  // Rounds to the nearest frame: at 1/60 s, 0.5 s runs 30 frames and 0.005 s runs none.
  int frames = static_cast<int>(std::llround(seconds / options_.step));
  advance_frames(frames);
  return frames;
}

// Tests before each step, so a condition that already holds costs no frame; the last test sees the
// effect of the final step.
bool Harness::advance_until(const std::function<bool()>& done, int max_frames) {
  for (int i = 0; i < max_frames; ++i) {
    if (done()) return true;
    runtime_->step(options_.step);
  }
  return done();
}

}  // namespace engine::testing
