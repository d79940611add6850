/*
 * Checks the pictures the build has drawn against what the catalogue promises. Each test walks
 * asset_catalogue, finds the matching file under built_assets and compares its manifest entry or
 * its decoded pixels with the job. The drawing step has to run first, as these tests draw nothing
 * themselves. Manifest, size and content checks cover the whole catalogue; the later tests pick
 * one family by frame count or path prefix.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/json/json.h"
#include "tests/tools/assets_dir.h"
#include "tests/tools/decoded_image.h"
#include "tools/asset_gen/catalogue.h"

namespace asset_gen {
namespace {

namespace fs = std::filesystem;
using testing::DecodedImage;

DecodedImage decode(const std::string& path) {
  const fs::path file = testing::built_assets() / path;
  return path.ends_with(".webp") ? testing::decode_animated_webp(file) : testing::decode_png(file);
}

TEST(GeneratedAssets, ManifestMatchesTheFilesOnDisk) {
  const fs::path dir = testing::built_assets();
  const auto text = testing::file_bytes(dir / "manifest.json");
  ASSERT_FALSE(text.empty()) << "no manifest in " << dir << " (was game_assets built?)";
  const auto manifest = engine::Json::parse(std::string(text.begin(), text.end()));
  ASSERT_TRUE(manifest);
  const engine::Json* files = manifest->find("files");
  ASSERT_TRUE(files && files->is_array());
  std::map<std::string, const engine::Json*> listed;
  // The map holds pointers into the parsed manifest, so manifest must stay alive and unchanged
  // while listed is used.
  for (size_t i = 0; i < files->size(); ++i)
    listed[files->at(i).get_string("path")] = &files->at(i);
  for (const AssetJob& job : asset_catalogue()) {
    SCOPED_TRACE(job.path);
    ASSERT_TRUE(listed.count(job.path));
    const engine::Json& entry = *listed[job.path];
    EXPECT_EQ(entry.get_int("width"), job.width);
    EXPECT_EQ(entry.get_int("height"), job.height);
    // With an error code, a missing file yields the largest uintmax_t instead of an exception, so
    // it shows up as a size mismatch.
    std::error_code ec;
    EXPECT_EQ(static_cast<std::uintmax_t>(entry.get_int("bytes")),
              fs::file_size(dir / job.path, ec));
  }
  // Each job was found above, so with unique catalogue paths an equal count means the manifest has
  // no extra entries.
  EXPECT_EQ(listed.size(), asset_catalogue().size());
}

TEST(GeneratedAssets, EveryPictureDecodesAtItsListedSize) {
  for (const AssetJob& job : asset_catalogue()) {
    SCOPED_TRACE(job.path);
    const DecodedImage img = decode(job.path);
    ASSERT_TRUE(img.ok()) << img.error;
    EXPECT_EQ(img.width, job.width);
    EXPECT_EQ(img.height, job.height);
    // A still has 0 frames in its job but decodes to one, so the counts are compared for
    // animations only.
    if (job.frames > 0) {
      EXPECT_EQ(static_cast<int>(img.frames.size()), job.frames);
    }
    // Nothing is blank: every picture has visible, varied content.
    int visible = 0;
    int lo = 255, hi = 0;
    // Sampling every seventh pixel both ways keeps large pictures quick: a 1240 x 1754 poster
    // needs 178 x 251 samples.
    for (int y = 0; y < img.height; y += 7)
      for (int x = 0; x < img.width; x += 7) {
        const auto* p = img.pixel(x, y);
        if (p[3] > 128) {
          ++visible;
          lo = std::min<int>(lo, p[0] + p[1] + p[2]);
          hi = std::max<int>(hi, p[0] + p[1] + p[2]);
        }
      }
    EXPECT_GT(visible, 20);
    // Icons are pure white wherever they show, so their brightness spread is 0 and this check
    // cannot apply to them.
    if (!job.path.starts_with("icons/") && !job.path.starts_with("images/logo_wordmark")) {
      EXPECT_GT(hi - lo, 200) << "a picture of one flat colour";
    }
  }
}

TEST(GeneratedAssets, AnimatedStickersLoopAndMove) {
  for (const AssetJob& job : asset_catalogue()) {
    if (job.frames == 0) continue;
    SCOPED_TRACE(job.path);
    const DecodedImage clip = decode(job.path);
    ASSERT_TRUE(clip.ok()) << clip.error;
    EXPECT_EQ(clip.loop_count, 0) << "must loop forever";
    int changed = 0;
    // Compares neighbouring frames: a clip of 8 has 7 pairs, and at least 4 of them must differ.
    for (size_t f = 1; f < clip.frames.size(); ++f)
      if (clip.frames[f] != clip.frames[f - 1]) ++changed;
    EXPECT_GE(changed, static_cast<int>(clip.frames.size()) / 2)
        << "an animation that stands still";
  }
}

// Stickers are die-cut: transparent around a white border that follows the drawing.
TEST(GeneratedAssets, StickersHaveAWhiteDieCutBorderAndClearSurround) {
  for (const AssetJob& job : asset_catalogue()) {
    const bool sticker = job.path.starts_with("rewards/stickers/") ||
                         job.path.starts_with("rewards/animated_stills/");
    if (!sticker) continue;
    SCOPED_TRACE(job.path);
    const DecodedImage img = decode(job.path);
    ASSERT_TRUE(img.ok());
    for (auto [x, y] : {std::pair{0, 0}, {511, 0}, {0, 511}, {511, 511}})
      EXPECT_EQ(img.pixel(x, y)[3], 0);
    // Walking in from each side, the first solid pixel belongs to the white border.
    for (int row : {200, 256, 300}) {
      int x = 0;
      while (x < 512 && img.pixel(x, row)[3] < 250) ++x;
      ASSERT_LT(x, 512);
      // Steps two pixels past the first solid one to sample the border clear of its soft edge; the
      // cap keeps x inside the 512-pixel row.
      const auto* p = img.pixel(std::min(x + 2, 511), row);
      // The sum must exceed 705, an average above 235 per channel, which leaves room for slight
      // shading.
      EXPECT_GT(p[0] + p[1] + p[2], 3 * 235) << "row " << row;
    }
  }
}

TEST(GeneratedAssets, IconsAreWhiteGlyphsOnTransparency) {
  for (const AssetJob& job : asset_catalogue()) {
    if (!job.path.starts_with("icons/")) continue;
    SCOPED_TRACE(job.path);
    const DecodedImage img = decode(job.path);
    ASSERT_TRUE(img.ok());
    int opaque = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const auto* p = img.pixel(x, y);
        // Colour means nothing where alpha is 0, so only pixels that show at least faintly have to
        // be white.
        if (p[3] == 0) continue;
        ASSERT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << x << "," << y;
        if (p[3] == 255) ++opaque;
      }
    // 65536 / 20 is 3276, so about a twentieth of the icon must be fully opaque.
    EXPECT_GT(opaque, 256 * 256 / 20);
    EXPECT_EQ(img.pixel(0, 0)[3], 0);
  }
}

}  // namespace
}  // namespace asset_gen
