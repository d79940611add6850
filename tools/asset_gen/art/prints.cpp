/*
 * Queues one PNG job per print and routes each index to the café or the route scenes.
 */
#include "tools/asset_gen/art/families.h"
#include "tools/asset_gen/art/print_scenes.h"

namespace asset_gen::art {

void draw_print(Painter& p, int index) {
  if (index >= 9)
    draw_cafe_print(p, index);
  else
    draw_route_print(p, index);
}

void add_prints(std::vector<AssetJob>& jobs) {
  // Each job holds its own copy of `i`, so it can draw after the loop ends.
  for (int i = 0; i < kPrintCount; ++i)
    jobs.push_back(still(numbered("rewards/prints", "print", i, "png"), 1080, 1920, 10,
                         [i](Painter& p) { draw_print(p, i); }));
}

}  // namespace asset_gen::art
