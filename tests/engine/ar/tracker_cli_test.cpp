/*
 * Checks the tracker command line at two levels: the option parser is called in-process, while the
 * finished program is started as a child process and judged by its exit code and the file it
 * writes. The end-to-end test draws its own input, so the true poster corners are known: a virtual
 * camera renders frames to disk, the tool reads them, and each output line is compared with the
 * corners noted while drawing. The refusal test feeds broken input folders and incomplete options
 * to the same launcher.
 */
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ar_test_pictures.h"
#include "engine/ar/synthetic_pictures.h"
#include "engine/ar/virtual_camera.h"
#include "engine/json/json.h"
#include "tools/tracker_cli/tracker_cli_options.h"

// POSIX leaves the declaration of this variable to the program; it hands the child the same
// environment as the test.
extern char** environ;

namespace {

using tracker_cli::TrackerCliOptions;

// Starts args[0] as a program and waits for it. Returns its exit code, or -1 when it could not be
// started, could not be waited for, or was ended by a signal, so a crash can't be mistaken for a
// refusal with code 1 or 2.
int run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // The pointers borrow the strings in args, which outlive the spawn call. The cast is needed
  // because posix_spawn takes non-const char pointers.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  // The argument array must end with a null pointer, or the spawn would read past its end.
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TrackerCliOptions, AcceptsTheDocumentedFormsAndRefusesTheRest) {
  std::string error;
  auto o = TrackerCliOptions::parse(
      {"--refs", "r", "--frames", "f", "--intrinsics", "500,320.5,240", "--out", "o.jsonl"}, error);
  ASSERT_TRUE(o.has_value()) << error;
  EXPECT_EQ(o->frames, "f");
  ASSERT_TRUE(o->intrinsics.has_value());
  EXPECT_FLOAT_EQ(o->intrinsics->fy, 500);
  EXPECT_FLOAT_EQ(o->intrinsics->cx, 320.5f);

  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // Each row is paired with a fragment of the message it must cause, so a row refused for a
  // different reason still fails the test.
  const Case bad[] = {
      {{"--refs", "r", "--out", "o"}, "exactly one of"},
      {{"--refs", "r", "--frames", "f", "--video", "v", "--out", "o"}, "--frames excludes --video"},
      {{"--frames", "f", "--out", "o"}, "--refs is required"},
      {{"--refs", "", "--frames", "f", "--out", "o"}, "need a value"},
      {{"--refs", "r", "--frames", "f", "--out"}, "--out: 1 required FILE.jsonl missing"},
      {{"--refs", "r", "--frames", "f", "--out", "o", "--width"}, "--width: 1 required"},
      {{"--refs", "r", "--frames", "f", "--out", "o", "--intrinsics", "500,320"}, "three numbers"},
      {{"--refs", "r", "--frames", "f", "--out", "o", "--intrinsics", "-5,1,1"}, "F > 0"},
      {{"--refs", "r", "--frames", "f", "--out", "o", "--width", "wide"}, "metres"},
      {{"--refs", "r", "--frames", "f", "--out", "o", "--fast", "1"}, "unknown option --fast"},
  };
  for (const char* flag : {"--help", "--version"}) {
    // These flags are accepted without --refs, --frames or --out, and the text to print comes back
    // in the message field.
    auto asked = TrackerCliOptions::parse({flag}, error);
    ASSERT_TRUE(asked.has_value()) << flag;
    EXPECT_NE(asked->message.find("tracker_cli"), std::string::npos) << flag;
  }
  EXPECT_NE(TrackerCliOptions::usage().find("--intrinsics"), std::string::npos);

  for (const Case& c : bad) {
    // Cleared for each row, so a message left by the row before can't satisfy the search below.
    error.clear();
    EXPECT_FALSE(TrackerCliOptions::parse(c.args, error).has_value());
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(TrackerCli, WritesOneLinePerFrameWithTheTrackedPosters) {
  ar_test::TempFolder dir("cli");
  const auto refs = dir.path() / "refs";
  const auto frames = dir.path() / "frames";
  std::filesystem::create_directories(refs);
  std::filesystem::create_directories(frames);
  engine::ReferenceImageLibrary lib = ar_test::poster_library(2);
  for (std::size_t i = 0; i < lib.count(); ++i) {
    // The file name without its extension is the name the tool reports later, which is why the
    // output is expected to say "2".
    ar_test::write_png(lib.image(i).image, refs / (lib.name(i) + ".png"));
  }
  engine::VirtualCamera camera(lib);
  camera.set_background(engine::make_backdrop(4, 640, 480));
  std::vector<std::array<engine::Vec2, 4>> truth;
  for (int f = 0; f < 4; ++f) {
    if (f == 3) {
      camera.hide("2");
    } else {
      // The centre moves 5 px a frame: x is 300, 305 and 310 for frames 0 to 2. Truth therefore
      // gets three entries, and none for frame 3, where the poster is hidden.
      camera.place_facing("2", {300.0f + 5 * f, 240}, 200);
      truth.push_back(*camera.corners("2"));
    }
    ar_test::write_png(camera.render(), frames / ("f" + std::to_string(f) + ".png"));
  }
  const auto out = dir.path() / "out.jsonl";
  ASSERT_EQ(run({TRACKER_CLI_PATH, "--refs", refs.string(), "--frames", frames.string(), "--out",
                 out.string()}),
            0);

  std::ifstream in(out);
  std::string line;
  int index = 0;
  while (std::getline(in, line)) {
    const auto json = engine::Json::parse(line);
    ASSERT_TRUE(json.has_value()) << line;
    EXPECT_EQ(json->get_int("frame", -1), index);
    EXPECT_GE(json->get_double("ms", -1), 0.0);
    const engine::Json* targets = json->find("targets");
    ASSERT_NE(targets, nullptr);
    // Both posters are in the reference folder, but poster 1 is never placed before the camera, so
    // it must not be listed.
    ASSERT_EQ(targets->size(), 1u) << line;
    const engine::Json& t = targets->at(0);
    EXPECT_EQ(t.get_string("name"), "2");
    // The last frame no longer shows the poster: it is reported as limited, at its last place.
    EXPECT_EQ(t.get_string("state"), index < 3 ? "tracking" : "limited");
    // Frame 3 has no entry of its own: min(3, 2) picks truth[2], the last place where the poster
    // was seen.
    const auto& expected = truth[static_cast<std::size_t>(std::min(index, 2))];
    const engine::Json* corners = t.find("corners");
    ASSERT_NE(corners, nullptr);
    ASSERT_EQ(corners->size(), 4u);
    for (std::size_t c = 0; c < 4; ++c) {
      // A missing number becomes -1, which is far more than 2 px from any expected corner and so
      // fails here.
      EXPECT_NEAR(corners->at(c).at(0).as_double().value_or(-1), expected[c].x, 2.0);
      EXPECT_NEAR(corners->at(c).at(1).as_double().value_or(-1), expected[c].y, 2.0);
    }
    ++index;
  }
  // Without this count an empty output file would pass, since the loop body would never run.
  EXPECT_EQ(index, 4);
}

TEST(TrackerCli, RefusesADuplicateReferenceNameAndAMissingFrameFolder) {
  ar_test::TempFolder dir("cli_bad");
  const auto pic = engine::make_textured_picture(1, 64, 64);
  ar_test::write_png(pic, dir.path() / "1.png");
  ar_test::write_png(pic, dir.path() / "1.jpg");
  const auto out = (dir.path() / "out.jsonl").string();
  // The two files differ only in extension, so both would give a reference called "1".
  EXPECT_EQ(run({TRACKER_CLI_PATH, "--refs", dir.path().string(), "--frames", dir.path().string(),
                 "--out", out}),
            1);
  // With the duplicate gone, the absent frame folder is the one fault left for the next run.
  std::filesystem::remove(dir.path() / "1.jpg");
  EXPECT_EQ(run({TRACKER_CLI_PATH, "--refs", dir.path().string(), "--frames",
                 (dir.path() / "absent").string(), "--out", out}),
            1);
  // Incomplete options end with code 2, unlike the code 1 for folders that can't be used.
  EXPECT_EQ(run({TRACKER_CLI_PATH, "--refs", dir.path().string()}), 2);
}

}  // namespace
