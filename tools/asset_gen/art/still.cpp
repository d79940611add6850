/*
 * Helpers for building jobs: one formats numbered paths, the other wraps a drawing callback so
 * that its surface exists only while the job runs.
 */
#include <cstdio>

#include "tools/asset_gen/art/families.h"
#include "tools/asset_gen/png_writer.h"

namespace asset_gen::art {

std::string numbered(const char* folder, const char* stem, int index, const char* ext) {
  char name[96];
  // Pads to two digits, as in "sticker_03.png"; snprintf cuts a path longer than 95 characters.
  std::snprintf(name, sizeof name, "%s/%s_%02d.%s", folder, stem, index, ext);
  return name;
}

AssetJob still(std::string path, int width, int height, int cost,
               std::function<void(Painter&)> draw) {
  AssetJob job;
  job.path = std::move(path);
  job.width = width;
  job.height = height;
  job.cost = cost;
  job.make = [width, height, draw = std::move(draw)](const std::filesystem::path& file) {
    Image image(width, height);
    Painter painter(image);
    if (draw) draw(painter);
    return write_png(image, file);
  };
  return job;
}

}  // namespace asset_gen::art
