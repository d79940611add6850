#include "tools/asset_gen/art/families.h"

namespace asset_gen::art {

void add_menu_cards(std::vector<AssetJob>& jobs) {
  (void)jobs;
}

}  // namespace asset_gen::art
