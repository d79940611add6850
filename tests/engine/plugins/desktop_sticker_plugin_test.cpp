#include "engine/plugins/desktop_sticker_plugin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/log/log_capture.h"
#include "engine/platform/platform.h"
#include "engine/plugins/sticker_pack_rules.h"
#include "engine/plugins/webp_sticker.h"
#include "engine/plugins/zip_archive.h"
#include "engine/render/png_writer.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A pack of generated stickers, changed by each case to break one rule.
Json good_pack() {
  Json stickers = Json::array();
  for (const char* file : {"rewards/stickers/sticker_00.png", "rewards/stickers/sticker_01.png",
                           "rewards/animated/animated_00.webp"}) {
    Json s = Json::object();
    s.set("image_file", file);
    s.set("emojis", Json::array().push_back("☕"));
    stickers.push_back(s);
  }
  Json pack = Json::object();
  pack.set("identifier", "test_pack");
  pack.set("name", "Pacote de teste");
  pack.set("publisher", "Rota do Café");
  pack.set("tray_image_file", "rewards/tray/totem.png");
  pack.set("stickers", stickers);
  return pack;
}

Json& sticker(Json& pack, std::size_t i) {
  return const_cast<Json&>(pack.find("stickers")->at(i));
}

class DesktopStickerPluginTest : public ::testing::Test {
 protected:
  DesktopStickerPluginTest() {
    // Planted files: a picture of the wrong size, bytes that are no picture, a big tray icon.
    std::vector<std::uint8_t> px(600 * 600 * 4, 255);
    write_png(planted_ / "planted/big.png", px.data(), 600, 600, 600 * 4);
    write_png(planted_ / "planted/tray128.png", px.data(), 128, 128, 128 * 4);
    std::ofstream(planted_ / "planted/corrupt.png") << "\x89PNG not really";
    // Noise does not compress: a still WebP sticker far over the size limit.
    Texture noise;
    noise.width = noise.height = 512;
    noise.rgba.resize(512 * 512 * 4);
    std::uint32_t seed = 12345;
    for (auto& b : noise.rgba)
      b = static_cast<std::uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
    const auto heavy = encode_webp(noise, 100);
    std::ofstream(planted_ / "planted/heavy.webp", std::ios::binary)
        .write(reinterpret_cast<const char*>(heavy.data()),
               static_cast<std::streamsize>(heavy.size()));
  }
  static fs::path make_planted() {
    auto dir = testing::make_temp_dir("plugin-assets");
    fs::create_directories(dir / "planted");
    return dir;
  }
  PluginActivity activity() {
    PluginActivity a;
    a.pictures = &harness_.platform().pictures();
    a.resources = &harness_.platform().resources();
    return a;
  }
  fs::path exports() { return harness_.platform().pictures().path() / "Morvain Stickers"; }

  fs::path planted_ = make_planted();
  testing::Harness harness_{[this] {
    testing::HarnessOptions o;
    o.extra_asset_roots = {planted_};
    return o;
  }()};
  DesktopStickerPlugin plugin_{"Morvain Stickers"};
  log::LogCapture logs_;
};

TEST_F(DesktopStickerPluginTest, AValidPackIsConvertedAndWrittenWithItsZip) {
  std::string why;
  ASSERT_TRUE(plugin_.Export(activity(), good_pack().dump(), &why)) << why;
  const fs::path folder = exports() / "test_pack";
  EXPECT_EQ(StickerPackRules::check_folder(folder), std::nullopt);
  EXPECT_TRUE(fs::exists(folder / "01.webp"));  // converted from PNG
  EXPECT_EQ(zip_entries(folder / "test_pack.zip").size(), 5u);
}

TEST_F(DesktopStickerPluginTest, EveryBrokenRuleIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    std::function<void(Json&)> edit;
    const char* reason;
  };
  const Case cases[] = {
      {"two stickers",
       [](Json& p) {
         Json two = Json::array();
         two.push_back(sticker(p, 0));
         two.push_back(sticker(p, 1));
         p.set("stickers", two);
       },
       "3 to 30 stickers"},
      {"thirty-one stickers",
       [](Json& p) {
         Json many = Json::array();
         for (int i = 0; i < 31; ++i) many.push_back(sticker(p, 0));
         p.set("stickers", many);
       },
       "3 to 30 stickers"},
      {"identifier with a slash", [](Json& p) { p.set("identifier", "../escape"); }, "identifier"},
      {"identifier with a leading dot", [](Json& p) { p.set("identifier", ".hidden"); },
       "identifier"},
      {"name too long", [](Json& p) { p.set("name", std::string(129, 'a')); }, "the name"},
      {"no publisher", [](Json& p) { p.set("publisher", ""); }, "the publisher"},
      {"no emoji", [](Json& p) { sticker(p, 0).set("emojis", Json::array()); }, "1 to 3 emojis"},
      {"four emojis",
       [](Json& p) {
         sticker(p, 0).set(
             "emojis", Json::array().push_back("a").push_back("b").push_back("c").push_back("d"));
       },
       "1 to 3 emojis"},
      {"missing sticker", [](Json& p) { sticker(p, 1).set("image_file", "planted/none.png"); },
       "missing sticker"},
      {"corrupt sticker", [](Json& p) { sticker(p, 1).set("image_file", "planted/corrupt.png"); },
       "not a picture"},
      {"oversized sticker", [](Json& p) { sticker(p, 1).set("image_file", "planted/big.png"); },
       "600x600"},
      {"still sticker over 100 KB",
       [](Json& p) { sticker(p, 1).set("image_file", "planted/heavy.webp"); }, "more than 100 KB"},
      {"tray of the wrong size", [](Json& p) { p.set("tray_image_file", "planted/tray128.png"); },
       "96x96"},
      {"tray that is no PNG",
       [](Json& p) { p.set("tray_image_file", "rewards/animated/animated_00.webp"); }, "not a PNG"},
      {"sticker path leaving the assets",
       [](Json& p) { sticker(p, 0).set("image_file", "../../etc/passwd"); }, "missing sticker"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json pack = good_pack();
    c.edit(pack);
    std::string why;
    EXPECT_FALSE(plugin_.Export(activity(), pack.dump(), &why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_FALSE(fs::exists(exports()) && !fs::is_empty(exports())) << "something was written";
  }
  std::string why;
  EXPECT_FALSE(plugin_.Export(activity(), "{not json", &why));
}

TEST_F(DesktopStickerPluginTest, AnswersOnlyItsOwnMethodWithTheRightArguments) {
  auto shared = std::make_shared<const PluginActivity>(activity());
  std::string error;
  EXPECT_FALSE(plugin_.call("share", {PluginValue(std::string("{}"))}, &error));
  EXPECT_FALSE(
      plugin_.call("delete", {PluginValue(shared), PluginValue(std::string("{}"))}, &error));
  auto answer =
      plugin_.call("share", {PluginValue(shared), PluginValue(std::string("{}"))}, &error);
  ASSERT_TRUE(answer);
  EXPECT_EQ(std::get<bool>(*answer), false);  // a pack with nothing in it is refused
}

}  // namespace
}  // namespace engine
