/*
 * Fills the inside of an untextured piece by table lookup instead of shading each pixel.
 * `solid_colors` runs `shaded` once per caption level, and `solid_run` turns each pixel's caption
 * coverage into an index into that table. Both need the same PieceShade, or the colours will not
 * belong to the caption being read.
 */
#include "engine/space/piece_shade.h"

namespace engine::shading {

void solid_colors(const PieceShade& sh, SolidColors& out) {
  auto byte = [](float v) {
    return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  for (std::size_t level = 0; level < out.size(); ++level) {
    // The white texel is what `shade_fixed` also uses when there is no texture.
    const Color c = shaded(sh, 0xFFFFFFFFu, static_cast<float>(level) * (1.0f / 255.0f));
    // The opacity in `c.a` is dropped and the top byte forced to 255, so the table suits only
    // pieces that fully cover what is under them.
    out[level] = byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | 0xFF000000u;
  }
}

void solid_run(std::uint8_t* out, int n, const float* u, const float* v, const PieceShade& sh,
               const SolidColors& colors) {
  const std::uint32_t plain = colors[0];
  if (!sh.caption) {
    for (int i = 0; i < n; ++i) std::memcpy(out + 4 * i, &plain, 4);
    return;
  }
  const std::uint8_t* const alpha = sh.caption->alpha.data();
  const int mw = sh.caption->width, mh = sh.caption->height;
  const std::size_t stride = static_cast<std::size_t>(mw);
  const float b0 = sh.box[0], b1 = sh.box[1], ibw = sh.inv_bw, ibh = sh.inv_bh;
  const float sx = static_cast<float>(mw * 256), sy = static_cast<float>(mh * 256);
  const int last_x = (mw - 1) * 256, last_y = (mh - 1) * 256;
  const std::uint32_t* const lut = colors.data();
  for (int i = 0; i < n; ++i) {
    const float mu = (u[i] - b0) * ibw, mv = (v[i] - b1) * ibh;
    std::uint32_t px = plain;
    // Pixels off the caption box keep level 0, the plain colour.
    if (mu >= 0 && mv >= 0 && mu <= 1 && mv <= 1) {
      // The taps of mask_sum_fixed, inline.
      const int fx = std::clamp(static_cast<int>(mu * sx - 128.0f), 0, last_x);
      // Positions are in 1/256 texel, less half a texel to reach texel centres. Across, with `mw`
      // 4 and `mu` 0.5: 0.5 * 1024 - 128 = 384, so column 1 with weight 128, midway to column 2.
      const int fy = std::clamp(static_cast<int>(mv * sy - 128.0f), 0, last_y);
      const int x0 = fx >> 8, y0 = fy >> 8;
      const int x1 = std::min(x0 + 1, mw - 1), y1 = std::min(y0 + 1, mh - 1);
      const std::uint32_t wx = static_cast<std::uint32_t>(fx & 255);
      const std::uint32_t wy = static_cast<std::uint32_t>(fy & 255);
      const std::uint8_t* top = alpha + static_cast<std::size_t>(y0) * stride;
      const std::uint8_t* bottom = alpha + static_cast<std::size_t>(y1) * stride;
      const std::uint32_t upper = top[x0] * (256 - wx) + top[x1] * wx;
      const std::uint32_t lower = bottom[x0] * (256 - wx) + bottom[x1] * wx;
      // The weights total 65536, so full coverage gives (255 * 65536 + 32768) >> 16 = 255 and the
      // index stays inside the table.
      px = lut[(upper * (256 - wy) + lower * wy + 32768u) >> 16];
    }
    std::memcpy(out + 4 * i, &px, 4);
  }
}

}  // namespace engine::shading
