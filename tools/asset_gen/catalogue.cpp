/*
 * Collects the jobs of each art family in one vector; this order still decides between equal costs
 * in the generator's stable sort.
 */
#include "tools/asset_gen/catalogue.h"

#include "tools/asset_gen/art/families.h"

namespace asset_gen {

std::vector<AssetJob> asset_catalogue() {
  std::vector<AssetJob> jobs;
  art::add_logo(jobs);
  art::add_icons(jobs);
  art::add_characters(jobs);
  art::add_menu_cards(jobs);
  art::add_stickers(jobs);
  art::add_animated_stickers(jobs);
  art::add_prints(jobs);
  art::add_posters(jobs);
  art::add_cafe_cards(jobs);
  return jobs;
}

}  // namespace asset_gen
