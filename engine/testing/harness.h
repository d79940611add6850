#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace engine {
class Platform;
}

namespace engine::testing {

struct HarnessOptions {
  double step = 1.0 / 60.0;  // fixed frame step of the simulated clock, seconds
  bool development = false;
  // Searched after the source tree's assets/ and the build's generated assets/.
  std::vector<std::filesystem::path> extra_asset_roots;
  // Keep an existing data directory (a restart) instead of making a fresh one.
  std::filesystem::path data_dir;
};

// Headless runtime for tests: a fresh data directory, the platform services, the engine
// runtime and a simulated clock that advances by a fixed step without sleeping.
class Harness {
 public:
  explicit Harness(HarnessOptions options = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  Runtime& runtime() { return *runtime_; }
  SceneManager& scenes() { return runtime_->scenes(); }
  Platform& platform() { return *platform_; }
  const std::filesystem::path& data_dir() const { return data_dir_; }
  double step() const { return options_.step; }
  std::int64_t frame() const { return runtime_->time().frame_count(); }

  void advance_frames(int frames = 1);
  // Advances whole frames covering `seconds`; returns how many were run.
  int advance_seconds(double seconds);
  // Advances until `done` holds or `max_frames` ran; returns whether it held.
  bool advance_until(const std::function<bool()>& done, int max_frames = 6000);

  // "Scene:Root/Child" or "Root/Child" in any live scene.
  SceneObject* find(std::string_view path) const { return runtime_->scenes().find_object(path); }
  template <class T>
  T* component(std::string_view path) const {
    SceneObject* o = find(path);
    return o ? o->get_component<T>() : nullptr;
  }

  // Ends the run and starts a new one on the same data directory, as a relaunch would.
  void restart();

 private:
  void start();
  void stop();

  HarnessOptions options_;
  std::filesystem::path data_dir_;
  bool owns_data_dir_ = false;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<Runtime> runtime_;
};

// A new empty directory under the system's temporary directory.
std::filesystem::path make_temp_dir(std::string_view prefix);
// The source tree's assets/ and the build's generated assets/, from the test environment.
std::vector<std::filesystem::path> default_asset_roots();

}  // namespace engine::testing
