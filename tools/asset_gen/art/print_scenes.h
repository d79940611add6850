#pragma once

#include "tools/asset_gen/painter.h"

namespace asset_gen::art {

inline constexpr int kPrintCount = 12;
inline constexpr float kPrintW = 1080.0f;
inline constexpr float kPrintH = 1920.0f;

// Digital print `index` (a phone wallpaper): 0-8 belong to the poster route (2, 5 and 8 are
// the finales of Morvain, Teshko and Pyrelle), 9-11 to the café game (11 its finale).
void draw_print(Painter& p, int index);

// Pieces the route prints and the café prints share.
Path print_area();  // the whole print
void print_caption(Painter& p, const char* text, Rgba color);
void sunburst(Painter& p, Vec2 centre, Rgba a, Rgba b, int rays, float spin);
void confetti(Painter& p, int count, unsigned seed, float top, float bottom);
void portrait_print(Painter& p, int character);

void draw_route_print(Painter& p, int index);
void draw_cafe_print(Painter& p, int index);

}  // namespace asset_gen::art
