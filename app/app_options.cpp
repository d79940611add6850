#include "app/app_options.h"

#include <charconv>
#include <string_view>

#include "rewards/reward_unlock.h"

namespace app {

std::optional<long> AppOptions::frame_limit() const {
  if (frames) return frames;
  if (headless) return kDefaultHeadlessFrames;
  return std::nullopt;
}

std::optional<std::string> parse_options(int argc, const char* const* argv, AppOptions& out) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string_view(argv[++i]);
    };
    if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--camera") {
      auto v = value();
      if (!v || (*v != "webcam" && *v != "video" && *v != "virtual"))
        return "--camera needs webcam, video FILE or virtual";
      out.camera = std::string(*v);
      if (*v == "video") {
        auto file = value();
        if (!file || file->empty()) return "--camera video needs a file";
        out.cameraVideo = std::filesystem::path(*file);
      }
    } else if (arg == "--unlock") {
      auto v = value();
      if (!v) return "--unlock needs KIND:LIST, e.g. stickers:3,6 or prints:all";
      std::string why;
      if (!RewardUnlock::Parse(*v, &why)) return "--unlock: " + why;
      out.unlocks.emplace_back(*v);
    } else if (arg == "--data-dir" || arg == "--screenshots" || arg == "--frames" ||
               arg == "--server" || arg == "--script") {
      auto v = value();
      if (!v || v->empty()) return std::string(arg) + " needs a value";
      if (arg == "--data-dir") {
        out.dataDir = std::filesystem::path(*v);
      } else if (arg == "--script") {
        out.script = std::filesystem::path(*v);
      } else if (arg == "--screenshots") {
        out.screenshots = std::filesystem::path(*v);
      } else if (arg == "--frames") {
        long n = 0;
        auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
        if (ec != std::errc() || end != v->data() + v->size() || n <= 0)
          return "--frames needs a positive whole number, not '" + std::string(*v) + "'";
        out.frames = n;
      } else {
        if (!v->starts_with("http://") && !v->starts_with("https://"))
          return "--server needs an http:// or https:// address";
        out.serverUrl = std::string(*v);
      }
    } else {
      return "unknown argument '" + std::string(arg) + "'";
    }
  }
  if (out.script && !out.headless) return "--script plays headless: add --headless";
  return std::nullopt;
}

std::string usage(const std::string& program) {
  return "Usage: " + program +
         " [options]\n"
         "  --data-dir DIR      keep settings, secrets and the log in DIR\n"
         "                      (default: $XDG_DATA_HOME/rota-do-cafe or ~/.local/share/...)\n"
         "  --headless          run without a window on the simulated clock, 60 frames per\n"
         "                      second; stops after --frames (default " +
         std::to_string(AppOptions::kDefaultHeadlessFrames) +
         ")\n"
         "  --screenshots DIR   write a PNG of every " +
         std::to_string(AppOptions::kScreenshotEvery) +
         "th frame and of the last one into DIR\n"
         "  --frames N          stop after N frames\n"
         "  --server URL        the account server to use; without it the game starts the\n"
         "                      reference server on a free local port, with its data and\n"
         "                      outbox (the e-mails with recovery codes) in the data folder\n"
         "  --script FILE       with --headless: play the session script FILE (README)\n"
         "  --camera KIND       webcam, video FILE or virtual (default virtual)\n"
         "  --unlock KIND:LIST  unlock rewards without playing (repeatable): stickers or\n"
         "                      prints, then all or indexes, e.g. stickers:3,6 prints:all\n"
         "  --help              show this text\n";
}

}  // namespace app
