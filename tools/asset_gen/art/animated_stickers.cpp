/*
 * Adds two jobs per sticker, a still PNG and a looping WebP clip, both drawn through frame so that
 * the still equals the clip's first picture before encoding.
 */
#include "tools/asset_gen/art/die_cut.h"
#include "tools/asset_gen/art/families.h"
#include "tools/asset_gen/art/sticker_scenes.h"
#include "tools/asset_gen/png_writer.h"
#include "tools/asset_gen/webp_writer.h"

namespace asset_gen::art {

namespace {

constexpr int kFrames = 8;
constexpr int kFrameMs = 110;

Image frame(int index, float t) {
  return die_cut(512, 512, [index, t](Painter& p) { draw_animated_sticker(p, index, t); });
}

}  // namespace

void add_animated_stickers(std::vector<AssetJob>& jobs) {
  for (int i = 0; i < kStickerCount; ++i) {
    AssetJob still_job;
    still_job.path = numbered("rewards/animated_stills", "animated", i, "png");
    still_job.width = still_job.height = 512;
    still_job.cost = 2;
    // The index is captured by value because the job is run after this loop has moved on.
    still_job.make = [i](const std::filesystem::path& file) {
      return write_png(frame(i, 0), file);
    };
    jobs.push_back(std::move(still_job));

    AssetJob clip;
    clip.path = numbered("rewards/animated", "animated", i, "webp");
    clip.width = clip.height = 512;
    clip.frames = kFrames;
    clip.cost = 8;
    clip.make = [i](const std::filesystem::path& file) {
      std::vector<Image> frames;
      // Time runs from 0 to 7/8 and stops short of 1, since a looping clip shows frame 0 next.
      for (int f = 0; f < kFrames; ++f)
        frames.push_back(frame(i, static_cast<float>(f) / static_cast<float>(kFrames)));
      return write_animated_webp(frames, kFrameMs, file);
    };
    jobs.push_back(std::move(clip));
  }
}

}  // namespace asset_gen::art
