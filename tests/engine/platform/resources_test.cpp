/*
 * Checks how Resources turns relative names into files under an ordered list of roots. The fixture
 * builds two roots in a fresh temporary directory, and each test then looks names up through them.
 * The tests cover which names are refused, which root wins, what gets logged, and that contents
 * come back byte for byte. LogCapture is created just before the calls whose messages are counted.
 */
#include "engine/platform/resources.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log/log_capture.h"
#include "tests/engine/platform/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

class ResourcesTest : public ::testing::Test {
 protected:
  ResourcesTest() {
    // Both roots hold Speed.json with different values, so reading 1.5 rather than 99 shows that
    // the first root won.
    TempDir::write_file(dir / "first" / "GameDesign" / "Speed.json", R"({"Value": 1.5})");
    TempDir::write_file(dir / "second" / "GameDesign" / "Speed.json", R"({"Value": 99})");
    TempDir::write_file(dir / "second" / "GameDesign" / "Only.json", R"({"Value": 2})");
    TempDir::write_file(dir / "first" / "broken.json", R"({"Value": )");
    // The explicit length is needed because the content starts with a nul, which would otherwise
    // end the string at once.
    TempDir::write_file(dir / "first" / "Audio" / "clip.bin", std::string("\0\1\2\xff", 4));
    // A file just outside the roots, which no path may reach.
    TempDir::write_file(dir / "outside.json", R"({"Value": "escaped"})");
  }

  TempDir dir;
  // Must stay below dir, whose paths it is built from. It is also built before the constructor
  // body writes the files, so the roots do not exist yet at that point.
  Resources resources{{dir / "first", dir / "second"}};
};

TEST_F(ResourcesTest, PathsThatCouldLeaveARootAreRefused) {
  const std::string refused[] = {
      "/etc/passwd",
      "..",
      "../outside",
      "../outside.json",
      "a/../b",
      "GameDesign/../../outside",
      "",
      "/",
      "a//b",
      "a/",
      "./GameDesign/Speed",
      "GameDesign\\Speed",
      std::string("GameDesign/Speed\0.txt", 21),
  };
  for (const std::string& path : refused) {
    SCOPED_TRACE("path '" + path + "'");
    log::LogCapture capture;
    EXPECT_FALSE(Resources::is_safe_path(path));
    EXPECT_FALSE(resources.exists(path));
    EXPECT_EQ(resources.resolve(path), std::nullopt);
    EXPECT_EQ(resources.read_text(path), std::nullopt);
    EXPECT_EQ(resources.read_bytes(path), std::nullopt);
    EXPECT_EQ(resources.load_json(path, false), std::nullopt);
    // One warning from each of the five member calls. The static is_safe_path adds none, and
    // passing false to load_json does not silence a refusal.
    EXPECT_EQ(capture.count("refused path"), 5);
    EXPECT_EQ(capture.count(log::Level::Warning), 5);
  }
}

TEST_F(ResourcesTest, RootsAreSearchedInOrder) {
  const std::optional<Json> speed = resources.load_json("GameDesign/Speed");
  ASSERT_TRUE(speed.has_value());
  EXPECT_EQ(speed->get_double("Value"), 1.5);
  EXPECT_EQ(resources.resolve("GameDesign/Speed.json"),
            dir / "first" / "GameDesign" / "Speed.json");

  const std::optional<Json> only = resources.load_json("GameDesign/Only.json");
  ASSERT_TRUE(only.has_value());
  EXPECT_EQ(only->get_int("Value"), 2);
  EXPECT_EQ(resources.resolve("GameDesign/Only.json"), dir / "second" / "GameDesign" / "Only.json");
}

TEST_F(ResourcesTest, MissingFileWarnsOnlyWhenAsked) {
  log::LogCapture capture;
  EXPECT_EQ(resources.load_json("GameDesign/Nothing", false), std::nullopt);
  EXPECT_EQ(resources.read_text("GameDesign/Nothing.json"), std::nullopt);
  EXPECT_FALSE(resources.exists("GameDesign"));  // a directory is no resource
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_EQ(resources.load_json("GameDesign/Nothing"), std::nullopt);
  // The warning carries the name with the extension that load_json added.
  EXPECT_TRUE(capture.contains("GameDesign/Nothing.json"));
  EXPECT_EQ(capture.count(log::Level::Warning), 1);
}

TEST_F(ResourcesTest, InvalidJsonNamesTheFile) {
  log::LogCapture capture;
  EXPECT_EQ(resources.load_json("broken"), std::nullopt);
  EXPECT_EQ(capture.count(log::Level::Error), 1);
  EXPECT_TRUE(capture.contains((dir / "first" / "broken.json").string()));
}

TEST_F(ResourcesTest, BytesAndTextAreReadUnchanged) {
  EXPECT_EQ(resources.read_bytes("Audio/clip.bin"), (std::vector<std::uint8_t>{0, 1, 2, 0xff}));
  EXPECT_EQ(resources.read_text("GameDesign/Only.json"), R"({"Value": 2})");
}

}  // namespace
}  // namespace engine
