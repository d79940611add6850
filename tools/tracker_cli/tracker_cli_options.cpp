/*
 * Turns command-line arguments into a checked TrackerCliOptions. describe_options declares the
 * options once for both parse and usage, so the two cannot drift apart. parse lets CLI11 fill the
 * plain strings, then converts the numeric texts itself and applies the rules that span several
 * options. It returns nothing but an error text on bad usage, and options with a filled message
 * for help or version.
 */
#include "tracker_cli_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace tracker_cli {
namespace {

// Accepts the text only if all of it is one finite number: "0.5" passes, while "0.5m", an empty
// text, "inf" and "nan" fail. On failure `out` keeps its value.
bool parse_float(const std::string& text, float& out) {
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

std::optional<engine::CameraIntrinsics> parse_intrinsics(const std::string& text) {
  std::stringstream in(text);
  std::string part;
  float v[3];
  int n = 0;
  while (std::getline(in, part, ',')) {
    // The count is tested first, so a fourth part is refused before it could be written past the
    // end of v.
    if (n == 3 || !parse_float(part, v[n])) return std::nullopt;
    ++n;
  }
  if (n != 3 || v[0] <= 0) return std::nullopt;
  // One focal length serves both axes: "600,320,240" becomes {600, 600, 320, 240}.
  return engine::CameraIntrinsics{v[0], v[0], v[1], v[2]};
}

// `intrinsics` and `width` receive the raw texts, read after parsing so their errors say
// what the value should look like.
void describe_options(CLI::App& cli, TrackerCliOptions& o, std::string& intrinsics,
                      std::string& width) {
  // Extras are kept and refused afterwards, to name the first one as it was given.
  cli.allow_extras();
  cli.set_help_flag("-h,--help", "show this text and stop");
  cli.set_version_flag("--version", TRACKER_CLI_VERSION, "print the version and stop");
  cli.add_option("--refs", o.refs, "folder of reference pictures; a file's stem is its name")
      ->type_name("DIR")
      ->required();
  auto* frames =
      cli.add_option("--frames", o.frames, "folder of recorded frames, read in name order")
          ->type_name("DIR");
  auto* video = cli.add_option("--video", o.video, "a recorded video file")->type_name("FILE");
  // CLI11 itself refuses --frames and --video together.
  frames->excludes(video);
  cli.add_option("--intrinsics", intrinsics,
                 "focal length and principal point in pixels (default: from the frame size)")
      ->type_name("F,CX,CY");
  cli.add_option("--width", width, "printed width of every reference (default 0.5)")
      ->type_name("METRES");
  cli.add_option("--out", o.out, "the JSON-lines file to write, one line per frame")
      ->type_name("FILE.jsonl")
      ->required();
}

}  // namespace

std::string TrackerCliOptions::usage() {
  CLI::App cli("Runs the image tracker over recorded frames; one JSON line per frame.",
               "tracker_cli");
  TrackerCliOptions ignored;
  std::string intrinsics, width;
  describe_options(cli, ignored, intrinsics, width);
  return cli.help();
}

std::optional<TrackerCliOptions> TrackerCliOptions::parse(const std::vector<std::string>& args,
                                                          std::string& error) {
  // The options are bound to this object and the two strings by reference, so parsing writes
  // straight into them and they must outlive its use.
  TrackerCliOptions o;
  CLI::App cli("Runs the image tracker over recorded frames; one JSON line per frame.",
               "tracker_cli");
  std::string intrinsics, width;
  describe_options(cli, o, intrinsics, width);
  // CLI11 skips the first entry as the program name, which args does not contain. The other
  // pointers borrow from args.
  std::vector<const char*> argv{"tracker_cli"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  try {
    cli.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::CallForHelp&) {
    o.message = cli.help();
    return o;
  } catch (const CLI::CallForVersion&) {
    o.message = std::string("tracker_cli ") + TRACKER_CLI_VERSION + "\n";
    return o;
  } catch (const CLI::ParseError& e) {
    error = e.what();
    return std::nullopt;
  }
  if (!cli.remaining().empty()) {
    error = "unknown option " + cli.remaining().front();
    return std::nullopt;
  }
  // The count catches an option given with an empty value, which then fails to parse instead of
  // passing as absent.
  if (!intrinsics.empty() || cli.count("--intrinsics")) {
    o.intrinsics = parse_intrinsics(intrinsics);
    if (!o.intrinsics) {
      error = "--intrinsics wants three numbers F,CX,CY with F > 0";
      return std::nullopt;
    }
  }
  // When --width is absent, o.width keeps its default.
  if (cli.count("--width") && (!parse_float(width, o.width) || o.width <= 0)) {
    error = "--width wants a positive number of metres";
    return std::nullopt;
  }
  // CLI11's required() asks that the option be present; this also refuses an empty text as its
  // value.
  if (o.refs.empty() || o.out.empty()) {
    error = "--refs and --out need a value";
    return std::nullopt;
  }
  // The two sides are equal when both are empty or both are set, so one test covers each wrong
  // case.
  if (o.frames.empty() == o.video.empty()) {
    error = "give exactly one of --frames and --video";
    return std::nullopt;
  }
  return o;
}

}  // namespace tracker_cli
