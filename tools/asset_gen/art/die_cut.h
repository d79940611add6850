#pragma once

#include <functional>
#include <string_view>

#include "tools/asset_gen/image.h"
#include "tools/asset_gen/painter.h"

namespace asset_gen::art {

// A sticker as if cut from a printed sheet: the drawing, a white border following its
// silhouette, and a soft shadow under the border; transparent everywhere else.
Image die_cut(int width, int height, const std::function<void(Painter&)>& content,
              float border = 14.0f);

// The caption ribbon of stickers: white bold letters on a tilted pill of `color`.
void caption_ribbon(Painter& p, std::string_view text, Vec2 centre, float max_width, Rgba color,
                    float tilt);

}  // namespace asset_gen::art
