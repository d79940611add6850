/*
 * Declares the game's command line with CLI11 and fills an AppOptions from the arguments.
 * parse_options and usage share describe_options, so the help text and the parser stay in step.
 * CLI11 checks single values through validators; parse_options then applies the rules that need
 * the whole line, such as the file that goes with a camera kind. A returned string is the error,
 * while no value means success or a request for help or version, which the caller tells apart by
 * the flags.
 */
#include "app/app_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <vector>

#include "engine/platform/app_info.h"
#include "rewards/reward_unlock.h"

namespace app {

namespace {

const std::vector<std::string> kCameraKinds = {"webcam", "video", "virtual"};

// Every option of the game, with its help text. `camera` receives the raw values of
// `--camera KIND [FILE]`, checked in parse_options since the file belongs to one kind only.
void describe_options(CLI::App& cli, AppOptions& out, std::vector<std::string>& camera) {
  // Extras are kept and refused afterwards, to name the first one as it was given.
  cli.allow_extras();
  cli.set_help_flag("-h,--help", "show this text and stop");
  cli.set_version_flag("--version", engine::AppInfo().version(), "print the version and stop");
  cli.add_option("--data-dir", out.dataDir,
                 "keep settings, secrets and the log in DIR\n(default: "
                 "$XDG_DATA_HOME/rota-do-cafe or ~/.local/share/rota-do-cafe)")
      ->type_name("DIR");
  cli.add_flag("--headless", out.headless,
               "run without a window on the simulated clock, 60 frames a second;\nstops after "
               "--frames (default " +
                   std::to_string(AppOptions::kDefaultHeadlessFrames) + ")");
  cli.add_option("--screenshots", out.screenshots,
                 "write a PNG of every " + std::to_string(AppOptions::kScreenshotEvery) +
                     "th frame and of the last one into DIR")
      ->type_name("DIR");
  // The validator's returned text is the error message, and an empty text accepts the value.
  cli.add_option("--frames", out.frames, "stop after N frames")
      ->type_name("N")
      ->check(CLI::Validator(
          [](std::string& v) -> std::string {
            long n = 0;
            std::size_t used = 0;
            try {
              n = std::stol(v, &used);
            } catch (const std::exception&) {
              // std::stol throws both for a value without digits and for one too large for a long;
              // zero characters used makes either fail the test below.
              used = 0;
            }
            // The whole value must be the number: 12x uses 2 of its 3 characters and is refused,
            // while 0 and -5 are read whole but fail the sign test.
            if (used == 0 || used != v.size() || n <= 0)
              return "needs a positive whole number, not '" + v + "'";
            return {};
          },
          "", ""));
  cli.add_option("--server", out.serverUrl,
                 "the account server to use; without it the game starts the\nreference server "
                 "on a free local port, with its data and outbox\n(the e-mails with recovery "
                 "codes) in the data folder")
      ->type_name("URL")
      ->check(CLI::Validator(
          [](std::string& v) -> std::string {
            if (v.starts_with("http://") || v.starts_with("https://")) return {};
            return "needs an http:// or https:// address, not '" + v + "'";
          },
          "", ""));
  cli.add_option("--script", out.script,
                 "with --headless: play the session script FILE (see the README)")
      ->type_name("FILE");
  // One or two values are accepted whatever the kind, so "webcam clip.mp4" passes here and is
  // refused by read_camera.
  cli.add_option("--camera", camera, "webcam, video FILE or virtual (default virtual)")
      ->type_name("KIND [FILE]")
      ->expected(1, 2);
  // Each use takes exactly one value. Otherwise this list option would swallow the arguments after
  // it; as it is, in "--unlock stickers:3 prints:all" the second text is left over and reported as
  // unknown.
  cli.add_option("--unlock", out.unlocks,
                 "unlock rewards without playing (repeatable): stickers or\nprints, then all or "
                 "indexes, e.g. stickers:3,6 prints:all")
      ->type_name("KIND:LIST")
      ->allow_extra_args(false)
      ->check(CLI::Validator(
          [](std::string& v) -> std::string {
            std::string why;
            // This parse serves only as a check. The text itself is stored, and GameApp parses it
            // again when it applies the unlocks.
            return RewardUnlock::Parse(v, &why) ? std::string() : why;
          },
          "", ""));
  cli.add_flag(
      "--dev", out.development,
      "development run: sets the engine's development flag\n(as when run inside the editor)");
  cli.add_option("--scene", out.scene,
                 "after the splash, show scene NAME instead of sign-in\nor the menu (development "
                 "entries)")
      ->type_name("NAME");
}

// CLI11 accepts an empty value ("--data-dir ''"); none of the game's options has a use for one.
std::optional<std::string> refuse_empty_values(const CLI::App& cli) {
  // An option that was not given has no results, so only those on the command line are looked at.
  for (const CLI::Option* option : cli.get_options()) {
    for (const std::string& value : option->results())
      if (value.empty()) return option->get_name() + " needs a value";
  }
  return std::nullopt;
}

std::optional<std::string> read_camera(const std::vector<std::string>& camera, AppOptions& out) {
  // Without --camera the default kind in AppOptions stands.
  if (camera.empty()) return std::nullopt;
  const std::string& kind = camera[0];
  if (std::find(kCameraKinds.begin(), kCameraKinds.end(), kind) == kCameraKinds.end())
    return "--camera needs webcam, video FILE or virtual, not '" + kind + "'";
  // Stored before the file is checked, so out can be partly filled when an error is returned.
  out.camera = kind;
  if (kind == "video") {
    if (camera.size() < 2 || camera[1].empty()) return "--camera video needs a file";
    out.cameraVideo = std::filesystem::path(camera[1]);
  } else if (camera.size() > 1) {
    return "--camera " + kind + " takes no file, but got '" + camera[1] + "'";
  }
  return std::nullopt;
}

}  // namespace

std::optional<long> AppOptions::frame_limit() const {
  // An explicit bound wins: --headless --frames 100 runs 100 frames, --headless alone 360, and a
  // window without --frames has no limit.
  if (frames) return frames;
  if (headless) return kDefaultHeadlessFrames;
  return std::nullopt;
}

std::optional<std::string> parse_options(int argc, const char* const* argv, AppOptions& out) {
  CLI::App cli;
  std::vector<std::string> camera;
  describe_options(cli, out, camera);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CLI11 reports help and version by throwing types derived from ParseError, so their handlers
    // must stand before that one; after it, --help would come back as an error. Returning here
    // also skips the checks further down.
    out.help = true;
    return std::nullopt;
  } catch (const CLI::CallForVersion&) {
    out.version = true;
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    return std::string(e.what());
  }
  if (!cli.remaining().empty()) return "unknown argument '" + cli.remaining().front() + "'";
  if (auto error = refuse_empty_values(cli)) return error;
  if (auto error = read_camera(camera, out)) return error;
  if (out.script && !out.headless) return "--script plays headless: add --headless";
  return std::nullopt;
}

std::string usage(const std::string& program) {
  CLI::App cli("Rota do Café: the game, in a portrait window or headless.", program);
  // Nothing is parsed here; the options only need variables to bind to while the help text is
  // made.
  AppOptions ignored;
  std::vector<std::string> camera;
  describe_options(cli, ignored, camera);
  cli.get_formatter()->column_width(28);
  return cli.help();
}

std::string version_line(const std::string& program) {
  return program + " " + engine::AppInfo().version() + "\n";
}

}  // namespace app
