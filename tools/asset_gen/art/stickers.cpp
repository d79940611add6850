#include "tools/asset_gen/art/die_cut.h"
#include "tools/asset_gen/art/families.h"
#include "tools/asset_gen/art/sticker_scenes.h"
#include "tools/asset_gen/png_writer.h"

namespace asset_gen::art {

void add_stickers(std::vector<AssetJob>& jobs) {
  for (int i = 0; i < kStickerCount; ++i) {
    AssetJob job;
    job.path = numbered("rewards/stickers", "sticker", i, "png");
    job.width = job.height = 512;
    job.cost = 2;
    job.make = [i](const std::filesystem::path& file) {
      return write_png(die_cut(512, 512, [i](Painter& p) { draw_sticker(p, i); }), file);
    };
    jobs.push_back(std::move(job));
  }
}

}  // namespace asset_gen::art
