#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/app_options.h"

namespace engine {
struct CameraChoice;
class AudioSystem;
class Input;
class Platform;
class Runtime;
class UiRenderer;
}  // namespace engine

namespace app {

class ReferenceServer;

// One run of the game: the account server (the reference one, started here, unless another is
// given), the platform services, audio, the engine runtime, input and the renderer, with the
// authored scenes registered and "Splash" started; then the frame loop, in a window on real
// time, headless on a simulated clock, or headless playing a session script.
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
  bool start_server();
  engine::CameraChoice camera_choice() const;
  void add_audio_hook(engine::Runtime& runtime);
  int run_window();
  int run_headless();
  int run_script();
  void keep_screenshot(bool last);
  // The --unlock options, on the stored settings of the run just started.
  void apply_unlocks() const;

  AppOptions options_;
  std::filesystem::path dataDir_;
  std::string serverUrl_;
  // Declared first so they go last: the server outlives the game that talks to it, and the
  // audio system outlives every source the scenes made.
  std::unique_ptr<ReferenceServer> server_;
  std::unique_ptr<engine::AudioSystem> audio_;
  std::unique_ptr<engine::Platform> platform_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<engine::Input> input_;
  std::unique_ptr<engine::UiRenderer> renderer_;
  std::int64_t frames_ = 0;
  int screenshotsWritten_ = 0;
};

}  // namespace app
