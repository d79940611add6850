#include "tools/asset_gen/art/families.h"

namespace asset_gen::art {

void add_prints(std::vector<AssetJob>& jobs) {
  (void)jobs;
}

}  // namespace asset_gen::art
