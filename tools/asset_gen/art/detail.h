#pragma once

#include <string>
#include <vector>

#include "tools/asset_gen/painter.h"
#include "tools/asset_gen/rng.h"

namespace asset_gen::art {

// The dense, high-contrast, never-repeating texture of posters and café cards: a camera's
// image tracker needs many distinct corners everywhere on a picture, so every area gets shapes
// of many sizes, angles and colours, plus scattered numbers and words.
struct DetailStyle {
  std::vector<Rgba> colors;        // at least two, light and dark, for contrast
  std::vector<std::string> words;  // short texts scattered among the shapes
  int items = 1500;
  float min_size = 10.0f;
  float max_size = 120.0f;
};

// A jittered triangle mosaic covering the whole rectangle, so no area is flat.
void mosaic(Painter& p, float x, float y, float w, float h, float cell, Rng& rng,
            const std::vector<Rgba>& colors);
// Random shapes, numbers and words over the rectangle.
void scatter(Painter& p, float x, float y, float w, float h, Rng& rng, const DetailStyle& style);
// A block of random squares, like a printed code mark, `cells` across.
void code_block(Painter& p, Vec2 top_left, float size, int cells, Rng& rng, Rgba ink, Rgba paper);

}  // namespace asset_gen::art
