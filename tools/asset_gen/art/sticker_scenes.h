#pragma once

#include "tools/asset_gen/painter.h"

namespace asset_gen::art {

inline constexpr int kStickerCount = 11;

// Caption of sticker `index` (still or animated, which have captions of their own).
const char* sticker_caption(int index, bool animated);
// The drawing of still sticker `index` on a 512 x 512 layer (before the die-cut border).
void draw_sticker(Painter& p, int index);
// Frame of animated sticker `index` at loop phase t in [0, 1).
void draw_animated_sticker(Painter& p, int index, float t);

}  // namespace asset_gen::art
