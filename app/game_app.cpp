/*
 * Runs the game in one of three ways: in a window, headless on a fixed step, or playing a session
 * script inside the test harness. run makes the early checks, start builds what the chosen way
 * needs, and one of the three run methods then drives the frames. A script run leaves start early,
 * because the harness brings its own runtime; the other two share the runtime, input and renderer
 * built there. Audio, the camera choice and the account server serve all three.
 */
#include "app/game_app.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/game_boot.h"
#include "app/reference_server.h"
#include "app/script_runner.h"
#include "app/session_script.h"
#include "engine/ar/camera_service.h"
#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/desktop/desktop_window.h"
#include "engine/log/log.h"
#include "engine/net/http_client.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/platform.h"
#include "engine/render/ui_renderer.h"
#include "engine/testing/harness.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/input.h"
#include "rewards/all_rewards.h"
#include "rewards/reward_unlock.h"

namespace app {

namespace {

constexpr double kHeadlessStep = 1.0 / 60.0;
// A sixtieth of a second, rounded to whole microseconds.
constexpr auto kFramePeriod = std::chrono::microseconds(16667);
constexpr double kLongestStep = 0.1;  // a stall (a dragged window) must not fast-forward the game

std::vector<std::filesystem::path> asset_roots() {
  std::vector<std::filesystem::path> roots{GAME_SOURCE_ASSETS, GAME_BUILD_ASSETS};
  // A build moved elsewhere keeps its generated art beside the executable's folder.
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // An executable at /opt/game/bin/play adds /opt/game/assets. Where the link cannot be read, this
  // root is simply left out.
  if (!ec) roots.push_back(exe.parent_path().parent_path() / "assets");
  return roots;
}

}  // namespace

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() {
  // The order matters: the runtime's frame hooks hold plain pointers to the platform and the audio
  // system, so the runtime has to go before both. The account server stops last.
  renderer_.reset();
  input_.reset();
  runtime_.reset();
  platform_.reset();
  audio_.reset();
  server_.reset();
}

bool GameApp::start_server() {
  // A given address is taken as it stands, without trying to reach it. server_ then stays empty,
  // and there is no local outbox.
  if (options_.serverUrl) {
    serverUrl_ = *options_.serverUrl;
    std::printf("Account server: %s\n", serverUrl_.c_str());
    return true;
  }
  ReferenceServer::Options server;
  server.data_dir = dataDir_ / "account-server";
  std::string error;
  server_ = ReferenceServer::Start(server, &error);
  if (!server_) {
    std::fprintf(stderr,
                 "The local account server could not be started: %s\n"
                 "Build it (it comes with the game's build), or give another one with "
                 "--server URL.\n",
                 error.c_str());
    return false;
  }
  serverUrl_ = server_->url();
  std::printf(
      "Account server: %s (the reference server, started for this game; it stops with it)\n"
      "Outbox: %s\n"
      "  The server \"sends\" its e-mails there: open the newest file to read the code that\n"
      "  \"Esqueci minha senha\" asks for.\n",
      serverUrl_.c_str(), server_->outbox().string().c_str());
  // Output into a pipe or file is buffered, so without the flush the address and outbox might not
  // be readable until the game ends.
  std::fflush(stdout);
  return true;
}

void GameApp::add_audio_hook(engine::Runtime& runtime) {
  // The hook captures plain pointers, so audio_ must be built before this call and must outlive
  // the runtime.
  engine::AudioSystem* audio = audio_.get();
  engine::Runtime* clock = &runtime;
  runtime.add_frame_hook(engine::FramePhase::BeforeUpdate,
                         [audio, clock] { audio->update(clock->time().unscaled_delta()); });
}

engine::CameraChoice GameApp::camera_choice() const {
  engine::CameraChoice choice;
  // "virtual" matches neither test and keeps the default kind of CameraChoice.
  if (options_.camera == "webcam") choice.kind = engine::CameraChoice::Kind::Webcam;
  if (options_.camera == "video" && options_.cameraVideo) {
    choice.kind = engine::CameraChoice::Kind::Video;
    choice.video_path = options_.cameraVideo->string();
  }
  // Headless runs keep to the simulated clock: one camera frame tracked per game frame.
  choice.synchronous = options_.headless || options_.script.has_value();
  return choice;
}

bool GameApp::start() {
  // Resolved first, because the log file, the server's data and the platform's configuration all
  // depend on this folder.
  dataDir_ = engine::DataDirectory::resolve(options_.dataDir, "rota-do-cafe");
  engine::log::set_file((dataDir_ / "game.log").string());
  if (!start_server()) return false;
  engine::AudioSystemConfig audio;
  // parse_options refuses --script without --headless, so script runs are silent too.
  audio.backend =
      options_.headless ? engine::AudioBackendKind::Silent : engine::AudioBackendKind::Automatic;
  audio_ = std::make_unique<engine::AudioSystem>(audio);
  // Has to stand above the return for scripts, since the harness run uses the same choice.
  engine::CameraService::set_choice(camera_choice());
  if (options_.script) return true;  // the script builds its own headless run

  engine::PlatformConfig config;
  config.data_dir = dataDir_;
  config.asset_roots = asset_roots();
  config.development = options_.development;
  platform_ = std::make_unique<engine::Platform>(config);
  runtime_ = std::make_unique<engine::Runtime>();
  input_ = std::make_unique<engine::Input>(*runtime_);
  engine::Platform* platform = platform_.get();
  // Replies reach their handlers from poll, on the thread that steps the game and before that
  // frame's update. Without this hook the requests of a window or headless run would never be
  // answered.
  runtime_->add_frame_hook(engine::FramePhase::BeforeUpdate, [platform] {
    platform->update();
    engine::HttpClient::shared().poll();
  });
  add_audio_hook(*runtime_);
  const engine::Screen& screen = platform_->screen();
  engine::RendererOptions render;
  render.width = screen.width();
  render.height = screen.height();
  renderer_ = std::make_unique<engine::UiRenderer>(render);
  if (!renderer_->ok()) {
    std::fprintf(stderr, "The drawing surface could not be made; see %s\n",
                 (dataDir_ / "game.log").string().c_str());
    return false;
  }
  if (options_.screenshots) {
    // A folder that already exists is no error. Making it now stops a run with an unusable path
    // before any frame is played.
    std::error_code ec;
    std::filesystem::create_directories(*options_.screenshots, ec);
    if (ec) {
      std::fprintf(stderr, "Cannot write screenshots into %s: %s\n",
                   options_.screenshots->string().c_str(), ec.message().c_str());
      return false;
    }
  }
  game_boot::Install(*runtime_, serverUrl_, options_.scene.value_or(""));
  // Done before the first scene loads, so the unlocks are in place when its screen opens;
  // run_script keeps the same order.
  apply_unlocks();
  return game_boot::LoadFirstScene(*runtime_);
}

void GameApp::apply_unlocks() const {
  if (options_.unlocks.empty()) return;
  auto catalogue = AllRewards::Load();
  // Applied in the order given. A text that does not parse is skipped, though parse_options has
  // already refused such values on the command line.
  for (const std::string& text : options_.unlocks)
    if (auto unlock = RewardUnlock::Parse(text, nullptr))
      engine::log::info("unlocked " + std::to_string(unlock->Apply(*catalogue)) + " rewards (" +
                        text + ")");
}

// The result is the exit code: 0 for a finished run, 1 when something could not be started or a
// script stopped early, 2 for a wrong scene name or an unreadable script.
int GameApp::run() {
  // SDL can fall back to a video driver that shows nothing (no X11 or Wayland session), so a
  // missing display is told before anything starts; naming a driver explicitly still goes ahead.
  if (!options_.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
      !std::getenv("SDL_VIDEODRIVER")) {
    std::fprintf(
        stderr, "%s\n",
        engine::DesktopWindow::no_display_message("neither DISPLAY nor WAYLAND_DISPLAY is set")
            .c_str());
    return 1;
  }
  if (options_.scene) {
    // Checked before start, so a mistyped scene name does not launch the account server first.
    if (auto error = game_boot::SceneAfterSplashError(*options_.scene)) {
      std::fprintf(stderr, "%s\n", error->c_str());
      return 2;
    }
  }
  if (!start()) return 1;
  if (options_.script) return run_script();
  return options_.headless ? run_headless() : run_window();
}

int GameApp::run_script() {
  std::ifstream in(*options_.script);
  if (!in) {
    std::fprintf(stderr, "Cannot read the script %s\n", options_.script->string().c_str());
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto script = SessionScript::Parse(text.str(), &error);
  if (!script) {
    std::fprintf(stderr, "%s: %s\n", options_.script->string().c_str(), error.c_str());
    return 2;
  }
  // The headless harness: the game on the simulated clock, touched and typed into through
  // the real input path, as the play-through tests drive it.
  engine::testing::HarnessOptions harnessOptions;
  harnessOptions.step = kHeadlessStep;
  harnessOptions.data_dir = dataDir_;
  harnessOptions.extra_asset_roots = asset_roots();
  harnessOptions.development = options_.development;
  // A local object: it and its runtime are gone when this method returns, while audio_, to which
  // the hook below points, lives on in GameApp.
  engine::testing::Harness harness(harnessOptions);
  add_audio_hook(harness.runtime());
  game_boot::Install(harness.runtime(), serverUrl_, options_.scene.value_or(""));
  engine::testing::UiDriver driver(harness);
  apply_unlocks();
  if (!game_boot::LoadFirstScene(harness.runtime())) return 1;

  // A script run always has a folder for its pictures; without --screenshots they go into the data
  // folder.
  const auto shots = options_.screenshots.value_or(dataDir_ / "screenshots");
  ScriptRunner runner(harness, driver, shots,
                      server_ ? server_->outbox() : std::filesystem::path());
  const bool ok = runner.Run(*script);
  std::printf("Script %s: %s; %lld frames, %d screenshots in %s\n",
              options_.script->string().c_str(), ok ? "played to the end" : "stopped (see the log)",
              static_cast<long long>(harness.frame()), runner.screenshots_written(),
              shots.string().c_str());
  return ok ? 0 : 1;
}

void GameApp::keep_screenshot(bool last) {
  if (!options_.screenshots) return;
  // A run of 100 frames keeps frames 30, 60 and 90, and then 100 as the last one.
  if (!last && frames_ % AppOptions::kScreenshotEvery != 0) return;
  // Large enough for any frame number: 6 characters of prefix, at most 20 for a long long with its
  // sign, 4 of suffix and the terminator make 31.
  char name[32];
  // Padding to five digits makes the names sort in frame order up to 99999; frame 30 becomes
  // frame_00030.png.
  std::snprintf(name, sizeof name, "frame_%05lld.png", static_cast<long long>(frames_));
  // Only pictures that were really written are counted, so the total printed at the end leaves out
  // failed saves.
  if (renderer_->save_png(*options_.screenshots / name)) ++screenshotsWritten_;
}

int GameApp::run_headless() {
  // run comes here only with headless set, and frame_limit then has a value even without --frames.
  const long limit = *options_.frame_limit();
  while (frames_ < limit) {
    runtime_->step(kHeadlessStep);
    ++frames_;
    const bool last = frames_ == limit;
    // The same test as in keep_screenshot, made earlier so that frames nobody keeps are not drawn
    // at all.
    if (options_.screenshots && (last || frames_ % AppOptions::kScreenshotEvery == 0)) {
      renderer_->draw_frame();
      keep_screenshot(last);
    }
  }
  std::string screen = "none";
  for (engine::Scene* s : runtime_->scenes().loaded_scenes()) {
    screen = s->name();
    // Only the first loaded scene is named in the summary; "none" remains when no scene is loaded.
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
    // Measured from frame start to frame start, so it covers the whole previous frame, including
    // its drawing and sleep. The first frame gets a step close to zero.
    double dt = std::chrono::duration<double>(frameStart - last).count();
    last = frameStart;
    // After a stall of 3 s the game advances by 0.1 s and the rest is dropped, because last has
    // already moved on to this frame's start.
    if (dt > kLongestStep) dt = kLongestStep;
    runtime_->step(dt);
    ++frames_;
    renderer_->draw_frame();
    window->present(renderer_->pixels());
    // Without a limit no frame counts as the last, so a window that is closed by the player leaves
    // only every 30th frame.
    keep_screenshot(limit && frames_ == *limit);
    // Present may already wait for the display; without that, keep to about 60 frames a second.
    std::this_thread::sleep_until(frameStart + kFramePeriod);
  }
  return 0;
}

}  // namespace app
