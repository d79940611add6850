/*
 * Queues the still stickers and two tray icons as jobs. Nothing is drawn while the list is built:
 * each job's make draws through die_cut and writes the PNG when the generator calls it, so the
 * lambdas hold their index by value.
 */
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
  // The tray icons of the two sticker packs: a sticker of each game drawn small, 96 x 96 as
  // the messaging app asks for.
  struct Tray {
    const char* name;
    int sticker;
  };
  for (const Tray tray : {Tray{"totem", 0}, Tray{"cafe", 9}}) {
    AssetJob job;
    job.path = std::string("rewards/tray/") + tray.name + ".png";
    job.width = job.height = 96;
    // Copies only the sticker number, since tray is gone by the time the job runs.
    job.make = [i = tray.sticker](const std::filesystem::path& file) {
      return write_png(die_cut(
                           96, 96,
                           [i](Painter& p) {
                             // The scenes use 512-pixel coordinates, so they are shrunk by 0.1875;
                             // the ribbon's centre (256, 430) lands near (48, 81).
                             p.scale(96.0f / 512.0f);
                             draw_sticker(p, i);
                           },
                           4.0f),
                       file);
    };
    jobs.push_back(std::move(job));
  }
}

}  // namespace asset_gen::art
