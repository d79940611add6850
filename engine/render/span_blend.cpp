/*
 * Blends a run of RGBA8 pixels onto a surface row: a flat colour at one weight, a colour with a
 * coverage byte per pixel, or premultiplied picture pixels with a scale per channel and an
 * optional added colour. Where SSE2 is available, a vector loop takes whole groups of pixels and
 * leaves its index to a scalar loop that finishes the run. Both loops round alike, so a pixel's
 * result does not depend on which one reached it. The caller does the clipping.
 */
#include "engine/render/span_blend.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::span_blend {

namespace {

// Exactly round(x / 255) for x up to 255 * 255.
inline unsigned div255(unsigned x) {
  // The step falls at one half: 127 gives 255 * 257 = 65535, which shifts to 0, while 128 gives
  // 256 * 257 = 65792, which shifts to 1.
  return ((x + 128) * 257) >> 16;
}

// Going through bytes and memcpy keeps R, G, B, A in memory order whatever the machine's byte
// order.
inline std::uint32_t pack_opaque(Rgba8 c) {
  std::uint32_t v;
  const std::uint8_t bytes[4] = {c.r, c.g, c.b, 255};
  std::memcpy(&v, bytes, 4);
  return v;
}

// A flat colour over a pixel channel with one multiply: the channel sits in the high byte of a
// 16-bit lane, so its high product with (255 - a) * 257 is already 256 * v * (255 - a) / 255;
// `add` is 256 * c * a / 255 plus the rounding half.
inline unsigned flat_over(unsigned v, unsigned keep, unsigned add) {
  // For v 200 under a colour channel of 100 at weight 128, keep is 127 * 257 = 32639 and add is
  // 12978: the product's high part is 25499, the sum 38477, and the shift gives 150, the rounded
  // value of 38200 / 255.
  return ((((v << 8) * keep) >> 16) + add) >> 8;
}

#if defined(__SSE2__)
// The high half of the 16-bit product stands in for the shift by 16 in div255. A lane must leave
// room for the added 128, which a product of two bytes, at most 65025, does.
inline __m128i div255v(__m128i x) {
  return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}
#endif

}  // namespace

// c.a is read neither here nor in coverage(): the caller folds the colour's alpha into a, as
// draw_quad_outline does. The surface's own alpha moves towards 255 by the same weight.
void color(std::uint8_t* dst, int n, Rgba8 c, unsigned a) {
  if (a == 0 || n <= 0) return;
  if (a >= 255) {
    auto* q = reinterpret_cast<std::uint32_t*>(dst);
    std::fill(q, q + n, pack_opaque(c));
    return;
  }
  const unsigned keep = (255 - a) * 257;
  auto add = [a](unsigned ch) { return (ch * a * 256 + 127) / 255 + 128; };
  const unsigned adds[4] = {add(c.r), add(c.g), add(c.b), add(255)};
  int i = 0;
#if defined(__SSE2__)
  // The backdrop dims the whole surface through here: red and blue in one register, green and
  // alpha in another, with no unpacking.
  const __m128i vkeep = _mm_set1_epi16(static_cast<short>(keep));
  const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF00));
  auto lanes = [](unsigned x, unsigned y) {
    return _mm_setr_epi16(static_cast<short>(x), static_cast<short>(y), static_cast<short>(x),
                          static_cast<short>(y), static_cast<short>(x), static_cast<short>(y),
                          static_cast<short>(x), static_cast<short>(y));
  };
  const __m128i add_rb = lanes(adds[0], adds[2]);
  const __m128i add_ga = lanes(adds[1], adds[3]);
  for (; i + 4 <= n; i += 4) {
    auto* at = reinterpret_cast<__m128i*>(dst + i * 4);
    const __m128i px = _mm_loadu_si128(at);
    // On SSE2 machines each 16-bit lane holds red below green or blue below alpha. The shift lifts
    // red and blue into the high byte and drops the other channel; for green and alpha the mask is
    // enough.
    const __m128i rb = _mm_add_epi16(_mm_mulhi_epu16(_mm_slli_epi16(px, 8), vkeep), add_rb);
    const __m128i ga = _mm_add_epi16(_mm_mulhi_epu16(_mm_and_si128(px, high), vkeep), add_ga);
    // Green and alpha already sit in the high byte, so only their fraction is masked off, while
    // red and blue are shifted back down.
    _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(ga, high), _mm_srli_epi16(rb, 8)));
  }
#endif
  for (std::uint8_t* b = dst + i * 4; i < n; ++i, b += 4)
    for (int k = 0; k < 4; ++k) b[k] = static_cast<std::uint8_t>(flat_over(b[k], keep, adds[k]));
}

// The weight a must be at most 255: its product with a coverage byte has to fit an unsigned 16-bit
// lane.
void coverage(std::uint8_t* dst, int n, Rgba8 c, unsigned a, const std::uint8_t* cov) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i va = _mm_set1_epi16(static_cast<short>(a));
  const __m128i full = _mm_set1_epi16(255);
  const __m128i vc = _mm_setr_epi16(c.r, c.g, c.b, 255, c.r, c.g, c.b, 255);
  // Two pixels per register of 16-bit lanes, each pixel's own weight in its four lanes.
  auto blend2 = [&](__m128i d, __m128i k) {
    const __m128i ik = _mm_sub_epi16(full, k);
    // The two weights add up to 255, so the sum of both products is at most 255 * 255 and cannot
    // overflow the lane.
    return div255v(_mm_add_epi16(_mm_mullo_epi16(d, ik), _mm_mullo_epi16(vc, k)));
  };
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, cov + i, 8);
    if (word == 0) continue;  // text masks are mostly empty
    const __m128i k8 = div255v(_mm_mullo_epi16(
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cov + i)), zero), va));
    const __m128i k_lo = _mm_unpacklo_epi16(k8, k8);  // k0 k0 k1 k1 k2 k2 k3 k3
    const __m128i k_hi = _mm_unpackhi_epi16(k8, k8);
    std::uint8_t* b = dst + i * 4;
    __m128i px0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    __m128i px1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16));
    // Doubling the pairs again turns k0 k0 k1 k1 into four lanes of k0 and four of k1, one weight
    // for each channel of the two pixels.
    __m128i r0 = blend2(_mm_unpacklo_epi8(px0, zero), _mm_unpacklo_epi32(k_lo, k_lo));
    __m128i r1 = blend2(_mm_unpackhi_epi8(px0, zero), _mm_unpackhi_epi32(k_lo, k_lo));
    __m128i r2 = blend2(_mm_unpacklo_epi8(px1, zero), _mm_unpacklo_epi32(k_hi, k_hi));
    __m128i r3 = blend2(_mm_unpackhi_epi8(px1, zero), _mm_unpackhi_epi32(k_hi, k_hi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b), _mm_packus_epi16(r0, r1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b + 16), _mm_packus_epi16(r2, r3));
  }
#endif
  for (; i < n; ++i) {
    // Weight 100 at coverage 128 gives 12800 / 255, rounded to 50.
    const unsigned k = div255(a * cov[i]);
    if (k == 0) continue;
    std::uint8_t* b = dst + i * 4;
    const unsigned ik = 255 - k;
    b[0] = static_cast<std::uint8_t>(div255(b[0] * ik + c.r * k));
    b[1] = static_cast<std::uint8_t>(div255(b[1] * ik + c.g * k));
    b[2] = static_cast<std::uint8_t>(div255(b[2] * ik + c.b * k));
    b[3] = static_cast<std::uint8_t>(div255(b[3] * ik + 255 * k));
  }
}

// The source colours are already multiplied by their alpha, and scale[3] touches alpha alone. A
// fade therefore has to be in all four factors: half strength is 128 in each, not just in the
// last.
void premultiplied(std::uint8_t* dst, int n, const std::uint8_t* src, const std::uint8_t scale[4],
                   const std::uint8_t* lift) {
  // A null or black lift adds nothing, so it is treated as absent and the plain copy below stays
  // possible.
  const bool lifted = lift && (lift[0] | lift[1] | lift[2]) != 0;
  const bool as_is =
      !lifted && scale[0] == 255 && scale[1] == 255 && scale[2] == 255 && scale[3] == 255;
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i vs = _mm_setr_epi16(scale[0], scale[1], scale[2], scale[3], scale[0], scale[1],
                                    scale[2], scale[3]);
  const std::uint8_t l[3] = {lifted ? lift[0] : std::uint8_t{0}, lifted ? lift[1] : std::uint8_t{0},
                             lifted ? lift[2] : std::uint8_t{0}};
  const __m128i vl = _mm_setr_epi16(l[0], l[1], l[2], 0, l[0], l[1], l[2], 0);
  auto alpha_lanes = [](__m128i s) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
  };
  auto over = [&](__m128i s, __m128i d) {  // two pixels in 16-bit lanes
    // Source plus what its alpha lets through of the surface; the source is not multiplied again
    // because it is premultiplied.
    return _mm_add_epi16(s, div255v(_mm_mullo_epi16(d, _mm_sub_epi16(full, alpha_lanes(s)))));
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
    // Pictures are mostly clear around their subject and solid inside it.
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(s, zero)) == 0xFFFF) continue;
    auto* at = reinterpret_cast<__m128i*>(dst + i * 4);
    // Four opaque pixels with no scale or lift hide the surface completely, so they are stored
    // without reading it.
    if (as_is && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alpha), alpha)) == 0xFFFF) {
      _mm_storeu_si128(at, s);
      continue;
    }
    __m128i s_lo = _mm_unpacklo_epi8(s, zero), s_hi = _mm_unpackhi_epi8(s, zero);
    if (!as_is) {
      s_lo = div255v(_mm_mullo_epi16(s_lo, vs));
      s_hi = div255v(_mm_mullo_epi16(s_hi, vs));
    }
    if (lifted) {  // the lift is a colour of its own, as opaque as the pixel
      s_lo = _mm_add_epi16(s_lo, div255v(_mm_mullo_epi16(vl, alpha_lanes(s_lo))));
      s_hi = _mm_add_epi16(s_hi, div255v(_mm_mullo_epi16(vl, alpha_lanes(s_hi))));
    }
    const __m128i d = _mm_loadu_si128(at);
    // Packing saturates at 255, like std::min in the scalar loop. The lift can push a channel past
    // it: 200 plus a lift of 100 on an opaque pixel is 300.
    _mm_storeu_si128(at, _mm_packus_epi16(over(s_lo, _mm_unpacklo_epi8(d, zero)),
                                          over(s_hi, _mm_unpackhi_epi8(d, zero))));
  }
#endif
  for (; i < n; ++i) {
    const std::uint8_t* s = src + i * 4;
    std::uint8_t* d = dst + i * 4;
    unsigned v[4];
    for (int k = 0; k < 4; ++k) v[k] = as_is ? s[k] : div255(s[k] * scale[k]);
    if (lifted)
      for (int k = 0; k < 3; ++k) v[k] += div255(lift[k] * v[3]);
    // All four channels are tested because a pixel scaled to zero alpha may still have colour,
    // which is then added to the surface.
    if (v[3] == 0 && v[0] == 0 && v[1] == 0 && v[2] == 0) continue;
    // With v[3] 128, keep is 127, and a surface channel of 200 contributes 25400 / 255, rounded to
    // 100.
    const unsigned keep = 255 - v[3];
    for (int k = 0; k < 4; ++k)
      d[k] = static_cast<std::uint8_t>(std::min(255u, v[k] + div255(d[k] * keep)));
  }
}

}  // namespace engine::span_blend
