/*
 * Runs the generator on a few catalogue jobs in a temporary folder and checks the files, the
 * report and the log it leaves. The fixture gives each test its own folder and puts the shared
 * text renderer's font folder back afterwards. Failure cases are made with real conditions, a file
 * that blocks a folder and a font folder that does not exist, so no part of the generator is
 * replaced by a double.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/json/json.h"
#include "engine/log/log_capture.h"
#include "tests/tools/decoded_image.h"
#include "tools/asset_gen/catalogue.h"
#include "tools/asset_gen/generator.h"
#include "tools/asset_gen/painter.h"
#include "tools/asset_gen/text_renderer.h"

namespace asset_gen {
namespace {

namespace fs = std::filesystem;

// The folder name joins the process id and the test name, so tests running at the same time do not
// write over each other.
class AssetGenRun : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("asset_gen_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so leftovers under the same name are cleared first.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
    // The renderer is one instance for the whole process, so a font folder changed by one test
    // would otherwise reach the next.
    TextRenderer::instance().set_font_dir("/usr/share/fonts/truetype/dejavu");
  }
  fs::path root_;
};

// One of each kind of drawing: text-heavy, die-cut, animated, dense poster, character.
const std::vector<std::string> kSample = {
    "icons/check.png", "rewards/stickers/sticker_03.png", "rewards/animated/animated_07.webp",
    "posters/5.png",   "characters/teshko_b.png",         "cafe_cards/grao.png"};

TEST_F(AssetGenRun, SameBytesOnEveryRunWhateverTheThreadCount) {
  const auto jobs = asset_catalogue();
  // The two runs differ only in their output folder and thread count, 1 against 4, so a difference
  // in bytes comes from scheduling or from state kept between runs.
  GeneratorOptions one{root_ / "one", kSample, 1};
  GeneratorOptions many{root_ / "many", kSample, 4};
  const GeneratorReport a = generate(jobs, one);
  const GeneratorReport b = generate(jobs, many);
  ASSERT_TRUE(a.ok);
  ASSERT_TRUE(b.ok);
  // A sample path that matches no job would leave the report short and is caught here.
  ASSERT_EQ(a.files.size(), kSample.size());
  for (const std::string& path : kSample) {
    SCOPED_TRACE(path);
    const auto first = testing::file_bytes(one.out_dir / path);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == testing::file_bytes(many.out_dir / path));
  }
  // A partial run never writes a manifest, so it cannot shrink the full one.
  EXPECT_FALSE(fs::exists(one.out_dir / "manifest.json"));
  // No temporary files are left behind.
  for (const auto& entry : fs::recursive_directory_iterator(root_))
    EXPECT_NE(entry.path().extension(), ".part") << entry.path();
}

TEST_F(AssetGenRun, ManifestListsEveryFileSortedWithItsSizes) {
  std::vector<GeneratedFile> files = {{"b.png", 2, 3, 0, 10}, {"a.webp", 4, 5, 8, 20}};
  const std::string text = manifest_text(files);
  const auto parsed = engine::Json::parse(text);
  ASSERT_TRUE(parsed);
  const engine::Json* list = parsed->find("files");
  ASSERT_TRUE(list && list->is_array());
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ(list->at(0).get_string("path"), "b.png");  // in the order given: generate() sorts
  EXPECT_EQ(list->at(1).get_int("frames"), 8);
  // The still has a frame count of 0, and then the key is left out altogether.
  EXPECT_FALSE(list->at(0).contains("frames"));
  EXPECT_EQ(list->at(0).get_int("bytes"), 10);
  EXPECT_EQ(text, manifest_text(files));
}

TEST_F(AssetGenRun, AnUnwritableFolderIsReportedNotThrown) {
  // A path that goes through a regular file cannot become a folder even for a privileged user,
  // which permission bits would not guarantee.
  const fs::path blocker = root_ / "blocker";
  std::ofstream(blocker) << "a file where a folder should be";
  engine::log::LogCapture log;
  GeneratorOptions options{blocker / "out", {"icons/close.png"}, 1};
  const GeneratorReport report = generate(asset_catalogue(), options);
  EXPECT_FALSE(report.ok);
  EXPECT_FALSE(report.failed.empty());
  EXPECT_TRUE(report.files.empty());
  EXPECT_GE(log.count(engine::log::Level::Error), 1);
}

TEST_F(AssetGenRun, AMissingFontGivesOneErrorAndPicturesWithoutText) {
  // An earlier test in this process may have used the font already, so the renderer is shut down
  // before it is pointed at a folder that was never created.
  TextRenderer::instance().shutdown();
  TextRenderer::instance().set_font_dir((root_ / "no-fonts").string());
  engine::log::LogCapture log;
  Image img(64, 32);
  Painter p(img);
  p.text("CAFÉ", {32, 16}, 20, Rgba{1, 1, 1, 1});
  p.text("CAFÉ", {32, 16}, 20, Rgba{1, 1, 1, 1});
  // Two drawing calls but one message: the failure is not logged again for each text.
  EXPECT_EQ(log.count("cannot open font"), 1);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(img.pixel(x, y)[3], 0.0f);
  // A whole job still completes: the picture is there, only its lettering is missing.
  GeneratorOptions options{root_ / "out", {"rewards/stickers/sticker_00.png"}, 1};
  EXPECT_TRUE(generate(asset_catalogue(), options).ok);
  EXPECT_TRUE(testing::decode_png(options.out_dir / "rewards/stickers/sticker_00.png").ok());
  TextRenderer::instance().shutdown();
}

}  // namespace
}  // namespace asset_gen
