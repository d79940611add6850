#pragma once

#include <vector>

#include "tools/asset_gen/asset_job.h"

namespace asset_gen {

// Every file the game's art consists of, with its size; the single list the generator, the
// manifest and the tests share.
std::vector<AssetJob> asset_catalogue();

}  // namespace asset_gen
