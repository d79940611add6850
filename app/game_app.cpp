#include "app/game_app.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/desktop/desktop_window.h"
#include "engine/log/log.h"
#include "engine/net/http_client.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/log_text.h"
#include "engine/platform/platform.h"
#include "engine/render/ui_renderer.h"
#include "engine/ui/input.h"
#include "scenes/register_all_scenes.h"
#include "shell/scene_name.h"

namespace app {

namespace {

constexpr double kHeadlessStep = 1.0 / 60.0;
constexpr auto kFramePeriod = std::chrono::microseconds(16667);
constexpr double kLongestStep = 0.1;  // a stall (a dragged window) must not fast-forward the game

std::vector<std::filesystem::path> asset_roots() {
  std::vector<std::filesystem::path> roots{GAME_SOURCE_ASSETS, GAME_BUILD_ASSETS};
  // A build moved elsewhere keeps its generated art beside the executable's folder.
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) roots.push_back(exe.parent_path().parent_path() / "assets");
  return roots;
}

}  // namespace

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() {
  renderer_.reset();
  input_.reset();
  runtime_.reset();
  platform_.reset();
}

bool GameApp::start() {
  engine::PlatformConfig config;
  config.data_dir = engine::DataDirectory::resolve(options_.dataDir, "rota-do-cafe");
  config.asset_roots = asset_roots();
  engine::log::set_file((config.data_dir / "game.log").string());
  platform_ = std::make_unique<engine::Platform>(config);
  runtime_ = std::make_unique<engine::Runtime>();
  input_ = std::make_unique<engine::Input>(*runtime_);
  engine::Platform* platform = platform_.get();
  runtime_->add_frame_hook(engine::FramePhase::BeforeUpdate, [platform] {
    platform->update();
    engine::HttpClient::shared().poll();
  });
  const engine::Screen& screen = platform_->screen();
  engine::RendererOptions render;
  render.width = screen.width();
  render.height = screen.height();
  renderer_ = std::make_unique<engine::UiRenderer>(render);
  if (!renderer_->ok()) {
    std::fprintf(stderr, "The drawing surface could not be made; see %s\n",
                 (config.data_dir / "game.log").string().c_str());
    return false;
  }
  if (options_.serverUrl)
    engine::log::info("account server " + engine::log_text(*options_.serverUrl) +
                      " kept for the account screens");
  if (options_.screenshots) {
    std::error_code ec;
    std::filesystem::create_directories(*options_.screenshots, ec);
    if (ec) {
      std::fprintf(stderr, "Cannot write screenshots into %s: %s\n",
                   options_.screenshots->string().c_str(), ec.message().c_str());
      return false;
    }
  }
  scenes::register_all_scenes(runtime_->scenes());
  return runtime_->scenes().load_now(shell::SceneName::Splash, engine::LoadMode::Single) != nullptr;
}

int GameApp::run() {
  if (!start()) return 1;
  return options_.headless ? run_headless() : run_window();
}

void GameApp::keep_screenshot(bool last) {
  if (!options_.screenshots) return;
  if (!last && frames_ % AppOptions::kScreenshotEvery != 0) return;
  char name[32];
  std::snprintf(name, sizeof name, "frame_%05lld.png", static_cast<long long>(frames_));
  if (renderer_->save_png(*options_.screenshots / name)) ++screenshotsWritten_;
}

int GameApp::run_headless() {
  const long limit = *options_.frame_limit();
  while (frames_ < limit) {
    runtime_->step(kHeadlessStep);
    ++frames_;
    const bool last = frames_ == limit;
    if (options_.screenshots && (last || frames_ % AppOptions::kScreenshotEvery == 0)) {
      renderer_->draw_frame();
      keep_screenshot(last);
    }
  }
  std::string screen = "none";
  for (engine::Scene* s : runtime_->scenes().loaded_scenes()) {
    screen = s->name();
    break;
  }
  std::printf("Ran %lld frames headless (%.1f s of game time); showing '%s'.\n",
              static_cast<long long>(frames_), static_cast<double>(frames_) * kHeadlessStep,
              screen.c_str());
  if (options_.screenshots)
    std::printf("Wrote %d screenshots into %s\n", screenshotsWritten_,
                options_.screenshots->string().c_str());
  return 0;
}

int GameApp::run_window() {
  // SDL can fall back to a video driver that shows nothing (no X11 or Wayland session), so a
  // missing display is told before trying; naming a driver explicitly still goes ahead.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
      !std::getenv("SDL_VIDEODRIVER")) {
    std::fprintf(
        stderr, "%s\n",
        engine::DesktopWindow::no_display_message("neither DISPLAY nor WAYLAND_DISPLAY is set")
            .c_str());
    return 1;
  }
  std::string error;
  engine::DesktopWindowOptions windowOptions;
  windowOptions.title = "Rota do Café";
  auto window = engine::DesktopWindow::open(windowOptions, error);
  if (!window) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const auto limit = options_.frame_limit();
  auto last = std::chrono::steady_clock::now();
  while (!limit || frames_ < *limit) {
    const auto frameStart = std::chrono::steady_clock::now();
    if (!window->pump(*input_)) break;
    double dt = std::chrono::duration<double>(frameStart - last).count();
    last = frameStart;
    if (dt > kLongestStep) dt = kLongestStep;
    runtime_->step(dt);
    ++frames_;
    renderer_->draw_frame();
    window->present(renderer_->pixels());
    keep_screenshot(limit && frames_ == *limit);
    // Present may already wait for the display; without that, keep to about 60 frames a second.
    std::this_thread::sleep_until(frameStart + kFramePeriod);
  }
  return 0;
}

}  // namespace app
