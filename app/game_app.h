#pragma once

#include <cstdint>
#include <memory>

#include "app/app_options.h"

namespace engine {
class Input;
class Platform;
class Runtime;
class UiRenderer;
}  // namespace engine

namespace app {

// One run of the game: the platform services, the engine runtime, input and the renderer, with
// the authored scenes registered and "Splash" started; then the frame loop, in a window on real
// time or headless on a simulated clock.
class GameApp {
 public:
  explicit GameApp(AppOptions options);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // The process's exit code.
  int run();

 private:
  bool start();
  int run_window();
  int run_headless();
  void keep_screenshot(bool last);

  AppOptions options_;
  std::unique_ptr<engine::Platform> platform_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<engine::Input> input_;
  std::unique_ptr<engine::UiRenderer> renderer_;
  std::int64_t frames_ = 0;
  int screenshotsWritten_ = 0;
};

}  // namespace app
