#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/asset_gen/asset_job.h"
#include "tools/asset_gen/painter.h"

// Each family of pictures appends its jobs; the catalogue calls them all.
namespace asset_gen::art {

void add_logo(std::vector<AssetJob>& jobs);
void add_icons(std::vector<AssetJob>& jobs);
void add_characters(std::vector<AssetJob>& jobs);
void add_menu_cards(std::vector<AssetJob>& jobs);
void add_stickers(std::vector<AssetJob>& jobs);
void add_animated_stickers(std::vector<AssetJob>& jobs);
void add_prints(std::vector<AssetJob>& jobs);
void add_posters(std::vector<AssetJob>& jobs);
void add_cafe_cards(std::vector<AssetJob>& jobs);

// "folder/stem_07.ext": the numbered file names of the reward pictures.
std::string numbered(const char* folder, const char* stem, int index, const char* ext);

// A still PNG job drawn by `draw` on a transparent surface of the given size.
AssetJob still(std::string path, int width, int height, int cost,
               std::function<void(Painter&)> draw);

}  // namespace asset_gen::art
