/*
 * Holds the asset catalogue to a hand-written table of paths and pixel sizes. expected_files
 * builds the table, and the test looks up each job from asset_catalogue in it while collecting the
 * paths in a set. The table is then checked against that set, so an extra, missing, repeated or
 * wrongly sized entry fails. No picture is drawn or read here, which means a new file must be
 * added both to the catalogue and to this table.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "tools/asset_gen/catalogue.h"

namespace asset_gen {
namespace {

struct Size {
  int w;
  int h;
};

// The files other parts of the game load by name, and the size each must have.
std::map<std::string, Size> expected_files() {
  std::map<std::string, Size> files;
  files["images/logo.png"] = {1024, 1024};
  files["images/logo_wordmark.png"] = {1000, 220};
  for (const char* icon :
       {"profile", "back", "close", "arrow_left", "arrow_right", "lock", "facebook", "instagram",
        "youtube", "linkedin", "sticker", "print", "camera", "check", "share", "download"})
    files[std::string("icons/") + icon + ".png"] = {256, 256};
  for (const char* who : {"morvain", "teshko", "pyrelle"})
    for (const char* frame : {"_a", "_b"})
      files[std::string("characters/") + who + frame + ".png"] = {768, 1024};
  files["characters/greeting.webp"] = {480, 480};  // the route's greeting clip
  files["cards/poster_route.png"] = {920, 520};
  files["cards/cafe.png"] = {920, 520};
  char name[64];
  // The bound is inclusive: 0 to 10 gives eleven files in each of the three folders, and %02d pads
  // the number, so 3 becomes sticker_03.png.
  for (int i = 0; i <= 10; ++i) {
    std::snprintf(name, sizeof name, "rewards/stickers/sticker_%02d.png", i);
    files[name] = {512, 512};
    std::snprintf(name, sizeof name, "rewards/animated_stills/animated_%02d.png", i);
    files[name] = {512, 512};
    std::snprintf(name, sizeof name, "rewards/animated/animated_%02d.webp", i);
    files[name] = {512, 512};
  }
  files["rewards/tray/totem.png"] = {96, 96};
  files["rewards/tray/cafe.png"] = {96, 96};
  for (int i = 0; i <= 11; ++i) {
    std::snprintf(name, sizeof name, "rewards/prints/print_%02d.png", i);
    files[name] = {1080, 1920};
  }
  for (int i = 1; i <= 8; ++i) files["posters/" + std::to_string(i) + ".png"] = {1240, 1754};
  for (const char* card : {"xicara", "bule", "grao"})
    files[std::string("cafe_cards/") + card + ".png"] = {1200, 900};
  return files;
}

TEST(AssetCatalogue, ListsExactlyTheFilesTheGameLoadsWithTheirSizes) {
  const auto expected = expected_files();
  const auto jobs = asset_catalogue();
  std::set<std::string> seen;
  for (const AssetJob& job : jobs) {
    SCOPED_TRACE(job.path);
    EXPECT_TRUE(seen.insert(job.path).second) << "listed twice";
    const auto it = expected.find(job.path);
    // An unknown path ends the test here, because the size checks below dereference the iterator.
    ASSERT_NE(it, expected.end()) << "not a file the game knows";
    EXPECT_EQ(job.width, it->second.w);
    EXPECT_EQ(job.height, it->second.h);
    EXPECT_TRUE(static_cast<bool>(job.make));
    const bool animated = job.path.ends_with(".webp");
    if (animated) {
      EXPECT_GE(job.frames, 6);
      EXPECT_LE(job.frames, 12);
    } else {
      // Zero frames marks a still picture; it does not mean an empty one.
      EXPECT_EQ(job.frames, 0);
    }
  }
  for (const auto& [path, size] : expected) EXPECT_TRUE(seen.count(path)) << "missing " << path;
}

}  // namespace
}  // namespace asset_gen
