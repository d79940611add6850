#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The game's command line. A new option is a field here and one line in describe_options
// (app_options.cpp), which also gives it its `--help` text.
struct AppOptions {
  static constexpr long kDefaultHeadlessFrames = 360;  // 6 s: the splash and the fade into sign-in
  static constexpr int kScreenshotEvery = 30;          // frames between screenshots (0.5 s)

  std::optional<std::filesystem::path> dataDir;
  bool headless = false;
  std::optional<std::filesystem::path> screenshots;
  std::optional<long> frames;
  // Another account server; without one the game starts the reference server itself.
  std::optional<std::string> serverUrl;
  // A session script to play headless (see session_script.h).
  std::optional<std::filesystem::path> script;
  // The camera the games will use: "webcam", "virtual", or a video file.
  std::string camera = "virtual";
  std::optional<std::filesystem::path> cameraVideo;
  // Development unlocks ("stickers:3,6", "prints:all"), applied at start-up in this order.
  std::vector<std::string> unlocks;
  // Development run: the engine's development flag, as when running inside the editor.
  bool development = false;
  // The scene shown after the splash instead of sign-in or the menu (development entries).
  std::optional<std::string> scene;
  bool help = false;
  bool version = false;

  // Frames to run: the bound given, the headless default, or none (until the window closes).
  std::optional<long> frame_limit() const;
};

// Fills `out` from the arguments; on a bad command line returns what is wrong. `--help` and
// `--version` set `help` and `version` and stop there.
std::optional<std::string> parse_options(int argc, const char* const* argv, AppOptions& out);
std::string usage(const std::string& program);
// "<program> <version>", the line `--version` prints.
std::string version_line(const std::string& program);

}  // namespace app
