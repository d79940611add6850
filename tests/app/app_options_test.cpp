/*
 * Checks the command line parser by what it fills in and what it refuses. Parsing writes into an
 * options object and returns an optional error text, so an empty result means success. Help and
 * version requests are flags in that object, not errors. Options not given keep their defaults or
 * stay unset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_options.h"

namespace {

// Puts a program name in front, as argv has one at index 0, so tests list just the arguments. The
// vector is taken by value, which leaves the caller's list unchanged.
std::optional<std::string> Parse(std::vector<const char*> args, app::AppOptions& out) {
  args.insert(args.begin(), "game");
  return app::parse_options(static_cast<int>(args.size()), args.data(), out);
}

TEST(AppOptionsTest, ReadsTheFlagsOfAScriptedOrCameraRun) {
  app::AppOptions o;
  ASSERT_EQ(Parse({"--headless", "--script", "s.session", "--screenshots", "shots", "--server",
                   "http://127.0.0.1:9000", "--camera", "video", "clip.mp4", "--data-dir", "d",
                   "--frames", "12", "--unlock", "stickers:3,6", "--unlock", "prints:all"},
                  o),
            std::nullopt);
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.script, std::filesystem::path("s.session"));
  EXPECT_EQ(o.screenshots, std::filesystem::path("shots"));
  // The server address, like the camera kind and its file, is stored as given; parsing these does
  // not need the file to exist or the server to run.
  EXPECT_EQ(o.serverUrl, "http://127.0.0.1:9000");
  EXPECT_EQ(o.camera, "video");
  EXPECT_EQ(o.cameraVideo, std::filesystem::path("clip.mp4"));
  EXPECT_EQ(o.dataDir, std::filesystem::path("d"));
  EXPECT_EQ(o.frame_limit(), 12);
  // A repeated --unlock adds to the list in the order given, and the text stays unsplit: "3,6" is
  // one entry.
  EXPECT_EQ(o.unlocks, (std::vector<std::string>{"stickers:3,6", "prints:all"}));
  EXPECT_FALSE(o.development);
  EXPECT_FALSE(o.scene);

  app::AppOptions plain;
  ASSERT_EQ(Parse({}, plain), std::nullopt);
  EXPECT_FALSE(plain.serverUrl);  // the game then starts its own server
  EXPECT_EQ(plain.camera, "virtual");
  EXPECT_FALSE(plain.frame_limit());

  app::AppOptions joined;  // the "--name=value" form, and a camera kind without a file
  // The camera's file is optional, so the parser must not take the following --headless as that
  // file.
  ASSERT_EQ(Parse({"--frames=5", "--camera", "webcam", "--headless"}, joined), std::nullopt);
  EXPECT_EQ(joined.frames, 5);
  EXPECT_EQ(joined.camera, "webcam");
  EXPECT_TRUE(joined.headless);
}

TEST(AppOptionsTest, ReadsTheDevelopmentEntries) {
  app::AppOptions o;
  ASSERT_EQ(Parse({"--dev", "--scene", "Profile"}, o), std::nullopt);
  EXPECT_TRUE(o.development);
  EXPECT_EQ(o.scene, "Profile");
}

TEST(AppOptionsTest, HelpAndVersionStopTheRun) {
  app::AppOptions help;
  // Help is accepted beside other flags and gives no error text, so the caller has to check the
  // flag before starting a run.
  ASSERT_EQ(Parse({"--headless", "--help"}, help), std::nullopt);
  EXPECT_TRUE(help.help);
  app::AppOptions version;
  ASSERT_EQ(Parse({"--version"}, version), std::nullopt);
  EXPECT_TRUE(version.version);
  EXPECT_NE(app::version_line("game").find("game 0."), std::string::npos);

  // Every option the game reads is in its help.
  const std::string text = app::usage("game");
  // This list is kept by hand, so a new option has to be added here for its help text to be
  // checked.
  for (const char* option :
       {"--data-dir", "--headless", "--screenshots", "--frames", "--server", "--script", "--camera",
        "--unlock", "--dev", "--scene", "--version", "--help"})
    EXPECT_NE(text.find(option), std::string::npos) << option;
}

TEST(AppOptionsTest, RefusesWhatCannotRun) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  };
  // Expected texts are just the beginning of each message. "12x" shows that a number must use up
  // its whole argument, and 0 and -3 that it must be above zero. One --unlock takes one value, so
  // in "stickers:1 prints:2" the second is left over and refused as unknown. The camera kind
  // decides whether a file is required or forbidden.
  const std::vector<Case> cases = {
      {{"--script", "s.session"}, "--script plays headless"},
      {{"--headless", "--script"}, "--script: 1 required FILE missing"},
      {{"--data-dir="}, "--data-dir: 1 required DIR missing"},
      {{"--scene"}, "--scene: 1 required NAME missing"},
      {{"--server", "ftp://example.com"}, "--server: needs an http"},
      {{"--camera", "phone"}, "--camera needs webcam"},
      {{"--camera", "video"}, "--camera video needs a file"},
      {{"--camera", "virtual", "clip.mp4"}, "--camera virtual takes no file"},
      {{"--frames", "0"}, "--frames: needs a positive"},
      {{"--frames", "12x"}, "--frames: needs a positive"},
      {{"--frames", "-3"}, "--frames: needs a positive"},
      {{"--fast"}, "unknown argument '--fast'"},
      {{"--headless", "extra"}, "unknown argument 'extra'"},
      {{"--unlock"}, "--unlock: 1 required KIND:LIST missing"},
      {{"--unlock", "stickers:x"}, "--unlock: unlock index 'x'"},
      {{"--unlock", "stickers:1", "prints:2"}, "unknown argument 'prints:2'"},
  };
  for (const auto& c : cases) {
    app::AppOptions o;
    auto error = Parse(c.args, o);
    // Stops here if the arguments were accepted, since the next line reads the error text.
    ASSERT_TRUE(error) << c.error;
    // Searching backwards from position 0 can match at the start alone, so this is a prefix check
    // that leaves the rest of the message free to change.
    EXPECT_EQ(error->rfind(c.error, 0), 0u) << *error;
  }
}

}  // namespace
